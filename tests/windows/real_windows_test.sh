#!/usr/bin/env bash
# The Windows build's windows as a window system sees them, under wine's X11
# driver on a private X server (run it under scripts/with-xvfb): skyloom.exe
# maps "Skyloom" with the main window's client area; "Edit Values..." maps
# "Edit Values" with its own; Help in each window shows the help viewer at
# the window's context number, 1 and 2. The sizes and the places clicked
# come from the windows' points of this build (SKYLOOM_WINDOW_POINTS).
#
# Usage: real_windows_test.sh WINE_ENV_FILE PATH_TO_SKYLOOM.EXE
set -euo pipefail
env_file=$1
skyloom=$2
. "$(dirname "$0")/wine-windows.sh"
# The Qt and mingw DLLs of the build tree.
WINEPATH=$(. "$env_file" && echo "$WINEPATH")
export WINEPATH

start skyloom "$skyloom"
main=$(wait_for_window Skyloom)
check_client_area "$main" Skyloom Form1

click_control "$main" Form1_Command6  # Help
check_help_viewer 1

# Ctrl+L opens the Weather Log wholly on the screen, and beside the main
# window where the screen has room; Escape closes it again.
geometry() {  # WINDOW_ID -> "X Y WIDTH HEIGHT" on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                           /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
click_control "$main" Form1_Label1
xdotool key ctrl+l
weather_log=$(wait_for_window "Weather Log" "after Ctrl+L")
read -r screen_width screen_height <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')"
read -r log_x log_y log_width log_height <<<"$(geometry "$weather_log")"
read -r main_x main_y main_width main_height <<<"$(geometry "$main")"
[ "$log_x" -ge 0 ] && [ "$log_y" -ge 0 ] && [ $((log_x + log_width)) -le "$screen_width" ] &&
  [ $((log_y + log_height)) -le "$screen_height" ] ||
  fail "the Weather Log at ($log_x, $log_y) $log_width x $log_height runs off the $screen_width x $screen_height screen"
# Room beside the main window: on some side, more than the log's size and
# a frame's worth.
if [ $((screen_width - main_x - main_width)) -gt $((log_width + 40)) ] || [ "$main_x" -gt $((log_width + 40)) ] ||
   [ $((screen_height - main_y - main_height)) -gt $((log_height + 60)) ] || [ "$main_y" -gt $((log_height + 60)) ]; then
  [ $((log_x + log_width)) -le "$main_x" ] || [ $((main_x + main_width)) -le "$log_x" ] ||
    [ $((log_y + log_height)) -le "$main_y" ] || [ $((main_y + main_height)) -le "$log_y" ] ||
    fail "the Weather Log at ($log_x, $log_y) covers the main window at ($main_x, $main_y), with room beside it"
fi
echo "ok: the Weather Log opened wholly on the screen at ($log_x, $log_y) $log_width x $log_height, the main window at ($main_x, $main_y)"
xdotool key Escape
wait_until "Escape closes the Weather Log" eval '! has_window "Weather Log"'

click_control "$main" Form1_Command1  # "Edit Values..."
edit=$(wait_for_window "Edit Values" "after a click on \"Edit Values...\"")
check_client_area "$edit" "Edit Values" Form2

click_control "$edit" Form2_Command3  # Help
check_help_viewer 2
kill -0 "$started_pid" 2>/dev/null || fail "skyloom.exe ended during the test"
