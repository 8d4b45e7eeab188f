# Shared by the tests that run Skyloom's Windows programs under wine on a
# private X server (source it; run the test under scripts/with-xvfb): a wine
# prefix of the test's own with wine's X11 driver, made on start and removed
# on exit, tests/session_support.sh with the windows' points loaded, and the
# check of the help viewer. Without a window manager, a wine window's X
# window is its client area.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wait_seconds=60
source "$here/../session_support.sh"
load_window_points
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# with-xvfb names the xcb platform for Linux programs; the Windows Qt has
# only its own, and wine would not pass the variable on anyway.
unset QT_QPA_PLATFORM

# The prefix's server ends whatever still runs in it.
remove_prefix() { "$here/wine-prefix" remove "$WINEPREFIX"; }
session_cleanups+=(remove_prefix)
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

# unzip_skyloom ZIP: unpacks the ZIP into $work/unzipped, as a user would,
# and sets folder to the one folder in it that holds skyloom.exe.
unzip_skyloom() {
  mkdir "$work/unzipped"
  (cd "$work/unzipped" && cmake -E tar xf "$1") || fail "cannot unzip $1"
  folder=$(find "$work/unzipped" -name skyloom.exe -printf '%h\n')
  [ "$(wc -l <<<"$folder")" -eq 1 ] && [ -n "$folder" ] || fail "the ZIP holds no single skyloom.exe"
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
  viewer=$(wait_for_window "$title" "after the Help click")
  pid=$(window_pid "$viewer")
  # Wine shows a program's Windows command line as its process's arguments.
  command_line=$(tr '\0' ' ' <"/proc/$pid/cmdline")
  case $command_line in
    *skyloom-help.exe*" Skyloom.hlp $1 "*) ;;
    *) fail "the help viewer was started as \"$command_line\", not on Skyloom.hlp at context $1" ;;
  esac
  echo "ok: help viewer shown for context $1 ($command_line)"
  stop_tree "$pid"
  wait_until "the help viewer's window goes with its process" eval "! has_window \"$title\""
}
