#!/usr/bin/env bash
# skyloom on X11 (run it under scripts/with-xvfb), first with no window
# manager and then under openbox:
#   - the windows' WM_CLASS is the desktop entry's StartupWMClass;
#   - while Edit Values has the main window disabled, focusing or raising
#     the main window (no window manager), or activating or clicking it
#     (openbox), leaves Edit Values on top with the focus;
#   - two Help clicks make one help viewer process, which opens in front,
#     shows the second click's topic, outlives skyloom, and closes on Ctrl+W;
#   - Ctrl+C outside a box puts today's weather on the X clipboard, where
#     another program (xclip) reads it while skyloom runs.
# The places clicked come from the windows' points (SKYLOOM_WINDOW_POINTS).
# Every process is started here and stopped by its own id.
# Usage: openbox_session_test.sh SKYLOOM DESKTOP_ENTRY
set -euo pipefail
skyloom=$(realpath "$1") desktop_entry=$2
source "$(dirname "${BASH_SOURCE[0]}")/../session_support.sh"
load_window_points
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

hex() { printf '0x%x' "$1"; }

start_skyloom() {
  (cd "$work" && exec "$skyloom") >"$work/skyloom.log" 2>&1 &
  skyloom_pid=$!
  session_pids+=("$skyloom_pid")
  main=$(wait_for_window Skyloom)
  click_control "$main" Form1_Command1  # "Edit Values..."
  edit=$(wait_for_window "Edit Values" "after a click on \"Edit Values...\"")
}
stop_skyloom() {
  stop_now "$skyloom_pid"
  wait_until "skyloom's windows are gone" eval '! has_window Skyloom'
}

# --- No window manager: the top-level windows are the root's children,
# listed top first, and the focus is the X server's.
start_skyloom
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
  fail "WM_CLASS class '$wm_class' is not the desktop entry's StartupWMClass '$startup_class'"
echo "ok: WM_CLASS class $wm_class is the desktop entry's StartupWMClass"

top_of_root() { xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+ "(Skyloom|Edit Values)"' | head -n 1 | awk '{print $1}'; }
edit_in_front_alone() {
  [ "$(top_of_root)" = "$(hex "$edit")" ] && [ "$(xdotool getwindowfocus)" = "$edit" ]
}
for way in windowfocus windowraise; do
  xdotool windowraise "$main"
  xdotool windowfocus "$main"
  wait_until "Edit Values on top with the focus after $way on the main window, no window manager" edit_in_front_alone
done
echo "ok: with no window manager, focusing the disabled main window brings Edit Values back"
stop_skyloom

# --- openbox: stacking and the active window as it publishes them.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
session_pids+=($!)
wait_until "openbox manages the display" eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
start_skyloom
active() { xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+$'; }
top_client() { xprop -root _NET_CLIENT_LIST_STACKING | grep -oE '0x[0-9a-f]+$'; }
in_front() { [ "$(active)" = "$(hex "$1")" ] && [ "$(top_client)" = "$(hex "$1")" ]; }
wait_until "Edit Values opens in front under openbox" in_front "$edit"
for attempt in 1 2; do
  xdotool windowactivate "$main"
  sleep 0.3
  wait_until "Edit Values in front after activating the main window ($attempt)" in_front "$edit"
  click_control "$main" Form1_Option1  # the first season, "Winter (1)"
  sleep 0.3
  wait_until "Edit Values in front after clicking the main window ($attempt)" in_front "$edit"
done
echo "ok: under openbox, activating or clicking the disabled main window leaves Edit Values in front"

# OK enables the main window again.
click_control "$edit" Form2_Command1  # OK
wait_until "Edit Values hides after OK" eval '! has_window "Edit Values"'
click_control "$main" Form1_Command6  # Help
viewer=$(wait_for_window "Skyloom Help - The main window")
viewer_pid=$(window_pid "$viewer")
session_pids+=("$viewer_pid")
wait_until "the help viewer opens in front" in_front "$viewer"
echo "ok: the first Help click opened the viewer ($viewer_pid) in front"

# "Edit Values..." shows the window again.
click_control "$main" Form1_Command1  # "Edit Values..."
edit=$(wait_for_window "Edit Values")
click_control "$edit" Form2_Command3  # Help
wait_until "the viewer shows the Edit Values topic" has_window "Skyloom Help - The Edit Values window"
viewers=$(windows_matching '^Skyloom Help' | wc -l)
[ "$viewers" -eq 1 ] || fail "$viewers help windows after two Help clicks"
[ "$(window_named "Skyloom Help - The Edit Values window")" = "$viewer" ] || fail "the topic opened in another window"
is_running "$viewer_pid" || fail "the first viewer ended"
wait_until "the viewer comes in front for the second click" in_front "$viewer"
echo "ok: the second Help click moved the one viewer to the Edit Values topic, in front"

stop_skyloom
sleep 0.5
is_running "$viewer_pid" || fail "the help viewer ended with skyloom"
xdotool windowactivate "$viewer"
wait_until "the viewer is active" eval '[ "$(active)" = "$(hex "$viewer")" ]'
xdotool key ctrl+w
viewer_ended() { ! is_running "$viewer_pid"; }
wait_until "Ctrl+W closes the viewer and ends it" viewer_ended
echo "ok: the viewer outlived skyloom and Ctrl+W closed it"

# --- Copy Today's Weather, read back from the X clipboard by xclip.
(cd "$work" && exec "$skyloom") >"$work/skyloom.log" 2>&1 &
skyloom_pid=$!
session_pids+=("$skyloom_pid")
main=$(wait_for_window Skyloom)
wait_until "the main window is active" eval '[ "$(active)" = "$(hex "$main")" ]'
click_control "$main" Form1_Command4  # "Next Day", which keeps the focus outside the boxes
xdotool key --window "$main" ctrl+c
clipboard_line() { xclip -o -selection clipboard 2>/dev/null || true; }
# The words alone: the totals come only with Copy With Totals.
copied_day_1() { clipboard_line | grep -qE '^Day 1 \(Winter \(1\), High Mountains\): Temperature [A-Za-z ]+\. Precipitation [A-Za-z ]+\. Wind [A-Za-z ]+\.$'; }
wait_until "Ctrl+C puts day 1's weather on the clipboard (it holds \"$(clipboard_line)\")" copied_day_1
echo "ok: Ctrl+C put \"$(clipboard_line)\" on the X clipboard"
stop_skyloom
