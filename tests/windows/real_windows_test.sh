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

click_control "$main" Form1_Command1  # "Edit Values..."
edit=$(wait_for_window "Edit Values" "after a click on \"Edit Values...\"")
check_client_area "$edit" "Edit Values" Form2

click_control "$edit" Form2_Command3  # Help
check_help_viewer 2
kill -0 "$started_pid" 2>/dev/null || fail "skyloom.exe ended during the test"
