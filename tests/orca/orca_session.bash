# The screen reader session that tests/orca/orca_session_test.sh and
# bench/ui/measure-orca-edit-opening share; source it, after setting
# `transcript` to the file that receives what is spoken, on a display and
# bus of its own (scripts/with-xvfb tests/orca/with-a11y-bus ...). It sets
# up a private home with speech-dispatcher sending its sound nowhere,
# starts speech-dispatcher and Orca, and offers start_skyloom, the steps'
# helpers (step, key, expect_speech, wait_for_speech, first_speech,
# utterances_since, words_since, median, quiet, settle, reach, click_to,
# open_edit_values, apply_12abc, reopen_edit_values_after_ok) and what
# tests/session_support.sh gives. A failure names the scenario (set
# `scenario` before sourcing) and the step it was in.
# Every process started here is stopped by its id when the shell exits; the
# private folder is kept when ORCA_TEST_KEEP is set.
deadline=${ORCA_TEST_DEADLINE:-40}  # seconds to wait for one utterance
source "$(dirname "${BASH_SOURCE[0]}")/../session_support.sh"
SESSION_KEEP_WORK=${ORCA_TEST_KEEP:-}

# Orca refuses to start while any other Orca of the same user runs on the
# machine, such as this session run from another build tree at the same
# time: the sessions take turns. The lock goes with the shell.
exec {orca_lock}>"${TMPDIR:-/tmp}/skyloom-orca-session.lock"
flock -w 300 "$orca_lock" || fail "another Orca session held the lock for 300 s"
# Orca counts every process named orca that pgrep lists, one ended but not
# yet collected by its parent too: one left by a run stopped by hand, say,
# would make it refuse with no more than "Another screen reader process is
# already running".
other_orcas() {
  local pid
  for pid in $(pgrep -u "$(id -u)" -x orca || true); do
    echo "pid $pid, state $(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null), parent $(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')"
  done
}
for _ in $(seq 100); do
  [ -n "$(other_orcas)" ] || break
  sleep 0.1
done
[ -z "$(other_orcas)" ] || fail "Orca will not start beside another of this user: $(other_orcas | paste -sd ';' -)"

export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# Speech goes to ALSA, and ALSA's default device is the null device: with
# no sound card, other outputs make Orca wait for speech that never ends.
speechd_conf=$XDG_CONFIG_HOME/speech-dispatcher
cp -r /etc/speech-dispatcher/. "$speechd_conf/"
sed -i 's/^#* *AudioOutputMethod .*/AudioOutputMethod "alsa"/' "$speechd_conf/speechd.conf"
grep -q '^AudioOutputMethod "alsa"' "$speechd_conf/speechd.conf" ||
  echo 'AudioOutputMethod "alsa"' >>"$speechd_conf/speechd.conf"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"

# Orca's debug log: what a failure shows of it is what Orca spoke (fail
# shows the last lines of the *.log files).
log=$work/orca-debug.txt
describe_failure() {
  echo "--- what Orca said last:"
  grep -a 'SPEECH OUTPUT:' "$log" 2>/dev/null | tail -25 || true
}

: >"$transcript"
step_mark=0  # the log's length when the step began
key_mark=0   # and when the last keys were pressed
step_time=
fail_context="${scenario:+scenario $scenario, }step \"Orca starts\""
# Starts a step: what is spoken from here on belongs to it.
step() {
  step_mark=$(wc -l <"$log")
  key_mark=$step_mark
  fail_context="${scenario:+scenario $scenario, }step \"$1\""
  printf '\n== %s\n' "$1" >>"$transcript"
}
# What Orca spoke since line N of its log: its utterances, and the pieces
# of text that say all reads, which it logs apart from them. An utterance
# of several lines (a list's description, say) goes on, indented, until
# the log's next line with a time stamp.
spoken_since() {
  tail -n "+$(($1 + 1))" "$log" | tr -d '\r' | awk '
    /SPEECH OUTPUT:|DEFAULT SAY ALL:/ { print; on = 1; next }
    /^[0-9][0-9]:[0-9][0-9]:/ || $0 == "" { on = 0; next }
    on { sub(/^ +/, ""); print }'
}
# Waits until Orca has said TEXT (a fixed string) since the last keys, and
# prints the time stamp of that utterance.
wait_for_speech() {
  local text=$1 end=$((SECONDS + deadline)) line
  while [ "$SECONDS" -lt "$end" ]; do
    line=$(spoken_since "$key_mark" | grep -F -- "$text" | head -1)
    if [ -n "$line" ]; then
      cut -d' ' -f1 <<<"$line"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
expect_speech() { wait_for_speech "$1" >/dev/null || fail "$2 (Orca did not say \"$1\" within $deadline s)"; }
# Waits for Orca to pause: its log has not grown between two looks at it.
quiet() {
  local before=-1 now
  for _ in $(seq 40); do
    now=$(wc -l <"$log")
    [ "$now" -eq "$before" ] && return 0
    before=$now
    sleep 0.4
  done
}
# Waits for speech to pause, then copies the step's utterances.
settle() {
  quiet
  spoken_since "$step_mark" |
    sed -E "s/^[0-9:.]* - SPEECH OUTPUT: //; s/ *\{'established': [A-Za-z]*\}$//
            s/^[0-9:.]* - DEFAULT SAY ALL: \[[^]]*\] (.*) \([0-9]+-[0-9]+, current: [0-9]+\)$/(say all) \1/" >>"$transcript"
}
# xdotool holds each key for half of key_delay (ms), and waits that long
# again before the next.
key_delay=150
key() {
  key_mark=$(wc -l <"$log")
  step_time=$(date +%H:%M:%S.%N)
  xdotool key --delay "$key_delay" "$@"
}
milliseconds_between() {  # HH:MM:SS.frac HH:MM:SS.frac
  awk -v a="$1" -v b="$2" 'function s(t, p) { split(t, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
    BEGIN { printf "%d", (s(b) - s(a)) * 1000 }'
}
# Waits for Orca's first utterance after the last keys, other than its
# echo of a key's name, and sets first_ms to the time from the keys to it.
key_echo="space|tab|left shift|shift|return|escape"
first_speech() {
  local end=$((SECONDS + deadline)) line
  while [ "$SECONDS" -lt "$end" ]; do
    line=$(spoken_since "$key_mark" | { grep -a -v -E "SPEECH OUTPUT: '($key_echo) *'" || true; } | head -1)
    if [ -n "$line" ]; then
      first_ms=$(milliseconds_between "$step_time" "$(cut -d' ' -f1 <<<"$line")")
      return 0
    fi
    sleep 0.1
  done
  fail "Orca said nothing after the key"
}
# Whether Orca has said anything since the last keys but its echo of them.
said_since_keys() {
  spoken_since "$key_mark" | grep -a -v -q -E "SPEECH OUTPUT: '($key_echo|left control|left alt) *'"
}
# Presses KEY (Tab, shift+Tab, Down...) one press at a time until Orca
# names NAME (a fixed string) for where the focus went. After each press it
# waits for Orca to speak and then to pause, so that no press cuts the last
# one's speech. Fails after reach_limit presses, more than the largest
# window's Tab stops, naming what it heard on the way.
reach_limit=80
reach() {  # KEY NAME WHY
  local press mark=$(wc -l <"$log") before now
  for ((press = 0; press < reach_limit; press++)); do
    key "$1"
    wait_until "Orca speaks after $1 ($3)" said_since_keys
    before=-1
    while ! spoken_since "$key_mark" | grep -a -q -F -- "$2"; do
      now=$(wc -l <"$log")
      [ "$now" -ne "$before" ] || continue 2
      before=$now
      sleep 0.3
    done
    return 0
  done
  fail "$3 (Orca did not say \"$2\" in $reach_limit presses of $1; it said: $(utterances_since "$mark" | tail -n 12 | tr '\n' '|'))"
}
# Whether Orca has taken the control named NAME as where the focus is,
# since the last keys: its log says so as it does, whether or not it then
# speaks (after a click it often does not).
focus_taken() {  # NAME
  tail -n "+$((key_mark + 1))" "$log" | tr -d '\r' | grep -a -F "locusOfFocus: [" | grep -a -q -F -- "| $1]"
}
# Clicks a control of a window, one that has not the focus, in the middle
# that the windows' points give it (load_window_points), and waits until
# Orca has the focus there.
click_to() {  # WINDOW_ID FORM_CONTROL NAME WHY
  key_mark=$(wc -l <"$log")
  step_time=$(date +%H:%M:%S.%N)
  click_control "$1" "$2"
  wait_until "$4 (Orca's focus did not move to \"$3\")" focus_taken "$3"
  quiet
}
# Ends the scenario as skipped (CTest reads the code as SKIP_RETURN_CODE),
# saying why: for what the program does not offer yet.
skip_code=77
skip() {  # WHY
  echo "SKIPPED: ${scenario:-the scenario}: $*"
  exit "$skip_code"
}

# The utterances Orca spoke since line N of its log, one a line, as words.
utterances_since() {
  spoken_since "$1" | grep -a 'SPEECH OUTPUT:' |
    sed -E "s/^[0-9:.]* - SPEECH OUTPUT: '(.*)' *\{'established.*$/\1/"
}
# How many words Orca spoke since line N of its log.
words_since() { utterances_since "$1" | wc -w; }
# The median of the whole numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%d", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# From the Temperature Current Value box on day DAY: types 12abc over its
# value, goes back to Apply and presses it, and checks that Orca says what
# the box became and then the day's weather.
apply_12abc() {  # DAY
  key ctrl+a 1 2 a b c
  quiet
  reach shift+Tab "Apply" "Shift+Tab did not reach Apply"
  key space
  expect_speech "Temperature Current Value 12abc is now 12." "the correction of 12abc was not heard after Apply"
  expect_speech "Day $1. Temperature " "the weather was not heard after the correction"
  settle
}
# Presses Space on "Edit Values..." and waits for Orca to announce the
# window; sets opening_ms to the time from the key to the announcement.
open_edit_values() {
  key space
  local pressed=$step_time announced
  announced=$(wait_for_speech "Edit Values dialog") || fail "the Edit Values window was not announced"
  opening_ms=$(milliseconds_between "$pressed" "$announced")
}

# After OK pressed from the High Mountains row: opens Edit Values again,
# checks that the focus is back in the box it was in, and sets
# second_opening_ms.
reopen_edit_values_after_ok() {
  step "Space on Edit Values... (shown again after OK)"
  open_edit_values
  second_opening_ms=$opening_ms
  expect_speech "High Mountains, row 1 of 22, Wind" "shown again after OK, the focus was not in the box it was in"
  settle
  echo "(announced ${second_opening_ms} ms after the key)" >>"$transcript"
}

speech-dispatcher -s -t 0 -C "$speechd_conf" >"$work/speech-dispatcher.log" 2>&1 &
session_pids+=($!)
: >"$log"
# Orca writes its debug log through a buffer of several kilobytes, unless
# the log is a terminal: script(1) gives it one and copies each line to the
# log file as it comes. Braille is off: there is no display for it.
script -qfec "orca --disable braille,braille-monitor --debug-file=/dev/tty" "$log" >"$work/orca.log" 2>&1 </dev/null &
session_pids+=($!)
step "Orca starts"
expect_speech "Screen reader on" "Orca did not start"
settle

# Starts skyloom and waits until Orca has spoken its window and the focus.
start_skyloom() {  # PATH_TO_SKYLOOM
  step "start"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$work/skyloom.log" 2>&1 &
  skyloom_pid=$!
  session_pids+=("$skyloom_pid")
  expect_speech "Skyloom" "the main window was not announced"
  expect_speech "Winter (1)" "the focus did not start in the season group"
  settle
}

