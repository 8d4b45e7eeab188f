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

wait_seconds=60
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/session_support.sh"

# A private runtime folder keeps Qt from warning about a missing one.
mkdir -m 700 "$work/runtime" "$work/cwd"
export XDG_RUNTIME_DIR=$work/runtime
cd "$work/cwd"
"$program" "$@" >"$work/program.log" 2>&1 &
pid=$!
session_pids+=("$pid")

case $mode in
  quiet)
    for _ in 1 2 3 4 5 6; do
      sleep 0.5
      if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        fail "$program ended by itself with status $status instead of staying up"
      fi
    done
    [ -s "$work/program.log" ] && fail "$program wrote to its output while starting"
    ;;
  window)
    window=$(wait_for_window "$title" "from $program")
    kill -0 "$pid" 2>/dev/null || fail "$program ended after mapping its window"
    owner=$(xdotool getwindowpid "$window" 2>/dev/null || true)
    [ "$owner" = "$pid" ] || fail "the window titled '$title' belongs to process '$owner', not to $program ($pid)"
    echo "$program mapped window $window titled '$title'"
    ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac

# Stopped here rather than at the end, for its exit status: 128 + SIGTERM,
# the program was still running and ended by the signal.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
stop_now "$pid"
[ "$status" -eq 143 ] || fail "$program ended with status $status when stopped, not by the signal"
echo "$program reached its first view ($mode) and was stopped by its process id"
