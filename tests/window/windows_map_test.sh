#!/usr/bin/env bash
# Starts skyloom on a real X display (run it under scripts/with-xvfb) and
# checks what a window system sees: the program maps a top-level window
# titled "Skyloom" with the main window's client area, and a click on
# "Edit Values..." maps "Edit Values" with its own; the sizes and the place
# of the click come from the windows' points (SKYLOOM_WINDOW_POINTS). With
# no window manager on the display, a top-level window's geometry is its
# client area. Then, with both windows built, the program has loaded the
# font files of one family only: the face its windows draw in.
# The program is started and stopped by its own process id.
#
# Usage: windows_map_test.sh PATH_TO_SKYLOOM
set -euo pipefail
skyloom=$1
source "$(dirname "${BASH_SOURCE[0]}")/../session_support.sh"
load_window_points

"$skyloom" >"$work/skyloom.log" 2>&1 &
pid=$!
session_pids+=("$pid")

main=$(wait_for_window Skyloom)
check_client_area "$main" Skyloom Form1 "$pid"

click_control "$main" Form1_Command1  # "Edit Values..."
edit=$(wait_for_window "Edit Values" "after a click on \"Edit Values...\"")
check_client_area "$edit" "Edit Values" Form2 "$pid"
kill -0 "$pid" 2>/dev/null || fail "skyloom ended during the test"

# The font files the process has mapped, by the families fontconfig gives
# them.
families=$(
  awk '$6 ~ /\.(ttf|otf|ttc|pfb|pcf|pcf\.gz|fon)$/ { print $6 }' "/proc/$pid/maps" | sort -u |
    while read -r file; do fc-query --format '%{family[0]}\n' "$file"; done | sort -u
)
[ -n "$families" ] || fail "no font file mapped"
[ "$(wc -l <<<"$families")" -eq 1 ] || fail "font files of more than one family mapped: $(tr '\n' ',' <<<"$families")"
echo "ok: font files mapped of one family only: $families"
