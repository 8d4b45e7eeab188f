# Steps of the Orca session for what a listener meets beside the two
# windows' own controls: the keys out of and across the Edit Values grid, a
# closed log window, the file dialogs one after another, a refusal, the
# menu. Sourced by orca_scenario.sh after orca_session.bash; each
# function starts where its comment says and leaves the focus as it found
# it.

# In Edit Values, from the Mountains row's Wind box: F6 to OK and back,
# Ctrl+Home and Ctrl+End to the first and last cells, Page Up to the top
# of the column and Down back to where it began.
edit_values_far_keys() {
  step "speech: F6 from the grid to OK"
  key F6
  expect_speech "OK" "F6 did not take the focus to OK"
  settle
  step "speech: F6 back to the cell"
  key F6
  expect_speech "Mountains, row 2 of 22, Wind" "F6 on OK did not come back to the cell it left"
  settle
  step "speech: Ctrl+Home to the first cell"
  key ctrl+Home
  expect_speech "High Mountains, row 1 of 22, Temp." "Ctrl+Home did not reach the first cell"
  settle
  step "speech: Ctrl+End to the last cell"
  key ctrl+End
  expect_speech "Fall (3), row 22 of 22, Wind" "Ctrl+End did not reach the last cell"
  settle
  step "speech: Page Up to the top of the column"
  key Prior
  expect_speech "High Mountains, row 1 of 22, Wind" "Page Up did not reach the top of the column"
  settle
  step "speech: Down, back to the Mountains row"
  key Down
  expect_speech "Mountains, row 2 of 22, Wind" "Down did not reach the Mountains row's Wind box"
  settle
}

# From the main window: advances a week, opens the log, moves down a row,
# closes the log and undoes the advance. Undo takes the log's current row
# away; nothing of the closed log is heard, and what Undo did is.
undo_after_closing_the_log() {
  step "speech: Ctrl+Shift+N, then Ctrl+L opens the log"
  key ctrl+shift+n
  expect_speech "Advanced 7 days." "the advance was not spoken"
  key ctrl+l
  expect_speech "Weather log, newest day first" "the log's table was not spoken"
  settle
  step "speech: Down in the log, Escape"
  key Down
  first_speech
  key Escape
  expect_speech "Skyloom" "the main window was not spoken after the log closed"
  settle
  step "speech: Ctrl+Z after the log closed"
  key ctrl+z
  expect_speech "Undid Advance 7 Days." "what Undo undid was not spoken"
  settle
  if spoken_since "$key_mark" | grep -q -i -e "weather log" -e "table"; then
    fail "Undo read out the closed log: $(utterances_since "$key_mark" | tr '\n' ' ')"
  fi
}

# Types PATH into the file name box of a file dialog that has the focus
# there, and presses Return, let go at once: Orca takes the window that is
# active when a key is let go as the one it has already presented, so a
# Return still held when a message box opens over the dialog leaves the
# box unread.
type_path_and_return() {  # PATH
  key ctrl+a
  xdotool type --delay 40 "$1"
  quiet
  key_delay=2 key Return
}

# From the main window: saves the campaign to a file of the session's
# folder (the Save dialog says its name first and the file it suggests
# once), opens that file, and presses Ctrl+O once more: what each did is
# the first thing heard as it closes, and the window is not read again;
# each dialog is heard as it opens, however the one before it closed, and
# the second Open's is left with Escape.
file_dialogs_one_after_another() {
  local path=$work/orca-campaign.skyloom
  step "speech: Ctrl+Shift+S opens the Save dialog"
  key ctrl+shift+s
  expect_speech "Save Campaign As" "the Save dialog was not announced"
  settle
  local first named
  first=$(first_words_since_keys)
  grep -q -F "Save Campaign As" <<<"$first" || fail "the Save dialog did not speak its name first: \"$first\""
  named=$(utterances_since "$key_mark" | grep -c -F "campaign.skyloom" || true)
  [ "$named" -eq 1 ] || fail "the Save dialog said the suggested file $named times"
  step "speech: a path and Return saves"
  type_path_and_return "$path"
  expect_speech "Saved the campaign to orca-campaign.skyloom." "the save was not spoken"
  settle
  heard_first_after_the_dialog "Saved the campaign to orca-campaign.skyloom." "after the Save dialog"
  step "speech: Ctrl+O opens the Open dialog"
  key ctrl+o
  expect_speech "Open Campaign" "the Open dialog was not announced"
  settle
  step "speech: a path and Return opens"
  type_path_and_return "$path"
  expect_speech "Opened orca-campaign.skyloom." "the opening was not spoken"
  settle
  heard_first_after_the_dialog "Opened orca-campaign.skyloom." "after the Open dialog"
  step "speech: a second Ctrl+O after an Open"
  key ctrl+o
  expect_speech "Open Campaign" "the second Open dialog opened in silence"
  settle
  step "speech: Escape leaves the second Open dialog"
  key Escape
  wait_until "Escape closes the Open dialog" no_open_dialog
  settle
}
no_open_dialog() { [ -z "$(windows_matching "^Open Campaign")" ]; }

# From the main window: opens a file that is no campaign. The reason is
# said once, by its message box, which Return closes; the focus comes
# back without the window read out again.
refusal_said_once() {
  local broken=$work/orca-broken.skyloom
  printf 'Day 12: rain\n' >"$broken"
  step "speech: Ctrl+O, a file that is no campaign"
  key ctrl+o
  expect_speech "Open Campaign" "the Open dialog was not announced"
  settle
  type_path_and_return "$broken"
  expect_speech "orca-broken.skyloom was not opened" "the refusal was not spoken"
  settle
  local told
  told=$(spoken_since "$key_mark" | grep -c -F "orca-broken.skyloom was not opened" || true)
  [ "$told" -eq 1 ] || fail "the refusal was said $told times"
  step "speech: Return closes the message"
  key Return
  wait_until "Return closes the message" no_open_dialog
  first_speech
  settle
  heard_first_after_the_dialog "" "after the refusal's box"
}

# The first thing Orca said since the last keys, other than its echo of
# the keys themselves.
first_words_since_keys() {
  utterances_since "$key_mark" | grep -v -E "^(left control|left shift|left alt|$key_echo) *$" | head -1
}

# After a dialog closed: the first thing Orca said since the last keys
# begins with TEXT (any, if it is empty), and the window the focus came
# back to was not read out again.
heard_first_after_the_dialog() {  # TEXT WHY
  local first
  first=$(first_words_since_keys)
  [[ "$first" == "$1"* ]] || fail "$2: Orca first said \"$first\""
  if spoken_since "$key_mark" | grep -q -F "Skyloom frame"; then
    fail "$2: the window was read again: $(utterances_since "$key_mark" | tr '\n' ' ')"
  fi
}

# From the main window: Ctrl+Shift+D opens Advance Days, which names
# itself before the days it suggests; 3 and Return advance three days,
# which is the first thing heard as the dialog closes, and Ctrl+Z takes
# them back.
advance_days_named_first() {
  step "speech: Ctrl+Shift+D opens Advance Days"
  key ctrl+shift+d
  expect_speech "Advance Days" "the Advance Days dialog was not announced"
  settle
  local first
  first=$(first_words_since_keys)
  grep -q -F "Advance Days" <<<"$first" || fail "Advance Days did not speak its name first: \"$first\""
  step "speech: 3 and Return advance three days"
  key ctrl+a 3
  quiet
  key Return
  expect_speech "Advanced 3 days." "the advance of three days was not spoken"
  settle
  heard_first_after_the_dialog "Advanced 3 days." "after Advance Days"
  step "speech: Ctrl+Z takes the three days back"
  key ctrl+z
  expect_speech "Undid Advance 3 Days." "what Undo undid was not spoken"
  settle
}

# Presses KEY, one press at a time, until Orca says TEXT; fails after
# twelve presses.
press_until_said() {  # KEY TEXT WHY
  local _
  for _ in $(seq 12); do
    key "$1"
    if wait_for_speech_briefly "$2"; then return 0; fi
  done
  fail "$3 (Orca did not say \"$2\")"
}
wait_for_speech_briefly() {
  local end=$((SECONDS + 3))
  while [ "$SECONDS" -lt "$end" ]; do
    spoken_since "$key_mark" | grep -q -F -- "$1" && return 0
    sleep 0.2
  done
  return 1
}

# From the main window, after a new step (Redo has nothing to redo): the
# menu's items say their keys, the window's name is not spoken inside the
# menu, the arrows reach the disabled Redo, which is
# heard as grayed, and Escape from the Climate submenu says where the focus
# went back to. Escape closes the menu.
menu_as_seen() {
  step "speech: Shift+F10, the first item with its key"
  key shift+F10
  expect_speech "Copy Today's Weather Ctrl+C" "the menu's first item did not say its key"
  settle
  if spoken_since "$key_mark" | grep -q -F "Skyloom frame"; then fail "the window's name was spoken inside the menu"; fi
  step "speech: Down to the disabled Redo"
  press_until_said Down "Redo" "Down did not reach Redo"
  expect_speech "grayed" "the disabled Redo was not heard as grayed"
  settle
  step "speech: on to Climate, Right into it, Escape back"
  press_until_said Down "Climate" "Down did not reach Climate"
  key Right
  expect_speech "Ctrl+0" "the Climate submenu's items were not spoken"
  key Escape
  expect_speech "Climate" "leaving the Climate submenu was not spoken"
  settle
  step "speech: Escape closes the menu"
  key Escape
  settle
}
