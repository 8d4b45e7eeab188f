# Shared by the tests that run Skyloom's Windows programs under wine on a
# private X server (source it; run the test under scripts/with-xvfb): a wine
# prefix of the test's own with wine's X11 driver, made on start and removed
# on exit, and the checks of what the X server sees of the programs'
# windows. Without a window manager, a wine window's X window is its client
# area.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wait_seconds=60
# work, fail, wait_until, and session_pids, the processes stopped at the end
. "$here/../session_support.sh"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# with-xvfb names the xcb platform for Linux programs; the Windows Qt has
# only its own, and wine would not pass the variable on anyway.
unset QT_QPA_PLATFORM

# The prefix's server ends every program in it; then the session's own end
# and the work folder goes.
end_test() {
  "$here/wine-prefix" remove "$WINEPREFIX" || true
  stop_session
}
trap end_test EXIT

"$here/wine-prefix" make "$WINEPREFIX" x11 || fail "no wine prefix"

# start NAME PROGRAM.exe [ARG...]: starts the program under wine in the
# background, its output in $work/NAME.log; sets started_pid.
start() {
  local name=$1
  shift
  wine "$@" >"$work/$name.log" 2>&1 &
  started_pid=$!
  session_pids+=("$started_pid")
}

# Prints the id of the one viewable window with exactly this title, once
# mapped.
wait_for_window() {
  local found
  found=$(timeout "$wait_seconds" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null) || return 1
  [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one window titled \"$1\": $found"
  echo "$found"
}

# check_size ID TITLE WIDTH HEIGHT
check_size() {
  local info width height
  info=$(xwininfo -id "$1")
  width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  [ "$width x $height" = "$3 x $4" ] || fail "\"$2\" is $width x $height, not $3 x $4"
  echo "ok: \"$2\" mapped, client area $width x $height"
}

# window_pid ID: the process that owns the window.
window_pid() {
  xdotool getwindowpid "$1" 2>/dev/null || fail "window $1 names no process"
}

# click ID X Y: a left click at (X, Y) of the window's client area.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The help viewer's title names the topic it shows.
help_title() {  # CONTEXT
  case $1 in
    1) echo "Skyloom Help - The main window" ;;
    2) echo "Skyloom Help - The Edit Values window" ;;
  esac
}

# check_help_viewer CONTEXT: the help viewer's window is mapped at the topic
# of CONTEXT, and its program was started on Skyloom.hlp at CONTEXT; the
# viewer is then ended, so that the next Help click starts a viewer of its
# own.
check_help_viewer() {
  local viewer pid command_line title
  title=$(help_title "$1")
  viewer=$(wait_for_window "$title") || fail "no help viewer window titled \"$title\" within $wait_seconds s of the Help click"
  pid=$(window_pid "$viewer")
  # Wine shows a program's Windows command line as its process's arguments.
  command_line=$(tr '\0' ' ' <"/proc/$pid/cmdline")
  case $command_line in
    *skyloom-help.exe*" Skyloom.hlp $1 "*) ;;
    *) fail "the help viewer was started as \"$command_line\", not on Skyloom.hlp at context $1" ;;
  esac
  echo "ok: help viewer shown for context $1 ($command_line)"
  kill "$pid"
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the help viewer's window stayed after its process was ended"
}
