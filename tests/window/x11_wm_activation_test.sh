#!/usr/bin/env bash
# skyloom on X11 under mutter or KWin as the window manager (run it under
# scripts/with-xvfb), reading the active window as the window manager
# publishes it (_NET_ACTIVE_WINDOW):
#   - a click on the disabled main window's title bar leaves Edit Values
#     the active window, again and again;
#   - Help makes the viewer active; a second Help, after Edit Values is
#     active again, makes the running viewer active, the second viewer
#     ending;
#   - after Cancel, OK and the window manager's close the main window is
#     active, with the viewer open.
# The window manager runs on a D-Bus session bus of its own. Every process
# is started here and stopped by its own id.
# Usage: x11_wm_activation_test.sh mutter|kwin SKYLOOM
set -euo pipefail
wm=$1 skyloom=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/../session_support.sh"
load_window_points
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus"

hex() { printf '0x%x' "$1"; }
active() { xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+$'; }
is_active() { [ "$(active)" = "$(hex "$1")" ]; }
describe_session() { echo "active: $(active)"; }

dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile >"$work/dbus.log" 2>&1 &
session_pids+=($!)
wait_until "the session bus listens" test -S "$work/runtime/bus"
case $wm in
  mutter) mutter --x11 --replace >"$work/mutter.log" 2>&1 & ;;
  kwin) kwin_x11 --replace >"$work/kwin.log" 2>&1 & ;;
  *) fail "no such window manager: $wm" ;;
esac
session_pids=($! "${session_pids[@]}")
wait_until "$wm manages the display" eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

(cd "$work" && exec "$skyloom") >"$work/skyloom.log" 2>&1 &
skyloom_pid=$!
session_pids=("$skyloom_pid" "${session_pids[@]}")
main=$(wait_for_window Skyloom)
wait_until "the main window is active" is_active "$main"
click_control "$main" Form1_Command1  # "Edit Values..."
edit=$(wait_for_window "Edit Values" "after a click on \"Edit Values...\"")
wait_until "Edit Values opens active" is_active "$edit"

# The window manager puts Edit Values over the middle of its parent: the
# click goes to the main window above it, into its client area where Edit
# Values leaves a band of it free, into its title bar otherwise.
click_main_title_bar() {
  local X Y WIDTH HEIGHT SCREEN WINDOW main_y band
  eval "$(xdotool getwindowgeometry --shell "$main")"
  main_y=$Y
  eval "$(xdotool getwindowgeometry --shell "$edit")"
  band=$(((Y - main_y) / 2))
  eval "$(xdotool getwindowgeometry --shell "$main")"
  if [ "$band" -ge 3 ]; then
    xdotool mousemove "$((X + 60))" "$((Y + band))" click 1
  else
    xdotool mousemove "$((X + 60))" "$((Y - 12))" click 1
  fi
}
for attempt in 1 2; do
  click_main_title_bar
  sleep 0.3
  wait_until "Edit Values active after a click on the main window's title bar ($attempt)" is_active "$edit"
done
echo "ok: under $wm, a click on the disabled main window leaves Edit Values active"

click_control "$edit" Form2_Command3  # Help
viewer=$(wait_for_window "Skyloom Help - The Edit Values window")
viewer_pid=$(window_pid "$viewer")
session_pids=("$viewer_pid" "${session_pids[@]}")
wait_until "the help viewer opens active" is_active "$viewer"
click_main_title_bar
wait_until "Edit Values active again after the viewer" is_active "$edit"
click_control "$edit" Form2_Command3  # Help, once more
wait_until "the running viewer is active again after the second Help" is_active "$viewer"
[ "$(windows_matching '^Skyloom Help' | wc -l)" -eq 1 ] || fail "more than one help window after two Help clicks"
is_running "$viewer_pid" || fail "the first viewer ended"
echo "ok: a second Help made the running viewer active"

click_main_title_bar
wait_until "Edit Values active before Cancel" is_active "$edit"
click_control "$edit" Form2_Command2  # Cancel
wait_until "the main window is active after Cancel, the viewer open" is_active "$main"
echo "ok: after Cancel the main window is active"

# OK, and the window manager's own close (_NET_CLOSE_WINDOW, which a close
# box or a taskbar asks it for), with the viewer still open: the main window
# is active after each.
for how in OK close; do
  click_control "$main" Form1_Command1  # "Edit Values..."
  edit=$(wait_for_window "Edit Values" "again, before $how")
  wait_until "Edit Values active before $how" is_active "$edit"
  case $how in
    OK) click_control "$edit" Form2_Command1 ;;
    close) wmctrl -i -c "$edit" ;;
  esac
  wait_until "Edit Values gone after $how" eval '! has_window "Edit Values"'
  wait_until "the main window is active after $how, the viewer open" is_active "$main"
  echo "ok: after $how the main window is active"
done

