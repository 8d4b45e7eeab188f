#!/usr/bin/env bash
# Runs skyloom natively on Wayland, under a private headless sway, and checks
# with swaymsg -t get_tree what the compositor sees:
#   - both windows, and the help viewer, carry the app id of the desktop
#     entry and their titles, and the windows have their client areas (as
#     the windows' points in SKYLOOM_WINDOW_POINTS give them);
#   - Edit Values is a child of the main window: while the main window is
#     full screen, sway still shows its own child above it, and hides any
#     other window (the help viewer serves as that other window);
#   - focusing the main window while Edit Values has it disabled brings
#     Edit Values back on top with the focus, again and again;
#   - a second Help goes to the running viewer, which sway marks urgent
#     under its default policy and focuses when told to focus;
#   - Ctrl+C outside a box puts today's weather on the Wayland clipboard,
#     where another program (wl-paste) reads it.
# The windows are driven by keys through wtype, since no pointer can be
# injected there. sway refuses to run as root, so as root the programs are
# copied where the unprivileged user 65534 can read them and everything runs
# as that user. Every process is stopped by its own id.
# Usage: sway_windows_test.sh SKYLOOM SKYLOOM_HELP HELP_FILE [SCREENSHOT]
set -euo pipefail
skyloom=$1 viewer=$2 help_file=$3 screenshot=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/../session_support.sh"
load_window_points

# The programs and the help file side by side, as in the build tree, so the
# launcher starts this viewer and the viewer finds this help file.
mkdir "$work/bin"
cp "$skyloom" "$work/bin/skyloom"
cp -r "$(dirname "$skyloom")/wayland-decoration-client" "$work/bin/"
cp "$viewer" "$work/bin/skyloom-help"
cp "$help_file" "$work/bin/Skyloom.hlp"
chmod -R a+rX "$work/bin"
cat >"$work/config" <<'CONFIG'
xwayland disable
output HEADLESS-1 mode 1280x1024
CONFIG
chmod a+r "$work/config"

as_session_user "$work/runtime" "$work/home"
environment=("${user_env[@]}")

"${as_user[@]}" "${environment[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/config" >"$work/sway.log" 2>&1 &
sway_pid=$!
session_pids+=("$sway_pid")

sway_sockets() {
  kill -0 "$sway_pid" 2>/dev/null || fail "sway ended while starting"
  socket=$(ls "$work/runtime"/sway-ipc.*.sock 2>/dev/null) && [ -S "$work/runtime/wayland-1" ]
}
wait_until "sway opens its sockets" sway_sockets
session=("${as_user[@]}" "${environment[@]}" WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$socket")

tree() { "${session[@]}" swaymsg -t get_tree; }
# What sway shows, for a wait that fails.
describe_session() { echo "windows: $(views | tr '\n' ' ')"; }
# Every window (view) in the tree, one JSON object a line, floating ones in
# their stacking order, bottom first.
views() { tree | jq -c '.. | objects | select(has("app_id")) | {id, name, app_id, pid, focused, visible, urgent, fullscreen_mode, type, w: .window_rect.width, h: .window_rect.height, x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y)}'; }
view_named() { views | jq -c --arg name "$1" 'select(.name == $name)'; }
# The title of the topmost floating window of the workspace.
top_floating() { tree | jq -r '[.. | objects | select(.type? == "workspace" and .name != "__i3_scratch") | .floating_nodes[]] | last | .name'; }
has_view() { [ -n "$(view_named "$1")" ]; }
field() { view_named "$1" | jq -r ".$2"; }
field_is() { [ "$(field "$1" "$2")" = "$3" ]; }
keys() { "${session[@]}" wtype "$@"; }
check_window() {  # TITLE [FORM]
  local app_id size expected
  app_id=$(field "$1" app_id)
  [ "$app_id" = org.skyloom.Skyloom ] || fail "\"$1\" has app id '$app_id', not org.skyloom.Skyloom"
  size="$(field "$1" w) x $(field "$1" h)"
  if [ -n "${2:-}" ]; then
    expected=$(client_area "$2")
    [ "$size" = "$expected" ] || fail "\"$1\" has a client area of $size, not $expected"
  fi
  echo "ok: \"$1\": app id $app_id, client area $size"
}

cd "$work"
"${session[@]}" QT_QPA_PLATFORM=wayland "$work/bin/skyloom" >"$work/skyloom.log" 2>&1 &
skyloom_pid=$!
session_pids=("$skyloom_pid" "${session_pids[@]}")
wait_until "the main window maps" has_view Skyloom
check_window Skyloom Form1
[ "$(field Skyloom pid)" = "$skyloom_pid" ] || fail "the window \"Skyloom\" is not skyloom's ($skyloom_pid)"

# The focus starts in the season options; Tab, Tab reaches "Edit Values...".
# wtype's first keys are lost while its keyboard is set up: hence the pause.
keys -s 1500 -k Tab -k Tab -k space
wait_until "Edit Values maps after Tab, Tab, Space" has_view "Edit Values"
check_window "Edit Values" Form2
[ "$(field "Edit Values" pid)" = "$skyloom_pid" ] || fail "\"Edit Values\" is not skyloom's"
edit_in_front() { [ "$(field "Edit Values" focused)" = true ] && [ "$(top_floating)" = "Edit Values" ]; }
wait_until "Edit Values opens in front with the focus" edit_in_front

for attempt in 1 2 3; do
  "${session[@]}" swaymsg '[title="^Skyloom$"] focus' >/dev/null
  wait_until "Edit Values comes back on top with the focus after focusing the main window ($attempt)" edit_in_front
  echo "ok: focusing the disabled main window brought Edit Values back on top with the focus ($attempt)"
done
if [ -n "$screenshot" ]; then
  "${session[@]}" grim "$work/home/screen.png" && cp "$work/home/screen.png" "$screenshot" &&
    echo "screenshot of Edit Values in front: $screenshot"
fi

# Help in Edit Values: Shift+Tab from the first box reaches it (it is last).
keys -s 500 -M shift -k Tab -m shift -k space
help_title="Skyloom Help - The Edit Values window"
wait_until "the help viewer maps after Edit Values' Help" has_view "$help_title"
check_window "$help_title"
viewer_pid=$(field "$help_title" pid)
session_pids=("$viewer_pid" "${session_pids[@]}")
[ "$viewer_pid" != "$skyloom_pid" ] || fail "the help viewer runs inside skyloom"

# A full-screen window hides every window but its own children.
"${session[@]}" swaymsg '[title="^Skyloom$"] fullscreen enable' >/dev/null
wait_until "the main window goes full screen" field_is Skyloom fullscreen_mode 1
wait_until "Edit Values stays visible over its full-screen parent" field_is "Edit Values" visible true
wait_until "the help viewer, no child of the main window, is hidden by it" field_is "$help_title" visible false
echo "ok: Edit Values is a child of the main window: visible over it full screen, the help viewer is not"
"${session[@]}" swaymsg '[title="^Skyloom$"] fullscreen disable' >/dev/null

# A second Help, with Edit Values focused again and its Help button still
# holding the focus: the running viewer takes the request and asks for the
# focus with the token of the key press. sway 1.7's default answer to an
# activation of a window other than the focused one's is to mark it urgent
# (focus_on_window_activation urgent); told to focus, it gives the viewer
# the keyboard. (Edit Values is focused through sway here: how it comes
# back after a click on the main window is checked above.)
second_help() {  # WHAT
  "${session[@]}" swaymsg '[title="^Edit Values$"] focus' >/dev/null
  wait_until "Edit Values in front with the focus before $1" edit_in_front
  field_is "$help_title" focused false || fail "the viewer kept the focus before $1"
  keys -s 300 -k space
}
second_help "the second Help"
wait_until "the running viewer is marked urgent after the second Help" field_is "$help_title" urgent true
[ "$(views | jq -r 'select(.name | startswith("Skyloom Help")) | .pid')" = "$viewer_pid" ] ||
  fail "the second Help did not go to the running viewer ($viewer_pid)"
echo "ok: a second Help under sway's default policy marks the running viewer urgent"
"${session[@]}" swaymsg focus_on_window_activation focus >/dev/null
second_help "the third Help"
wait_until "the running viewer has the focus after the third Help" field_is "$help_title" focused true
echo "ok: with focus_on_window_activation focus, a second Help gives the running viewer the keyboard"

# Edit Values' close box (sway's kill), with the viewer open and focused
# last: the main window has the focus, in the same container (a toplevel
# made again would be a new one) and at the same place. (This headless
# sway has no pointer to click OK or Cancel with; they leave as the close
# box does.)
main_view=$(field Skyloom id) main_place="$(field Skyloom x) $(field Skyloom y)"
"${session[@]}" swaymsg '[title="^Edit Values$"] focus' >/dev/null
wait_until "Edit Values in front with the focus before its close box" edit_in_front
"${session[@]}" swaymsg '[title="^Edit Values$"] kill' >/dev/null
wait_until "Edit Values goes after its close box" eval '! has_view "Edit Values"'
wait_until "the main window has the focus after the close box" field_is Skyloom focused true
[ "$(field Skyloom id)" = "$main_view" ] || fail "the main window was made again after the close box"
[ "$(field Skyloom x) $(field Skyloom y)" = "$main_place" ] ||
  fail "the main window moved from ($main_place) to ($(field Skyloom x) $(field Skyloom y)) after the close box"
echo "ok: after Edit Values' close box the main window has the focus, not made again, at ($main_place)"

kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the test"
echo "ok: skyloom ran natively under sway"

# --- Copy Today's Weather, read back from the Wayland clipboard.
stop_now "$skyloom_pid"
wait_until "the first skyloom's windows are gone" eval '! has_view Skyloom'
"${session[@]}" QT_QPA_PLATFORM=wayland "$work/bin/skyloom" >"$work/skyloom-2.log" 2>&1 &
skyloom_pid=$!
session_pids=("$skyloom_pid" "${session_pids[@]}")
wait_until "the main window maps again" has_view Skyloom
wait_until "the main window has the focus" field_is Skyloom focused true
# The focus is in the season options, outside every box.
keys -s 1500 -M ctrl c -m ctrl
expected_line="Day 0 (Winter (1), High Mountains): Temperature not yet described. Precipitation not yet described. Wind not yet described."
clipboard_line() { "${session[@]}" wl-paste --no-newline 2>/dev/null || true; }
wait_until "Ctrl+C puts the first day on the clipboard (it holds \"$(clipboard_line)\")" \
  eval '[ "$(clipboard_line)" = "$expected_line" ]'
echo "ok: Ctrl+C put \"$expected_line\" on the Wayland clipboard"
