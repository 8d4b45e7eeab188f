# Shared by the desktop-session tests; sourced, not run. Gives:
#   work                 a private folder, removed at the end
#   session_pids         the ids of the processes to stop at the end, in order
#   fail MESSAGE         reports, with the last lines of work/*.log, and ends
#   wait_until DESC CMD  runs CMD until it succeeds, or fails after
#                        wait_seconds (default 30), adding what the test's
#                        describe_session prints, if it has one
# Every process in session_pids is stopped by its id, and waited for, also
# one that is no child of the test (the help viewer).
wait_seconds=${wait_seconds:-30}
work=$(mktemp -d)
session_pids=()

stop_session() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_session EXIT

fail() {
  local log
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log" .log)'s output (last lines):" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}

wait_until() {  # DESCRIPTION COMMAND...
  local description=$1 deadline=$((SECONDS + wait_seconds))
  shift
  until "$@"; do
    if [ $SECONDS -ge $deadline ]; then
      if declare -F describe_session >/dev/null; then description+="; $(describe_session)"; fi
      fail "$description: not within $wait_seconds s"
    fi
    sleep 0.1
  done
}
