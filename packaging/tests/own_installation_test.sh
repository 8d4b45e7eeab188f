#!/usr/bin/env bash
# Help starts only Skyloom's own viewer, which shows only Skyloom's own help
# file, whatever anybody planted around the installation. Under an X server
# (run it through scripts/with-xvfb), with no window manager:
#
#   own_installation_test.sh installed BUILD
#     installs BUILD into a prefix under a temporary folder; the installed
#     programs carry that prefix, so their own files are the installed
#     libexec and data folders. Planted: a viewer and a help file above the
#     prefix (its ../libexec/skyloom and ../share/skyloom), beside skyloom,
#     and beside the viewer.
#   own_installation_test.sh build-tree BUILD
#     copies the build tree's programs and help file into a folder; never
#     installed, they take their own folder. Planted: a viewer in that
#     folder's ../libexec/skyloom, a help file in its ../share/skyloom.
#   own_installation_test.sh shared-folder BUILD
#     copies the build tree's skyloom into a folder that everybody may
#     write to (mode 1777), where another user (uid 4242, made with setpriv;
#     this takes root, and the test is skipped without it) planted a
#     viewer, a help file, and plugin folders for the title bar and the
#     platform. The copy runs as root. No planted viewer may run, Help must
#     say why there is no help, naming the folder, and Qt must not look for
#     plugins in it.
#
# In all a help file is planted in the working directory too. The Help
# click must show "Skyloom Help - The main window" from the own viewer
# (but for shared-folder), and no planted viewer may run. The Help button
# is found through the windows' points in SKYLOOM_WINDOW_POINTS.
set -euo pipefail
mode=$1 build=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wait_seconds=20
# work, fail, wait_for_window, click_control, and session_pids, the
# processes stopped at the end
. "$here/../../tests/session_support.sh"
load_window_points

# A stand-in viewer that records that it ran, and a help file whose one
# topic is headed "Planted".
plant_viewer() {
  mkdir -p "$(dirname "$1")"
  printf '#!/bin/sh\necho "$0" >> %q\n' "$work/planted-viewers-ran" >"$1"
  chmod 755 "$1"
}
plant_help() {
  mkdir -p "$1"
  echo '<html><body><section id="context-1"><h1>Planted</h1></section></body></html>' >"$1/Skyloom.hlp"
}

expect=viewer
mkdir -m 700 "$work/runtime"
mkdir "$work/cwd"
plant_help "$work/cwd"
case $mode in
  installed)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    program=$work/prefix/bin/skyloom
    own_viewer=$work/prefix/libexec/skyloom/skyloom-help
    plant_viewer "$work/libexec/skyloom/skyloom-help"
    plant_viewer "$work/prefix/bin/skyloom-help"
    plant_help "$work/share/skyloom"
    plant_help "$work/prefix/bin"
    plant_help "$work/prefix/libexec/skyloom"
    ;;
  build-tree)
    mkdir -p "$work/tree/bin"
    cp "$build/bin/skyloom" "$build/bin/skyloom-help" "$build/bin/Skyloom.hlp" "$work/tree/bin/"
    program=$work/tree/bin/skyloom
    own_viewer=$work/tree/bin/skyloom-help
    plant_viewer "$work/tree/libexec/skyloom/skyloom-help"
    plant_help "$work/tree/share/skyloom"
    ;;
  shared-folder)
    if [ "$(id -u)" -ne 0 ]; then
      echo "skipped: planting files as another user (setpriv, chown) takes root"
      exit 77
    fi
    chmod 711 "$work"
    shared=$work/shared
    mkdir -m 1777 "$shared"
    cp "$build/bin/skyloom" "$shared/"
    program=$shared/skyloom
    # shellcheck disable=SC2016
    setpriv --reuid=4242 --regid=4242 --clear-groups env work="$work" shared="$shared" bash -c "
      $(declare -f plant_viewer plant_help)"'
      plant_viewer "$shared/skyloom-help"
      plant_help "$shared"
      mkdir "$shared/wayland-decoration-client" "$shared/platforms"
      cp "$shared/skyloom-help" "$shared/wayland-decoration-client/libskyloom.so"
      cp "$shared/skyloom-help" "$shared/platforms/libqxcb.so"' ||
      fail "uid 4242 could not plant its files in $shared"
    [ "$(stat -c %u "$shared/skyloom-help")" = 4242 ] || fail "the planted viewer is not uid 4242's"
    expect=refusal
    ;;
  *) fail "no mode $mode" ;;
esac

cd "$work/cwd"
QT_DEBUG_PLUGINS=$([ $expect = refusal ] && echo 1 || echo 0) \
  XDG_RUNTIME_DIR=$work/runtime "$program" >"$work/out" 2>&1 &
program_pid=$!
session_pids+=("$program_pid")
main=$(wait_for_window Skyloom "from $program ($mode)")
click_control "$main" Form1_Command6  # Help
if [ $expect = refusal ]; then
  describe_session() {
    [ -s "$work/planted-viewers-ran" ] && echo "Help started a planted viewer: $(cat "$work/planted-viewers-ran")"
    grep -v '^qt\.core\.' "$work/out" | tail -5
  }
  message=$(wait_for_window "Skyloom Help" "saying why there is no help")
  [ "$(window_pid "$message")" = "$program_pid" ] || fail "the window titled Skyloom Help is not skyloom's"
  wait_until "Help names $shared as the reason" \
    grep -qF "Skyloom runs no help viewer from $shared. Users other than its owner can change the folder $shared." \
    "$work/out"
  [ ! -e "$work/planted-viewers-ran" ] || fail "a planted viewer ran: $(cat "$work/planted-viewers-ran")"
  ! grep -F "checking directory path \"$shared" "$work/out" ||
    fail "Qt looked for plugins in $shared"
  echo "ok ($mode): Help ran nothing from $shared and said why; Qt took no plugin from it"
  exit 0
fi
describe_session() {
  [ -s "$work/planted-viewers-ran" ] && echo "Help started a planted viewer: $(cat "$work/planted-viewers-ran")"
  xdotool search --onlyvisible --name '^Skyloom Help' getwindowname %@ 2>/dev/null | tr '\n' ' '
}
viewer=$(wait_for_window "Skyloom Help - The main window" "with Skyloom's own help file at context 1")
pid=$(window_pid "$viewer")
session_pids+=("$pid")
ran=$(readlink -f "/proc/$pid/exe")
[ "$ran" = "$(readlink -f "$own_viewer")" ] || fail "the help viewer that ran is $ran, not $own_viewer"
[ ! -e "$work/planted-viewers-ran" ] || fail "a planted viewer ran: $(cat "$work/planted-viewers-ran")"
echo "ok ($mode): Help started $ran, which showed Skyloom's own help file"
