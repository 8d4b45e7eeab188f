# Steps of the Orca session for what a listener meets beside the two
# windows' own controls: the keys out of and across the Edit Values grid, a
# closed log window, the file dialogs one after another, a refusal, the
# menu. Sourced by orca_session_test.sh after orca_session.bash; each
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
