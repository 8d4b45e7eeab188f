# Shared by the desktop-session tests and the scripts that drive real
# windows; sourced, not run. Gives:
#   work                  a private folder, removed at the end (kept, and
#                         named, when SESSION_KEEP_WORK is set)
#   session_pids          the processes to stop at the end, each with the
#                         processes below it
#   session_cleanups      commands run at the end, after those processes
#   stop_tree PID...      stops each process and every process below it
#   stop_now PID...       the same at once, and drops them from session_pids
#   is_running PID        whether it runs (not once ended, though not yet
#                         collected by its parent)
#   fail MESSAGE          reports, after fail_context (where the test was,
#                         if it sets it), with what the test's
#                         describe_failure prints (if it has one) and the
#                         last lines of each work/*.log, and ends the test
#   wait_until DESC CMD   runs CMD until it succeeds, or fails after
#                         wait_seconds (default 30) naming DESC, adding what
#                         the test's describe_session prints, if it has one
#   wait_for_a11y_bus PID the assistive technology bus that the
#                         at-spi-bus-launcher started as PID brings up
#                         (sets a11y_bus_address)
#   as_session_user RUNTIME HOME [PATH...]  a session's own user: as root
#                         the unprivileged user 65534 (sets as_user and
#                         user_env)
# On an X display:
#   window_named TITLE, windows_matching REGEX, has_window TITLE
#   wait_for_window TITLE [WHEN]  the id of the one window of that title
#   window_pid ID                 the process that owns the window
#   click ID X Y                  a left click at (X, Y) of its client area
# With the windows' points (load_window_points, from the file that the
# build writes and names in SKYLOOM_WINDOW_POINTS):
#   point NAME                    fails unless the file gives NAME a value
#   client_area FORM              "WIDTH x HEIGHT" of Form1 or Form2
#   check_client_area ID TITLE FORM [OWNER_PID]  the X window is FORM's
#                                 client area (true with no window manager)
#   click_control ID FORM_CONTROL [SCALE]  a click in the middle of a
#                                 control, e.g. Form1_Command1
#
# One way to stop: TERM to the process and to all below it, the deepest
# first, up to stop_seconds (default 5) for each generation to end, then
# KILL to whatever is left of it.
# Every process is named by its id, servers too, also one that is no child
# of the test (a help viewer started detached).
wait_seconds=${wait_seconds:-30}
stop_seconds=${stop_seconds:-5}
work=$(mktemp -d)
session_pids=()
session_cleanups=()

# The processes below the given ones, each as "DEPTH PID", its depth
# counted from 1 for a child of one of them.
descendants() {  # DEPTH PID...
  local depth=$1 pid child
  shift
  for pid in "$@"; do
    for child in $(pgrep -P "$pid" 2>/dev/null || true); do
      echo "$depth $child"
      descendants $((depth + 1)) "$child"
    done
  done
}

# Whether a process still runs: one that has ended but is not yet
# collected by its parent (a zombie) does not.
still_running() {  # PID... -> those of them that still run
  local pid state
  for pid in "$@"; do
    state=$(sed -E 's/^[0-9]+ \(.*\) ([A-Za-z]).*/\1/' "/proc/$pid/stat" 2>/dev/null) || continue
    if [ "$state" != Z ]; then echo "$pid"; fi
  done
}
# For a process that is no child of the test, such as a help viewer started
# detached, whose end only init may collect.
is_running() { [ -n "$(still_running "$1")" ]; }
not_yet_collected() {  # PID... -> those of them still in the process table
  local pid
  for pid in "$@"; do
    if [ -e "/proc/$pid" ]; then echo "$pid"; fi
  done
}

# Stops one generation: TERM, up to stop_seconds for them to end, KILL to
# whatever is left; then, below the first generation, a moment for their
# parents to collect them.
stop_generation() {  # DEPTH PID...
  local depth=$1 pids tenth
  shift
  pids=("$@")
  kill -TERM "${pids[@]}" 2>/dev/null || true
  for ((tenth = 0; tenth < stop_seconds * 10; tenth++)); do
    pids=($(still_running "${pids[@]}"))
    [ ${#pids[@]} -gt 0 ] || break
    sleep 0.1
  done
  pids=($(still_running "${pids[@]}"))
  [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
  [ "$depth" -gt 0 ] || return 0
  pids=("$@")
  for ((tenth = 0; tenth < 10; tenth++)); do
    pids=($(not_yet_collected "${pids[@]}"))
    [ ${#pids[@]} -gt 0 ] || break
    sleep 0.1
  done
}

# The whole tree is found before any of it ends, so that none is orphaned
# out of sight; then the deepest processes are stopped first, each while
# its parent still runs to collect it. An orphan goes to init, and an init
# that never collects it leaves a zombie behind, which pgrep still lists
# (Orca will not start while an "orca" of the same user is listed).
stop_tree() {  # PID...
  local roots=() pid depth deepest=0 generation
  local -A depth_of=()
  for pid in "$@"; do
    if [ -n "$pid" ]; then roots+=("$pid"); depth_of[$pid]=0; fi
  done
  [ ${#roots[@]} -gt 0 ] || return 0
  while read -r depth pid; do
    if [ "${depth_of[$pid]:--1}" -lt "$depth" ]; then depth_of[$pid]=$depth; fi
    if [ "$depth" -gt "$deepest" ]; then deepest=$depth; fi
  done < <(descendants 1 "${roots[@]}")
  for ((depth = deepest; depth >= 0; depth--)); do
    generation=()
    for pid in "${!depth_of[@]}"; do
      if [ "${depth_of[$pid]}" -eq "$depth" ]; then generation+=("$pid"); fi
    done
    if [ ${#generation[@]} -gt 0 ]; then stop_generation "$depth" "${generation[@]}"; fi
  done
  # The test's own children: collected, so that none is left a zombie.
  for pid in "${roots[@]}"; do wait "$pid" 2>/dev/null || true; done
}

stop_now() {  # PID...
  local pid stopped kept=()
  stop_tree "$@"
  for pid in "${session_pids[@]}"; do
    for stopped in "$@"; do [ "$pid" = "$stopped" ] && continue 2; done
    kept+=("$pid")
  done
  session_pids=(${kept[@]+"${kept[@]}"})
}

stop_session() {
  local status=$? cleanup
  # Whatever fails on the way, the rest is still stopped.
  set +e
  stop_tree ${session_pids[@]+"${session_pids[@]}"}
  for cleanup in ${session_cleanups[@]+"${session_cleanups[@]}"}; do "$cleanup" || true; done
  if [ -n "${SESSION_KEEP_WORK:-}" ]; then echo "kept: $work" >&2; else rm -rf "$work"; fi
  exit "$status"
}
trap stop_session EXIT
# A test stopped by a signal still stops what it started.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  # Not named log: describe_failure may read a global of that name.
  local output
  echo "FAIL${fail_context:+ (${fail_context})}: $*" >&2
  if declare -F describe_failure >/dev/null; then describe_failure >&2 || true; fi
  for output in "$work"/*.log; do
    [ -s "$output" ] && { echo "--- $(basename "$output" .log)'s output (last lines):" >&2; tail -n 20 "$output" >&2; }
  done
  exit 1
}

# For wait_until: whether the server started as PID has made its socket
# yet, failing at once if it has ended instead.
socket_made_by() {  # PID SOCKET NAME
  kill -0 "$1" 2>/dev/null || fail "$3 ended while starting"
  test -S "$2"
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

# --- The assistive technology bus. at-spi-bus-launcher starts the bus,
# publishes its address on an X display's root window (AT_SPI_BUS) and then
# takes the name org.a11y.Bus on the session bus, where programs ask it for
# the address. Waits, up to a11y_seconds (default 60) for each step, for the
# launcher started as PID to own that name (gdbus wait, woken by the session
# bus), for the name to give an address, and for the bus there to answer;
# fails naming the step it waited for. A program that asked for the name
# before the launcher took it would have the session bus start a second
# launcher, racing the first for the name and the bus's socket; so the
# name's owner must be the launcher started here.
a11y_seconds=${a11y_seconds:-60}
wait_for_a11y_bus() {  # LAUNCHER_PID
  local launcher=$1 reply owner
  if ! gdbus wait --session --timeout "$a11y_seconds" org.a11y.Bus >>"$work/a11y-bus-wait.log" 2>&1; then
    is_running "$launcher" || fail "at-spi-bus-launcher ($launcher) ended before it took org.a11y.Bus on the session bus"
    fail "the assistive technology bus: at-spi-bus-launcher ($launcher) took no name org.a11y.Bus on the session" \
      "bus ($DBUS_SESSION_BUS_ADDRESS) within $a11y_seconds s"
  fi
  reply=$(gdbus call --session --timeout "$a11y_seconds" -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.Bus 2>&1) ||
    fail "the assistive technology bus: the session bus names no process owning org.a11y.Bus ($reply)"
  owner=$(sed -E 's/^\(uint32 ([0-9]+),\)$/\1/' <<<"$reply")
  [ "$owner" = "$launcher" ] ||
    fail "the assistive technology bus: org.a11y.Bus is owned by process $owner, not by the launcher started ($launcher)"
  reply=$(gdbus call --session --timeout "$a11y_seconds" -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress 2>&1) ||
    fail "the assistive technology bus: org.a11y.Bus gave no address within $a11y_seconds s ($reply)"
  a11y_bus_address=$(sed -E "s/^\('(.*)',\)\$/\1/" <<<"$reply")
  reply=$(gdbus call --address "$a11y_bus_address" --timeout "$a11y_seconds" -d org.freedesktop.DBus \
    -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetId 2>&1) ||
    fail "the assistive technology bus at $a11y_bus_address (org.a11y.Bus's address) did not answer within" \
      "$a11y_seconds s ($reply)"
}

# --- A session's own user. sway refuses to run as root; so as root a
# session, whichever compositor it runs, runs as the unprivileged user
# 65534, reading what it needs from work. Makes RUNTIME (mode 700) and HOME, lets everyone into work, and as
# root gives RUNTIME, HOME and each PATH to 65534. Sets as_user, the command
# that runs the rest of its line as that user (nothing when not root), and
# user_env, an environment of the session's own: PATH, HOME and
# XDG_RUNTIME_DIR only.
as_session_user() {  # RUNTIME HOME [PATH...]
  local runtime=$1 home=$2
  shift 2
  chmod 755 "$work"
  mkdir -p "$runtime" "$home"
  chmod 700 "$runtime"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$runtime" "$home" "$@"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  user_env=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime")
}

# --- Windows on an X display, found by their titles.
windows_matching() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
window_named() { windows_matching "^$1\$"; }
has_window() { [ -n "$(window_named "$1")" ]; }
wait_for_window() {  # TITLE [WHEN] -> window id
  local found
  wait_until "a window titled \"$1\" maps${2:+ $2}" has_window "$1"
  found=$(window_named "$1")
  [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one window titled \"$1\": $(tr '\n' ' ' <<<"$found")"
  echo "$found"
}
window_pid() { xdotool getwindowpid "$1" 2>/dev/null || fail "window $1 names no process"; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# --- The windows' points.
load_window_points() {
  [ -n "${SKYLOOM_WINDOW_POINTS:-}" ] && [ -r "$SKYLOOM_WINDOW_POINTS" ] ||
    fail "no file of the windows' points: SKYLOOM_WINDOW_POINTS is '${SKYLOOM_WINDOW_POINTS:-}' (the build writes it)"
  # shellcheck source=/dev/null
  . "$SKYLOOM_WINDOW_POINTS"
}
point() {  # NAME: fails unless the points file gave NAME a value
  [ -n "${!1:-}" ] || fail "no point named $1 in ${SKYLOOM_WINDOW_POINTS:-no file: load_window_points was not called}"
}
client_area() {  # FORM -> "WIDTH x HEIGHT"
  point "$1_width"
  point "$1_height"
  local width=$1_width height=$1_height
  echo "${!width} x ${!height}"
}
check_client_area() {  # WINDOW_ID TITLE FORM [OWNER_PID]
  local info width height expected owner
  expected=$(client_area "$3")
  info=$(xwininfo -id "$1")
  width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  [ "$width x $height" = "$expected" ] || fail "\"$2\" is $width x $height, not $expected"
  if [ -n "${4:-}" ]; then
    owner=$(window_pid "$1")
    [ "$owner" = "$4" ] || fail "\"$2\" belongs to process $owner, not to the one started ($4)"
  fi
  echo "ok: \"$2\" mapped, client area $width x $height"
}
click_control() {  # WINDOW_ID FORM_CONTROL [SCALE]
  point "$2_x"
  point "$2_y"
  local x=$2_x y=$2_y scale=${3:-1}
  click "$1" $((${!x} * scale)) $((${!y} * scale))
}
