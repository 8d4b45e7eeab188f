#!/usr/bin/env bash
# A blind user's session with the Orca screen reader, driven by keys only:
# starts speech-dispatcher, Orca and skyloom on the display and bus it is
# given (run it as: with-xvfb with-a11y-bus orca_session_test.sh ...), then
# presses through both windows and reads what Orca speaks from its debug
# log. It checks that the weather is spoken after Next Day, Apply and a
# terrain choice, that Edit Values is announced with its first box, and
# that after Cancel the window shown again has the focus in the box where
# it was, so that typed digits reach it, and that in the help viewer a
# heading and a link are heard as such, following the link and going Back
# (Alt+Left, Backspace) naming the topic. It writes every utterance, step by
# step, to the transcript file, with the time from the "Edit Values..." key
# to Orca's announcement. Every process it starts is stopped by its id.
#
# Usage: orca_session_test.sh PATH_TO_SKYLOOM TRANSCRIPT_FILE
set -euo pipefail
skyloom=$1
transcript=$2
. "$(dirname "$0")/orca_session.bash"

start_skyloom "$skyloom"
step "Tab round"
names=("Terrain Type" "Edit Values..." "Restart" "Help" "Apply" "Next Day"
  "Temperature Current Value" "Precipitation Current Value" "Wind Current Value"
  "Temperature Change In" "Precipitation Change In" "Wind Change In" "Month/Season")
for name in "${names[@]}"; do
  key Tab
  expect_speech "$name" "Tab did not reach \"$name\""
done
settle

step "Tab to Next Day"
key Tab Tab Tab Tab Tab Tab
expect_speech "Next Day" "Tab did not reach Next Day"
settle

for day in 1 2 3; do
  step "Next Day (Space), day $day"
  key space
  expect_speech "Day $day. Temperature " "the new day $day was not spoken after Next Day"
  settle
  line=$(grep -F "Day $day. Temperature " "$transcript" | tail -1)
  for quantity in Precipitation Wind; do
    grep -q -F "$quantity " <<<"$line" || fail "after Next Day, $quantity was not spoken: $line"
  done
  if grep -q -e '---' -e 'dash' <<<"$line"; then fail "dashes were spoken after Next Day: $line"; fi
done

step "where am I on Next Day (KP_Enter)"
key KP_Enter
expect_speech "Day 3." "where am I on Next Day did not tell the weather"
settle

step "type -10 into Temperature Current Value, walk it by words: Home, Ctrl+Right x2, Ctrl+Left x2, End"
key Tab
expect_speech "Temperature Current Value" "Tab did not reach the Current Value box"
key ctrl+a minus 1 0
sleep 0.5
# Orca speaks the text each key passes over; at the end it asks for the
# word there, which Qt's own line edit never answered.
key Home ctrl+Right ctrl+Right
expect_speech "10" "Ctrl+Right to the end was not spoken"
key ctrl+Left ctrl+Left End
settle

step "Shift+Tab and Tab back into the box"
key shift+Tab
expect_speech "Next Day" "Shift+Tab did not reach Next Day"
key Tab
# The value once, and whole: Qt 6.4 made Orca say "-10", "selected", then
# "-1 selected".
expect_speech "'-10 selected." "Tab to the box did not read its value, -10, whole"
if spoken_since "$key_mark" | grep -q -F "SPEECH OUTPUT: 'selected'"; then
  fail "Tab to the box read its value twice"
fi
settle

step "Shift+Tab twice to Apply, Space"
key shift+Tab shift+Tab
expect_speech "Apply" "Shift+Tab did not reach Apply"
key space
expect_speech "Day 3. Temperature " "the weather was not spoken after Apply"
settle

step "Space on Apply again, nothing changes"
key space
expect_speech "Day 3. Temperature " "a second Apply that changes nothing was not spoken"
settle

step "Shift+Tab to the terrain group, Down to Mountains"
key shift+Tab shift+Tab shift+Tab shift+Tab
expect_speech "High Mountains" "Shift+Tab did not reach the terrain group"
key Down
expect_speech "Mountains" "Down did not select Mountains"
expect_speech "Day 3. Temperature " "the weather was not spoken after a terrain choice"
settle

step "Tab to Edit Values..., Space (first opening)"
key Tab
expect_speech "Edit Values..." "Tab did not reach Edit Values..."
open_edit_values
first_opening_ms=$opening_ms
expect_speech "High Mountains Temp." "the first box was not announced with its row and column"
settle
echo "(announced ${first_opening_ms} ms after the key)" >>"$transcript"

step "Tab to High Mountains Precip., type 7, Tab Tab to OK, Space"
key Tab
expect_speech "High Mountains Precip." "Tab did not reach the second box"
key ctrl+a 7 Tab Tab
expect_speech "OK" "Tab did not reach OK"
key space
expect_speech "Edit Values..." "the focus did not return to Edit Values... after OK"
settle

step "Space on Edit Values... (shown again after OK)"
open_edit_values
second_opening_ms=$opening_ms
expect_speech "High Mountains Wind" "shown again after OK, the focus was not in the box it was in"
settle
echo "(announced ${second_opening_ms} ms after the key)" >>"$transcript"

step "Shift+Tab to High Mountains Precip., Tab Tab Tab to Cancel, Space"
key shift+Tab
expect_speech "High Mountains Precip." "Shift+Tab did not reach the second box"
key Tab Tab Tab
expect_speech "Cancel" "Tab did not reach Cancel"
key space
expect_speech "Edit Values..." "the focus did not return to Edit Values... after Cancel"
settle

step "Space on Edit Values... (shown again after Cancel), type 42, where am I"
key space
expect_speech "High Mountains Wind" "shown again after Cancel, the focus was not in the box it was in"
sleep 1
key ctrl+a 4 2
sleep 1
key KP_Enter
expect_speech "42" "the typed digits did not reach the box that had the focus"
settle

step "OK, Tab Tab to Help, Space"
key Tab
expect_speech "OK" "Tab did not reach OK"
key space
expect_speech "Edit Values..." "the focus did not return to Edit Values... after OK"
key Tab Tab
expect_speech "Help" "Tab did not reach Help"
key space
expect_speech "Skyloom Help - The main window" "the help viewer did not open at the main window's topic"
# The viewer runs detached from skyloom: it is stopped by its own id.
help_window=$(windows_matching "^Skyloom Help" | head -1)
help_pid=$([ -z "$help_window" ] || xdotool getwindowpid "$help_window" 2>/dev/null || true)
if [ -n "$help_pid" ]; then session_pids+=("$help_pid"); fi
expect_speech "Help text" "the help viewer did not open with the focus in its text"
# Say all (KP_Add) reads the topic from the caret in the help text on.
key KP_Add
expect_speech "Skyloom keeps the weather" "say all in the help viewer did not read the topic"
settle
# ---- The help viewer read as a document: a heading, a link, Back ----
step "Ctrl+Home, h in the help viewer"
key ctrl+Home
sleep 1
key h
expect_speech "Month/Season heading" "h did not move to the next heading, heard as a heading"
settle
step "Tab onto the link, Return on it"
key Tab
expect_speech "The Edit Values window link" "Tab onto the link was not heard as a link"
key Return
expect_speech "The Edit Values window heading" "following the link did not announce the new topic"
settle
step "Alt+Left, back to the first topic"
key alt+Left
expect_speech "The main window heading" "Alt+Left did not go back to the topic before"
settle
step "Tab, Return, Backspace: back again"
key Tab Return
expect_speech "The Edit Values window heading" "following the link again did not announce the new topic"
key BackSpace
expect_speech "The main window heading" "Backspace did not go back to the topic before"
settle
# ---- end of the help viewer as a document ----

step "Esc in the help viewer"
key Escape
no_help_window() { [ -z "$(windows_matching "^Skyloom Help")" ]; }
wait_until "Esc closes the help viewer" no_help_window
settle

kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the session"
{
  echo
  echo "== figures"
  echo "first opening of Edit Values announced ${first_opening_ms} ms after the key"
  echo "Edit Values shown again announced ${second_opening_ms} ms after the key"
} >>"$transcript"
echo "ok: Orca spoke the weather, the Edit Values window and its boxes as expected"
echo "ok: Edit Values announced ${first_opening_ms} ms after the key (${second_opening_ms} ms when shown again)"
echo "transcript: $transcript"
