#!/usr/bin/env bash
# Runs skyloom natively on Wayland under a private weston, as an unprivileged
# user, and reads what happened from the programs' own WAYLAND_DEBUG=1 logs.
# weston's headless backend has no seat, and this weston carries no test
# protocol to make one. Its X11 backend has one, fed by the X server it
# shows its screen on: here the private Xvfb this script is started under
# (scripts/with-xvfb), weston's window over the whole of it, with no window
# manager, so that xdotool's points on the X screen are weston's own. (Its
# RDP backend, fed by xfreerdp in an Xvfb, works as well, but needs a TLS
# key, a free TCP port and one more program for the same seat.) Checks:
#   - whether weston offers xdg_activation_v1 (weston 10 does not);
#   - a click on the disabled main window leaves Edit Values with the
#     keyboard, its toplevel not destroyed: weston itself hands the click's
#     activation to the parent's last child;
#   - Help opens the viewer with the keyboard; a second Help hands its topic
#     to the running viewer, the second viewer ending; the running viewer
#     comes forward with the keyboard where the compositor offers activation,
#     and otherwise the keyboard stays on Edit Values, since an xdg_toplevel
#     has no other way to ask for it;
#   - Cancel and OK never destroy the main window's toplevel nor move it;
#     the keyboard goes to the window weston stacks next: the viewer after
#     Cancel, the main window (raised by a click) after OK. How weston
#     stacks the windows is read from weston itself, its scene-graph debug
#     scope (weston runs with --debug for it, read with weston-debug).
# weston puts each new window at a place of its own choosing: a click on a
# window goes to a point where the pointer is reported over that window.
# Every process is stopped by its own id.
# Usage: with-xvfb weston_windows_test.sh SKYLOOM SKYLOOM_HELP HELP_FILE
set -euo pipefail
skyloom=$1 viewer=$2 help_file=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../session_support.sh"
source "$here/wayland_debug_log.sh"
source "$here/pointer_places.sh"
source "$here/help_viewers.sh"
load_window_points
[ -n "${DISPLAY:-}" ] || fail "no X display for weston to show its screen on: run this under scripts/with-xvfb"

copy_programs "$skyloom" "$viewer" "$help_file"
as_session_user "$work/runtime" "$work/home" "$work/viewers"
display=wayland-skyloom
session=("${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$display")

screen_width=1280 screen_height=1024
"${session[@]}" DISPLAY="$DISPLAY" weston --debug --no-config --backend=x11-backend.so --use-pixman \
  --width="$screen_width" --height="$screen_height" --socket="$display" >"$work/weston.log" 2>&1 &
weston_pid=$!
session_pids=("$weston_pid" "${session_pids[@]}")
wait_until "weston opens its Wayland socket" socket_made_by "$weston_pid" "$work/runtime/$display" weston
wait_until "weston's screen maps on the X display" eval 'xdotool search --onlyvisible --class "Weston Compositor" >/dev/null'
input() {  # move X Y | button 1 | button 0
  case $1 in
    move) xdotool mousemove "$2" "$3" ;;
    button) if [ "$2" = 1 ]; then xdotool mousedown 1; else xdotool mouseup 1; fi ;;
  esac
}

cd "$work"
log=$work/skyloom.log
"${session[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$work/bin/skyloom" >"$log" 2>&1 &
skyloom_pid=$!
session_pids=("$skyloom_pid" "${session_pids[@]}")
describe_session() {
  echo "keyboard: $(keyboard_focus "$log"); pointer: $(pointer_at "$log"); main: ${main:-?}, Edit Values: ${edit:-?}"
}
has_surface() { [ -n "$(surface_titled "$log" "$1")" ]; }
wait_until "the main window maps" has_surface Skyloom
main=$(surface_titled "$log" Skyloom)
wait_until "the main window has the keyboard" focus_is "$log" "$main"
find_title_bar
if grep -qE 'wl_registry@[0-9]+\.global\([0-9]+, "xdg_activation_v1"' "$log"; then
  activation=yes
  echo "ok: weston offers xdg_activation_v1"
else
  activation=no
  echo "ok: weston offers no xdg_activation_v1: no window of a running program can ask for the keyboard"
fi

# The titles of the programs' windows as weston stacks them, the top one
# first, one a line.
weston_stack() {
  "${session[@]}" weston-debug scene-graph 2>/dev/null |
    sed -n "s/^.*(role xdg_toplevel, .*, top-level window '\(.*\)' of [^,]*, 0x[0-9a-f]*):\$/\1/p"
}
stack_is() {  # TITLE... (the top one first)
  [ "$(weston_stack)" = "$(printf '%s\n' "$@")" ]
}

# A point of WINDOW's client area (its surface at ORIGIN, FORM's size) where
# the pointer is over that window, not another one in front of it.
point_in() {  # SURFACE "X Y" FORM -> "X Y"
  local -a origin=($2)
  local width height across down x y
  point "$3_width"
  point "$3_height"
  width=$3_width height=$3_height
  for down in $(seq 20 40 "$((${!height} - 20))"); do
    for across in $(seq 20 60 "$((${!width} - 20))"); do
      x=$((origin[0] + border + across)) y=$((origin[1] + title_bar + down))
      move_to "$x" "$y"
      if [ "$(pointer_at "$log" | cut -d ' ' -f 1)" = "$1" ]; then
        echo "$x $y"
        return
      fi
    done
  done
  fail "no point of $1 at ($2) is free of other windows"
}
# A click on a control, once the pointer is known to be over its window.
click_control_of() {  # SURFACE "X Y" FORM_CONTROL
  local -a origin=($2)
  point "$3_x"
  point "$3_y"
  local x=$3_x y=$3_y
  x=$((origin[0] + border + ${!x})) y=$((origin[1] + title_bar + ${!y}))
  move_to "$x" "$y"
  [ "$(pointer_at "$log" | cut -d ' ' -f 1)" = "$1" ] ||
    fail "$3 at ($x, $y) is behind another window: the pointer is over $(pointer_at "$log")"
  click_at "$x" "$y"
}
clicked_since() { said_since "$log" "$1" 'wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 272, 0\)'; }
# Long enough for the program's own answer to a focus it did not want,
# which waits 750 ms before it makes Edit Values again.
settle() { sleep 1.5; }

main_origin=$(settled_origin_of "$main")
echo "ok: the main window stands at ($main_origin), with the keyboard"
open_edit_values() {
  click_control_of "$main" "$main_origin" Form1_Command1
  wait_until "Edit Values maps after a click on Edit Values..." has_surface "Edit Values"
  edit=$(surface_titled "$log" "Edit Values")
  edit_toplevel=$(toplevel_titled "$log" "Edit Values")
  wait_until "Edit Values opens with the keyboard" focus_is "$log" "$edit"
  edit_origin=$(origin_of "$edit")
  keep_edit_values_on_screen
}
# weston puts a new window where it likes, at times partly beyond the
# screen's right or bottom edge, where its buttons cannot be clicked: such
# a window is dragged by its title bar until it is whole. (fits_width and
# fits_height in the environment stand in for the screen's size, to try the
# drag on a window that fits.)
keep_edit_values_on_screen() {
  local x y right bottom target
  read -r x y <<<"$edit_origin"
  point Form2_width
  point Form2_height
  right=$((x + 2 * border + Form2_width)) bottom=$((y + title_bar + border + Form2_height))
  local fits_w=${fits_width:-$screen_width} fits_h=${fits_height:-$screen_height}
  [ "$right" -gt "$fits_w" ] || [ "$bottom" -gt "$fits_h" ] || return 0
  target="$((x - (right > fits_w ? right - fits_w + 40 : 0))) $((y - (bottom > fits_h ? bottom - fits_h + 40 : 0)))"
  local -a to=($target)
  move_to "$((x + 60))" "$((y + title_bar / 2))"
  input button 1
  move_to "$(((x + to[0]) / 2 + 60))" "$(((y + to[1]) / 2 + title_bar / 2))"
  move_to "$((to[0] + 60))" "$((to[1] + title_bar / 2))"
  input button 0
  wait_until "Edit Values, placed partly off the screen at ($edit_origin), is dragged whole onto it" \
    origin_is "$edit" "$target"
  echo "(Edit Values dragged from ($edit_origin), partly off the screen, to ($target))"
  edit_origin=$target
}
open_edit_values
echo "ok: Edit Values opened at ($edit_origin) with the keyboard"
check_edit_values_title_bar

# A click on the disabled main window, where Edit Values leaves it free.
click_main() {  # WHAT, for the messages
  local lines at
  at=$(point_in "$main" "$main_origin" Form1)
  lines=$(log_lines "$log")
  # shellcheck disable=SC2086
  click_at $at
  wait_until "weston passes on the click on the main window ($1)" clicked_since "$lines"
  settle
  if said_since "$log" "$lines" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, $main,"; then
    main_had_it=yes
  else
    main_had_it=no
  fi
}
for attempt in 1 2; do
  click_main "$attempt"
  focus_is "$log" "$edit" || fail "Edit Values has not the keyboard after a click on the main window ($attempt)"
  ! destroyed_since_made "$log" "$edit_toplevel" || fail "Edit Values' toplevel was destroyed to bring it forward ($attempt)"
  [ "$(origin_of "$edit")" = "$edit_origin" ] || fail "Edit Values moved from ($edit_origin) to ($(origin_of "$edit"))"
  if [ "$main_had_it" = no ]; then
    echo "ok: a click on the disabled main window left Edit Values the keyboard, not made again: weston gave it the click's activation ($attempt)"
  else
    echo "ok: a click on the disabled main window gave Edit Values the keyboard back, not made again ($attempt)"
  fi
done

click_control_of "$edit" "$edit_origin" Form2_Command3
wait_for_first_viewer

# Back to Edit Values through the main window, and Help once more.
click_main "from the viewer"
focus_is "$log" "$edit" || fail "Edit Values has not the keyboard back from the viewer"
focus_is "$first_log" none || fail "the viewer kept the keyboard after a click on the main window"
click_control_of "$edit" "$edit_origin" Form2_Command3
wait_for_second_viewer_to_end
if [ "$activation" = yes ]; then
  wait_until "the running viewer comes forward with the keyboard" focus_is "$first_log" "$viewer_surface"
  echo "ok: a second Help brought the running viewer forward with the keyboard"
else
  settle
  focus_is "$log" "$edit" || fail "Edit Values lost the keyboard to a second Help, with no activation to give it to the viewer"
  echo "ok: a second Help handed its topic to the running viewer; with no xdg_activation_v1 it stays behind, Edit Values keeps the keyboard"
fi

# Cancel, with the viewer open, then OK. weston 10 takes no request for
# the keyboard: as Edit Values goes, it gives it to the window it stacks
# next, and a click on the disabled main window raised Edit Values alone,
# leaving the viewer above the main window. After Cancel the viewer has the
# keyboard; a click on the main window, enabled again, raises it with the
# keyboard; after OK, with the main window next, the main window has it.
# Never is the main window's toplevel destroyed and made again (which
# weston would put elsewhere), and it keeps its place.
main_toplevel=$(toplevel_titled "$log" Skyloom)
main_kept() {  # WHAT
  ! destroyed_since_made "$log" "$main_toplevel" && [ "$(toplevels_titled "$log" Skyloom)" -eq 1 ] ||
    fail "the main window's toplevel was destroyed and made again after $1"
  [ "$(origin_of "$main")" = "$main_origin" ] ||
    fail "the main window moved from ($main_origin) to ($(origin_of "$main")) after $1"
}
edit_values_gone() { said_since "$log" "$1" "-> $edit_toplevel\.destroy\(\)"; }
# The click on the disabled main window raised Edit Values alone: weston
# keeps the viewer between it and the main window. No request of a program
# raises its window there, so this is where the keyboard goes next.
stack_is "Edit Values" "$help_title" Skyloom ||
  fail "weston stacks the windows, top first, as: $(weston_stack | paste -sd '|'), not Edit Values, the viewer, the main window"
lines=$(log_lines "$log")
click_control_of "$edit" "$edit_origin" Form2_Command2
wait_until "Edit Values goes after Cancel" edit_values_gone "$lines"
wait_until "the viewer, stacked next, has the keyboard after Cancel" focus_is "$first_log" "$viewer_surface"
focus_is "$log" none || fail "skyloom has the keyboard after Cancel, with the viewer stacked above the main window"
main_kept Cancel
stack_is "$help_title" Skyloom ||
  fail "after Cancel weston stacks the windows as: $(weston_stack | paste -sd '|'), not the viewer above the main window"
echo "ok: after Cancel weston gave the keyboard to the viewer, stacked next; the main window kept its toplevel and its place"

lines=$(log_lines "$log")
# shellcheck disable=SC2046
click_at $(point_in "$main" "$main_origin" Form1)
wait_until "a click on the main window gives it the keyboard" focus_is "$log" "$main"
open_edit_values
lines=$(log_lines "$log")
click_control_of "$edit" "$edit_origin" Form2_Command1
wait_until "Edit Values goes after OK" edit_values_gone "$lines"
wait_until "the main window has the keyboard after OK" focus_is "$log" "$main"
focus_is "$first_log" none || fail "the viewer has the keyboard after OK"
main_kept OK
echo "ok: after OK the main window, stacked next, has the keyboard, its toplevel and its place kept"

kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the test"
echo "ok: skyloom ran natively under weston"
