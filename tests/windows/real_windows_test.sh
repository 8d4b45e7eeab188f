#!/usr/bin/env bash
# The Windows build's windows as a window system sees them, under wine's X11
# driver on a private X server (run it under scripts/with-xvfb): skyloom.exe
# maps "Skyloom" with a 489 x 352 client area; "Edit Values..." maps "Edit
# Values" at 486 x 323; Help in each window shows the help viewer at the
# window's context number, 1 and 2.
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
main=$(wait_for_window Skyloom) || fail "no window titled \"Skyloom\" mapped within $wait_seconds s"
check_size "$main" Skyloom 489 352

# "Help" stands at (256, 224) px, 113 x 25.
click "$main" 312 236
check_help_viewer 1

# "Edit Values..." stands at (256, 200) px, 113 x 25.
click "$main" 312 212
edit=$(wait_for_window "Edit Values") ||
  fail "no window titled \"Edit Values\" mapped within $wait_seconds s of clicking \"Edit Values...\""
check_size "$edit" "Edit Values" 486 323

# Its "Help" stands at (168, 288) px, 73 x 25.
click "$edit" 204 300
check_help_viewer 2
kill -0 "$started_pid" 2>/dev/null || fail "skyloom.exe ended during the test"
