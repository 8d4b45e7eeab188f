#!/usr/bin/env bash
# Starts skyloom on a real X display (run it under scripts/with-xvfb) and
# checks what a window system sees: the program maps a top-level window
# titled "Skyloom" with a 489 x 352 client area, and a click on
# "Edit Values..." maps "Edit Values" at 486 x 323. With no window manager
# on the display, a top-level window's geometry is its client area. Then,
# with both windows built, the program has loaded the font files of one
# family only: the face its windows draw in.
# The program is started and stopped by its own process id.
#
# Usage: windows_map_test.sh PATH_TO_SKYLOOM
set -euo pipefail
skyloom=$1
wait_seconds=30

log=$(mktemp)
"$skyloom" >"$log" 2>&1 &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$log"
}
trap stop EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- skyloom's output:" >&2
  cat "$log" >&2
  exit 1
}

# Prints the id of the viewable window with exactly this title, once mapped.
wait_for_window() {
  local found
  found=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null) || return 1
  [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one window titled \"$1\": $found"
  echo "$found"
}

# Checks the window's size and that it belongs to the skyloom just started.
check_window() {  # ID TITLE WIDTH HEIGHT
  local info width height owner
  info=$(xwininfo -id "$1")
  width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  [ "$width x $height" = "$3 x $4" ] || fail "\"$2\" is $width x $height, not $3 x $4"
  owner=$(xdotool getwindowpid "$1" 2>/dev/null) || fail "\"$2\" names no process"
  [ "$owner" = "$pid" ] || fail "\"$2\" belongs to process $owner, not to skyloom ($pid)"
  echo "ok: \"$2\" mapped, client area $width x $height"
}

main=$(wait_for_window Skyloom) || fail "no window titled \"Skyloom\" mapped within $wait_seconds s"
check_window "$main" Skyloom 489 352

# "Edit Values..." stands at (256, 200) px, 113 x 25: click its middle.
xdotool mousemove --window "$main" 312 212 click 1
edit=$(wait_for_window "Edit Values") ||
  fail "no window titled \"Edit Values\" mapped within $wait_seconds s of clicking \"Edit Values...\""
check_window "$edit" "Edit Values" 486 323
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
