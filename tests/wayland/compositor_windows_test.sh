#!/usr/bin/env bash
# Runs skyloom natively on Wayland under a private headless mutter or KWin,
# as an unprivileged user, with the pointer and the keyboard driven through
# the compositor's own way in (mutter's RemoteDesktop D-Bus interface,
# mutter_input.py; KWin's org_kde_kwin_fake_input, kwin_input), and reads
# what happened from the programs' own WAYLAND_DEBUG=1 logs:
#   - a click on the disabled main window gives the focus back to Edit
#     Values, without its toplevel being destroyed, and Edit Values stays
#     where it was;
#   - Help opens the viewer with the focus, and a second Help brings the
#     running viewer forward with the keyboard, the second viewer ending;
#   - after Cancel and after OK the focus is the main window's, with the
#     viewer open, and the main window keeps its toplevel and its place;
#   - a click on the main window brings it above the Weather Log;
#   - where the program draws the title bars (mutter), Edit Values has a
#     close box alone and the main window no maximise, a drag on a title
#     bar moves its window, and Edit Values' close box closes it as Cancel
#     does.
# Where a window stands is read from the pointer: moved over a window, it
# is reported in the window's own coordinates. Where the compositor draws
# no title bars (mutter), Skyloom's own decoration plugin draws them: 3
# pixels of border at the sides and 37 of title bar above the client area.
# mutter runs on a D-Bus session bus of its own with pipewire, which its
# screen cast (needed for absolute pointer motion) streams through.
# Debian's kwin_wayland carries the file capability cap_sys_resource,
# which a container may not grant: a copy without it runs. Every process is stopped by its own id.
# kwin-breeze is KWin as a Plasma desktop has it, drawing Breeze title bars
# itself; kwin alone runs it with no decoration plug-in, so that the
# windows draw their own.
# Usage: compositor_windows_test.sh mutter|kwin|kwin-breeze SKYLOOM SKYLOOM_HELP HELP_FILE [KWIN_INPUT]
set -euo pipefail
compositor=$1 skyloom=$2 viewer=$3 help_file=$4 kwin_input=${5:-}
decoration=
if [ "$compositor" = kwin-breeze ]; then compositor=kwin decoration=org.kde.breeze; fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../session_support.sh"
source "$here/wayland_debug_log.sh"
source "$here/pointer_places.sh"
source "$here/help_viewers.sh"
load_window_points

mkdir "$work/bin"
case $compositor in
  mutter) cp "$here/mutter_input.py" "$work/bin/input" ;;
  kwin)
    cp "$kwin_input" "$work/bin/input"
    cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
    ;;
  *) fail "no such compositor: $compositor" ;;
esac
copy_programs "$skyloom" "$viewer" "$help_file"
as_session_user "$work/runtime" "$work/home" "$work/viewers"
bus="unix:path=$work/runtime/bus"
session=("${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$bus")

"${session[@]}" dbus-daemon --session --address="$bus" --nofork --nopidfile >"$work/dbus.log" 2>&1 &
session_pids+=($!)
wait_until "the session bus listens" test -S "$work/runtime/bus"
display=wayland-skyloom
case $compositor in
  mutter)
    "${session[@]}" pipewire >"$work/pipewire.log" 2>&1 &
    session_pids=($! "${session_pids[@]}")
    wait_until "pipewire listens" test -S "$work/runtime/pipewire-0"
    "${session[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
    session_pids=($! "${session_pids[@]}")
    "${session[@]}" mutter --headless --wayland --no-x11 --virtual-monitor 1280x1024 \
      --wayland-display "$display" >"$work/mutter.log" 2>&1 &
    ;;
  kwin)
    # KWin's own placement centres every new window on the screen, so that
    # the Weather Log, wider and taller than the main window, would cover
    # all of it; smart placement, which covers least of the windows there,
    # leaves a part of the main window to click. No decoration plug-in,
    # whatever the machine has installed: with Breeze, KWin's title bar over
    # Edit Values, which it centres on the main window, covers the strip of
    # the main window that is left free, so the windows draw their own.
    mkdir -p "$work/home/.config"
    if [ -n "$decoration" ]; then
      printf '[Windows]\nPlacement=Smart\n[org.kde.kdecoration2]\nlibrary=%s\n' "$decoration" >"$work/home/.config/kwinrc"
    else
      printf '[Windows]\nPlacement=Smart\n[org.kde.kdecoration2]\nNoPlugin=true\n' >"$work/home/.config/kwinrc"
    fi
    [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$work/home/.config"
    # The fake input is a restricted interface, offered only to programs
    # that a desktop entry names, or to all with this variable.
    "${session[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_QPA_PLATFORM=offscreen "$work/bin/kwin_wayland" \
      --virtual --width 1280 --height 1024 --socket "$display" --no-lockscreen --no-global-shortcuts \
      --no-kactivities >"$work/kwin.log" 2>&1 &
    ;;
esac
compositor_pid=$!
session_pids=("$compositor_pid" "${session_pids[@]}")
wait_until "$compositor opens its Wayland socket" \
  socket_made_by "$compositor_pid" "$work/runtime/$display" "$compositor"

# The input session lasts as long as its stdin, this script's descriptor 3.
mkfifo "$work/input"
chmod 666 "$work/input"
"${session[@]}" WAYLAND_DISPLAY="$display" "$work/bin/input" <"$work/input" >"$work/input.out" 2>"$work/input.err" &
session_pids=($! "${session_pids[@]}")
exec 3>"$work/input"
input_answers=0
input() {  # COMMAND...: sends one command and waits for its answer
  echo "$*" >&3
  input_answers=$((input_answers + 1))
  wait_until "$compositor takes \"$*\"" input_answered
}
input_answered() { [ "$(grep -c '^ok$' "$work/input.out")" -ge "$input_answers" ]; }
wait_until "the input client starts" grep -q '^ready$' "$work/input.out"

cd "$work"
log=$work/skyloom.log
"${session[@]}" WAYLAND_DISPLAY="$display" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  "$work/bin/skyloom" >"$log" 2>&1 &
skyloom_pid=$!
session_pids=("$skyloom_pid" "${session_pids[@]}")
viewer_pids=()
describe_session() {
  echo "keyboard: $(keyboard_focus "$log"); pointer: $(pointer_at "$log"); main: ${main:-?}, Edit Values: ${edit:-?}"
}
has_surface() { [ -n "$(surface_titled "$log" "$1")" ]; }
wait_until "the main window maps" has_surface Skyloom
main=$(surface_titled "$log" Skyloom)
# mutter makes a keyboard for the session at its first key: Shift.
input key 42
wait_until "the main window has the keyboard" focus_is "$log" "$main"
find_title_bar

main_origin=$(settled_origin_of "$main")
read -r main_x main_y <<<"$main_origin"
main_toplevel=$(toplevel_titled "$log" Skyloom)
echo "ok: the main window stands at ($main_origin), with the keyboard"
# As Edit Values goes, the main window keeps its toplevel, made once, and
# its place.
check_main_kept() {  # WHAT
  ! destroyed_since_made "$log" "$main_toplevel" && [ "$(toplevels_titled "$log" Skyloom)" -eq 1 ] ||
    fail "the main window's toplevel was destroyed and made again after $1"
  [ "$(origin_of "$main")" = "$main_origin" ] || fail "the main window moved from ($main_origin) to ($(origin_of "$main")) after $1"
  echo "ok: after $1 the main window kept its toplevel and its place ($main_origin)"
}
# main_title_point: sets main_title to a point of the main window that
# Edit Values, which the compositor places over the middle of its parent,
# leaves free: Qt's title bar, or the client area beside it; under KWin's
# own title bars, the main window's bar.
main_title_point() {
  if [ -n "$decoration" ]; then
    # KWin centres Edit Values, about as large, on the main window, and its
    # title bar covers what the client area leaves free. KWin's title bar
    # of the main window shows above Edit Values' own: smart placement puts
    # the first window's frame at the top of the screen, so the main
    # window's bar is the band above its client area, and Edit Values' bar,
    # as tall, starts lower by as much as its client area does. The
    # keyboard's coming to the main window after the click shows that it
    # landed on its bar.
    point Form1_width
    main_title=($((main_x + Form1_width / 2)) $(((${edit_origin#* } - main_y) / 2)))
    [ "${main_title[1]}" -gt 0 ] || fail "Edit Values' title bar ($edit_origin) leaves the main window's ($main_origin) none of its own"
  else
    main_title=($(free_point_of "$main" "$main_origin" Form1 "$edit_origin" Form2))
  fi
}
click_control "$main_origin" Form1_Command1
wait_until "Edit Values maps after a click on Edit Values..." has_surface "Edit Values"
edit=$(surface_titled "$log" "Edit Values")
edit_toplevel=$(toplevel_titled "$log" "Edit Values")
wait_until "Edit Values opens with the keyboard" focus_is "$log" "$edit"
edit_origin=$(settled_origin_of "$edit")
echo "ok: Edit Values opened at ($edit_origin) with the keyboard"

main_title_point
for attempt in 1 2; do
  lines=$(log_lines "$log")
  click_at "${main_title[@]}"
  wait_until "the click on the main window's title bar gives it the keyboard ($attempt)" \
    said_since "$log" "$lines" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, $main,"
  wait_until "Edit Values gets the keyboard back ($attempt)" focus_is "$log" "$edit"
  ! destroyed_since_made "$log" "$edit_toplevel" || fail "Edit Values' toplevel was destroyed to bring it forward ($attempt)"
  # The keyboard can come back a moment before the window is above the
  # main window again, on a busy machine. The pointer reported at (20, 20)
  # in Edit Values, just inside the corner where it stood, shows it there.
  wait_until "Edit Values stands over the main window again, at ($edit_origin) ($attempt)" stands_at "$edit" "$edit_origin"
  echo "ok: a click on the disabled main window gave Edit Values the keyboard back, in place, not made again ($attempt)"
done

check_edit_values_title_bar

click_control "$edit_origin" Form2_Command3
wait_for_first_viewer

# Back to Edit Values through the main window, and Help once more.
click_at "${main_title[@]}"
wait_until "Edit Values gets the keyboard back from the viewer" focus_is "$log" "$edit"
wait_until "the viewer loses the keyboard" focus_is "$first_log" none
click_control "$edit_origin" Form2_Command3
wait_for_second_viewer_to_end
wait_until "the running viewer comes forward with the keyboard" focus_is "$first_log" "$viewer_surface"
echo "ok: a second Help brought the running viewer forward with the keyboard"

# The viewer activated by the user's own click on it; then back to Edit
# Values through the main window, at a point the viewer leaves free.
viewer_point() {
  local x y
  for y in 150 350 550 750 950; do
    for x in 150 400 650 900 1150; do
      log=$first_log move_to "$x" "$y"
      if [ "$(pointer_at "$first_log" | cut -d ' ' -f 1)" = "$viewer_surface" ]; then
        echo "$x $y"
        return
      fi
    done
  done
  fail "no point of the screen is in the viewer"
}
# shellcheck disable=SC2046
click_at $(viewer_point)
wait_until "the viewer has the keyboard after a click on it" focus_is "$first_log" "$viewer_surface"
main_title_point

# Cancel, with the viewer open and last activated: the focus is the main
# window's.
lines=$(log_lines "$log")
click_at "${main_title[@]}"
wait_until "the click on the main window gives it the keyboard again" \
  said_since "$log" "$lines" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, $main,"
wait_until "Edit Values gets the keyboard back again" focus_is "$log" "$edit"
wait_until "the viewer loses the keyboard again" focus_is "$first_log" none
click_control "$edit_origin" Form2_Command2
wait_until "the main window has the keyboard after Cancel" focus_is "$log" "$main"
focus_is "$first_log" none || fail "the viewer has the keyboard after Cancel"
echo "ok: after Cancel the main window has the keyboard, the viewer open"
check_main_kept Cancel

# OK, with the viewer still open: the same.
lines=$(log_lines "$log")
click_control "$main_origin" Form1_Command1
wait_until "Edit Values opens again for OK" said_since "$log" "$lines" '\.set_title\("Edit Values"\)'
edit=$(surface_titled "$log" "Edit Values")
wait_until "Edit Values has the keyboard before OK" focus_is "$log" "$edit"
click_control "$(settled_origin_of "$edit")" Form2_Command1
wait_until "the main window has the keyboard after OK" focus_is "$log" "$main"
focus_is "$first_log" none || fail "the viewer has the keyboard after OK"
echo "ok: after OK the main window has the keyboard, the viewer open"
check_main_kept OK

# The Weather Log (Ctrl+L) is a window of its own: wherever the compositor
# puts it, a click on the main window brings the main window above it. The
# points of the main window's client area where the pointer is over the log
# are those it covers.
input hold 29
input key 38
input let go 29
wait_until "the Weather Log maps after Ctrl+L" has_surface "Weather Log"
log_surface=$(surface_titled "$log" "Weather Log")
wait_until "the Weather Log opens with the keyboard" focus_is "$log" "$log_surface"
point Form1_width
point Form1_height
covered=()
for ((down = title_bar + 20; down < title_bar + Form1_height; down += 60)); do
  for ((across = border + 20; across < border + Form1_width; across += 60)); do
    move_to "$((main_x + across))" "$((main_y + down))"
    if [ "$(pointer_at "$log" | cut -d ' ' -f 1)" = "$log_surface" ]; then covered+=("$((main_x + across)) $((main_y + down))"); fi
  done
done
if [ "${#covered[@]}" -eq 0 ]; then
  echo "ok: the Weather Log opened clear of the main window"
else
  lines=$(log_lines "$log")
  # shellcheck disable=SC2046
  if [ -n "$decoration" ]; then click_at "${main_title[@]}"; else click_at $(free_point_of "$main" "$main_origin" Form1); fi
  wait_until "a click on the main window gives it the keyboard from the log" \
    said_since "$log" "$lines" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, $main,"
  main_is_at() {  # X Y
    move_to "$1" "$2"
    [ "$(pointer_at "$log" | cut -d ' ' -f 1)" = "$main" ]
  }
  for at in "${covered[@]}"; do
    # shellcheck disable=SC2086
    wait_until "the main window comes above the Weather Log at ($at) after a click on it" main_is_at $at
  done
  echo "ok: a click on the main window brought it above the Weather Log, which covered ${#covered[@]} of its points"
fi

if [ "$title_bar" -gt 0 ]; then
  # Edit Values once more: a drag on its title bar moves it, and its close
  # box closes it as Cancel does: its window goes, and the main window has
  # the keyboard.
  lines=$(log_lines "$log")
  click_control "$main_origin" Form1_Command1
  wait_until "Edit Values opens again" said_since "$log" "$lines" '\.set_title\("Edit Values"\)'
  edit=$(surface_titled "$log" "Edit Values")
  edit_toplevel=$(toplevel_titled "$log" "Edit Values")
  wait_until "Edit Values opens again with the keyboard" focus_is "$log" "$edit"
  read -r edit_x edit_y <<<"$(settled_origin_of "$edit")"

  # A drag on the title bar moves the window with the pointer.
  move_to "$((edit_x + 60))" "$((edit_y + title_bar / 2))"
  input button 1
  move_to "$((edit_x + 80))" "$((edit_y + title_bar / 2 + 15))"
  move_to "$((edit_x + 100))" "$((edit_y + title_bar / 2 + 30))"
  input button 0
  moved_to="$((edit_x + 40)) $((edit_y + 30))"
  wait_until "Edit Values follows the drag of its title bar to ($moved_to)" origin_is "$edit" "$moved_to"
  read -r edit_x edit_y <<<"$moved_to"
  echo "ok: a drag on Edit Values' title bar moved it to ($moved_to)"

  click_at "$(slot_x "$edit_x" "$Form2_width" 1)" "$((edit_y + title_bar / 2))"
  wait_until "Edit Values' close box closes it" destroyed_since_made "$log" "$edit_toplevel"
  wait_until "the main window has the keyboard after the close box" focus_is "$log" "$main"
  echo "ok: Edit Values' close box closed it, and the main window has the keyboard"
  check_main_kept "the close box"

  # The main window, of a fixed size, has minimise and close, and no
  # maximise: the button beside the close box minimises it. Last, as the
  # main window is then out of reach.
  point Form1_width
  lines=$(log_lines "$log")
  click_at "$(slot_x "$main_x" "$Form1_width" 2)" "$((main_y + title_bar / 2))"
  wait_until "the button beside the main window's close box minimises it" \
    said_since "$log" "$lines" "-> $main_toplevel\.set_(maximized|minimized)\(\)"
  ! said_since "$log" "$lines" "-> $main_toplevel\.set_maximized\(\)" ||
    fail "the button beside the main window's close box maximises it"
  echo "ok: the main window's title bar has no maximise"
fi

kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the test"
echo "ok: skyloom ran natively under $compositor"
