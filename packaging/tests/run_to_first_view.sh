#!/usr/bin/env bash
# Starts an installed program from an empty working directory, checks that
# it reaches its first view, and stops it by its process id.
#
#   run_to_first_view.sh quiet PROGRAM [ARGS...]
#     On the platform the environment names (offscreen in the tests): the
#     program must still be running after a few seconds, having written
#     nothing, neither a complaint nor a crash report.
#   run_to_first_view.sh window TITLE PROGRAM [ARGS...]
#     Under an X server (run it through scripts/with-xvfb): a top-level
#     window of the program's own process titled exactly TITLE gets mapped.
set -euo pipefail
mode=$1
shift
title=
if [ "$mode" = window ]; then
  title=$1
  shift
fi
program=$1
shift
[ -x "$program" ] || { echo "not an executable program: $program" >&2; exit 1; }
program=$(realpath "$program")

work=$(mktemp -d)
pid=
stop() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

# A private runtime folder keeps Qt from warning about a missing one.
mkdir -m 700 "$work/runtime" "$work/cwd"
export XDG_RUNTIME_DIR=$work/runtime
cd "$work/cwd"
"$program" "$@" >"$work/out" 2>&1 &
pid=$!

report() {
  echo "$1" >&2
  if [ -s "$work/out" ]; then
    echo "its output:" >&2
    sed 's/^/  /' "$work/out" >&2
  fi
  exit 1
}

case $mode in
  quiet)
    for _ in 1 2 3 4 5 6; do
      sleep 0.5
      if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        pid=
        report "$program ended by itself with status $status instead of staying up"
      fi
    done
    [ -s "$work/out" ] && report "$program wrote to its output while starting"
    ;;
  window)
    windows=$(timeout 60 xdotool search --sync --onlyvisible --name "^${title}\$") ||
      report "no visible window titled '$title' appeared"
    window=${windows%%$'\n'*}
    kill -0 "$pid" 2>/dev/null || report "$program ended after mapping its window"
    owner=$(xdotool getwindowpid "$window" 2>/dev/null || true)
    [ "$owner" = "$pid" ] || report "the window titled '$title' belongs to process '$owner', not to $program ($pid)"
    echo "$program mapped window $window titled '$title'"
    ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac

kill "$pid"
status=0
wait "$pid" || status=$?
pid=
# 128 + SIGTERM: the program was still running and ended by our signal.
[ "$status" -eq 143 ] || report "$program ended with status $status when stopped, not by the signal"
echo "$program reached its first view ($mode) and was stopped by its process id"
