#!/usr/bin/env bash
# A blind user's session with the Orca screen reader, driven by keys only:
# starts speech-dispatcher, Orca and skyloom on the display and bus it is
# given (run it as: with-xvfb with-a11y-bus orca_session_test.sh ...), then
# presses through both windows and reads what Orca speaks from its debug
# log. It checks that the weather is spoken after Next Day, Apply and a
# terrain choice, that Edit Values is announced with its first box, and
# that after Cancel the window shown again has the focus in the box where
# it was, so that typed digits reach it; that in the help viewer a heading
# and a link are heard as such, following the link and going Back
# (Alt+Left, Backspace) naming the topic; that copying the weather,
# advancing, undoing and choosing a climate from the main window's keys are
# each spoken, as is the menu that Shift+F10 opens; and what a listener
# hears of corrections, the grid by arrows and OK against Cancel, and that
# flat review reads each value of both windows with its caption; and, in
# by_ear.bash's steps, that nothing of a closed log is heard, that the file
# dialogs and Advance Days say their names first and each is announced
# however the one before it closed, that a refusal is said once, that the
# menu's items say their keys and the disabled ones are heard, that F6,
# Ctrl+Home, Ctrl+End and Page Up move through Edit Values, and that a Tab
# round stays within 100 words. It writes
# every utterance, step by
# step, to the transcript file, with the time from the "Edit Values..." key
# to Orca's announcement. Every process it starts is stopped by its id.
#
# Usage: orca_session_test.sh PATH_TO_SKYLOOM TRANSCRIPT_FILE
set -euo pipefail
skyloom=$1
transcript=$2
. "$(dirname "$0")/orca_session.bash"
. "$(dirname "$0")/orca_help_viewer.bash"
. "$(dirname "$0")/flat_review.bash"
. "$(dirname "$0")/by_ear.bash"

start_skyloom "$skyloom"
# ---- Flat review of the main window's read-outs (flat_review.bash)
flat_review_main_window
# ---- end of flat review of the main window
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

# Next Day speaks the day and what changed: "Day 1. Wind Breeze, 14." or
# "Day 2, no change."
for day in 1 2 3; do
  step "Next Day (Space), day $day"
  key space
  expect_speech "Day $day" "the new day $day was not spoken after Next Day"
  settle
  line=$(grep -E "^'?Day $day[.,]" "$transcript" | tail -1)
  if grep -q -e '---' -e 'dash' <<<"$line"; then fail "dashes were spoken after Next Day: $line"; fi
done

step "where am I on Next Day (KP_Enter): the button, the weather left to Ctrl+W"
key KP_Enter
expect_speech "Next Day" "where am I on Next Day did not name the button"
settle
if spoken_since "$key_mark" | grep -q -F "Temperature "; then fail "where am I on Next Day told the weather again"; fi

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
expect_speech "High Mountains, row 1 of 22, Temp." "the first box was not announced with its row and column"
settle
echo "(announced ${first_opening_ms} ms after the key)" >>"$transcript"
# ---- Flat review of Edit Values (flat_review.bash)
flat_review_edit_values
# ---- end of flat review of Edit Values

step "Tab to High Mountains Precip., type 7, Tab Tab to OK, Space"
key Tab
expect_speech "High Mountains, row 1 of 22, Precip." "Tab did not reach the second box"
key ctrl+a 7 Tab Tab
expect_speech "OK" "Tab did not reach OK"
key space
expect_speech "Edit Values..." "the focus did not return to Edit Values... after OK"
settle

reopen_edit_values_after_ok

step "Shift+Tab to High Mountains Precip., Tab Tab Tab to Cancel, Space"
key shift+Tab
expect_speech "High Mountains, row 1 of 22, Precip." "Shift+Tab did not reach the second box"
key Tab Tab Tab
expect_speech "Cancel" "Tab did not reach Cancel"
key space
expect_speech "Edit Values..." "the focus did not return to Edit Values... after Cancel"
settle

step "Space on Edit Values... (shown again after Cancel), type 42, where am I"
key space
expect_speech "High Mountains, row 1 of 22, Wind" "shown again after Cancel, the focus was not in the box it was in"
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
# ---- The help viewer read as a document (orca_help_viewer.bash) ----
help_viewer_as_document
# ---- end of the help viewer as a document ----

step "Esc in the help viewer"
key Escape
no_help_window() { [ -z "$(windows_matching "^Skyloom Help")" ]; }
wait_until "Esc closes the help viewer" no_help_window
settle

# --- The main window's menu and its keys: copy, advance, undo, a climate.
step "Ctrl+C outside a box copies today's weather"
main_window=$(window_named Skyloom)
xdotool windowactivate --sync "$main_window" 2>/dev/null || true
key ctrl+c
expect_speech "Copied: Day 3 (" "the copied line was not spoken"
settle

step "Ctrl+Shift+N advances 7 days"
key ctrl+shift+n
expect_speech "Advanced 7 days. Day 10." "the advanced day was not spoken"
settle

step "Ctrl+Z undoes the advance"
key ctrl+z
expect_speech "Undid Advance 7 Days. Day 3." "what Undo undid was not spoken"
settle
undo_after_closing_the_log

step "Ctrl+3 chooses the Arctic climate"
key ctrl+3
expect_speech "Climate Arctic chosen" "the climate chosen was not spoken"
expect_speech "next Apply or choice" "that the totals follow later was not spoken"
settle

step "Shift+F10 opens the menu, Esc closes it"
key shift+F10
expect_speech "Copy Today's Weather" "the menu's first item was not spoken"
key Escape
settle
menu_as_seen
file_dialogs_one_after_another
refusal_said_once
advance_days_named_first
# --- end of the menu's steps

# ---- What is heard: corrections, speech said once, the hear-again key, the
# grid by arrows, and OK against Cancel. From Help in the main window, the
# help viewer closed.
step "speech: at the start, the season, the terrain and the weather were heard"
start_speech=$(awk '/^== start$/ { on = 1; next } /^== / { on = 0 } on' "$transcript")
for heard in "Winter (1)" "High Mountains" "Day 0. Temperature "; do
  grep -q -F "$heard" <<<"$start_speech" || fail "at the start, \"$heard\" was not heard: $start_speech"
done
if grep -q -F "notification" <<<"$(spoken_since 0)"; then fail "an announcement began with \"notification\""; fi

step "speech: one Tab round of the main window"
round_mark=$(wc -l <"$log")
# One Tab at a time: keys that come faster than Orca speaks make it skip
# what it was about to say.
for name in "Apply" "Next Day" "Temperature Current Value" "Precipitation Current Value" "Wind Current Value" \
  "Temperature Change In" "Precipitation Change In" "Wind Change In" "Month/Season" "Terrain Type" \
  "Edit Values..." "Restart" "Help"; do
  key Tab
  expect_speech "$name" "Tab did not reach \"$name\""
  sleep 0.5
done
settle
tab_round_words=$(words_since "$round_mark")
if spoken_since "$round_mark" | grep -q -F "Text unselected"; then fail "Tab out of a box said \"Text unselected.\""; fi
if [ "$(spoken_since "$round_mark" | grep -c -F "Month/Season")" -ne 1 ]; then
  fail "the season group was not named once on the Tab round"
fi
echo "(one Tab round, Help to Help: $tab_round_words words)" >>"$transcript"
# The weather is said where it is news, not at every stop.
[ "$tab_round_words" -le 100 ] || fail "one Tab round spoke $tab_round_words words, more than 100"

step "speech: Alt+N in Temperature Current Value leaves it unchanged"
key Tab Tab Tab
expect_speech "Temperature Current Value" "Tab did not reach the Current Value box"
key ctrl+a 1 0 0
sleep 0.5
key alt+n alt+d alt+o
sleep 1
if spoken_since "$key_mark" | grep -q -F "Selection deleted"; then fail "Alt+N deleted the selection"; fi
key KP_Enter
expect_speech "100" "where am I did not read 100 after Alt+N"
if spoken_since "$key_mark" | grep -q -E "'(n|nd|100o|100n)'"; then fail "Alt+letter typed into the box"; fi
settle

step "speech: 12abc, then Apply, is heard as 12"
apply_12abc 3

step "speech: Down in the season group gives one weather sentence, after the option"
key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
expect_speech "Month/Season" "Shift+Tab did not reach the season group"
settle
step "speech: Down to Winter (2)"
key Down
expect_speech "Winter (2)" "Down did not reach Winter (2)"
expect_speech "2 of 12" "the option's place in its group was not heard"
settle
sentences=$(spoken_since "$step_mark" | grep -c -F "Day 3. Temperature " || true)
[ "$sentences" -eq 1 ] || fail "Down in the season group spoke the weather $sentences times"
first_line=$(spoken_since "$step_mark" | head -1)
grep -q -F "Winter (2)" <<<"$first_line" || fail "the option's name did not come first: $first_line"

step "speech: Ctrl+W tells the whole weather again"
key ctrl+w
expect_speech "Winter (2), Mountains. Day 3. Temperature " "Ctrl+W did not tell the weather again"
expect_speech "Current values 12, " "Ctrl+W did not tell what the boxes hold"
settle

step "speech: Edit Values, Down in the grid reaches the next row's box"
key Tab Tab
expect_speech "Edit Values..." "Tab did not reach Edit Values..."
open_edit_values
expect_speech "High Mountains, row 1 of 22, Wind" "the Edit Values window was not shown with its last box"
settle
step "speech: Down"
key Down
expect_speech "Mountains, row 2 of 22, Wind" "Down did not reach the Mountains row's Wind box"
settle
step "speech: Ctrl+W in the Edit Values window"
key ctrl+w
expect_speech "Winter (2), Mountains. Day 3. Temperature " "Ctrl+W in Edit Values did not tell the weather"
settle
edit_values_far_keys

# From Mountains Wind, OK is two Shift+Tabs back and Cancel one; the
# window shown again gives the focus back to that box.
ok_times=()
cancel_times=()
for round in 1 2 3; do
  for button in OK Cancel; do
    step "speech: round $round, $button"
    if [ "$button" = OK ]; then key shift+Tab shift+Tab; else key shift+Tab; fi
    expect_speech "$button" "Shift+Tab did not reach $button"
    sleep 1
    key space
    first_speech
    if [ "$button" = OK ]; then
      ok_times+=("$first_ms")
      expect_speech "Tables committed as typed. They reach the weather at the next Apply" \
        "what OK made of the cells was not heard"
    else
      cancel_times+=("$first_ms")
    fi
    expect_speech "Edit Values..." "the focus did not return to Edit Values... after $button"
    settle
    echo "($button: first speech $first_ms ms after the key)" >>"$transcript"
    open_edit_values
    expect_speech "Mountains, row 2 of 22, Wind" "shown again, the focus was not in the box it was in"
    sleep 1
  done
done
ok_median=$(printf '%s\n' "${ok_times[@]}" | median)
cancel_median=$(printf '%s\n' "${cancel_times[@]}" | median)
# ---- end of what is heard

kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the session"
{
  echo
  echo "== figures"
  echo "first opening of Edit Values announced ${first_opening_ms} ms after the key"
  echo "Edit Values shown again announced ${second_opening_ms} ms after the key"
  echo "one Tab round of the main window: $tab_round_words words"
  echo "key to first speech, median of 3: OK ${ok_median} ms, Cancel ${cancel_median} ms"
} >>"$transcript"
echo "ok: Orca spoke the weather, the Edit Values window and its boxes as expected"
echo "ok: Edit Values announced ${first_opening_ms} ms after the key (${second_opening_ms} ms when shown again)"
echo "ok: one Tab round of the main window spoke $tab_round_words words"
echo "ok: key to first speech, median of 3: OK ${ok_median} ms, Cancel ${cancel_median} ms"
echo "transcript: $transcript"
