# The help viewer read as a document with the Orca screen reader: the steps
# of the help_viewer scenario once the viewer shows the main window's topic
# with the focus in its text. Source it after orca_session.bash, whose
# helpers it uses, and run help_viewer_as_document.
#
# It checks that h moves to a heading heard as a heading, Tab to a link
# heard as a link, Return on it and Back (Alt+Left, Backspace) naming the
# topic; that the caret leaving a heading or a link is heard as the line it
# reaches, not as the whole text coming anew ("Help text read only text.");
# and that say all (KP_Add) after h, after a link's Return and after Back
# reads on from the heading through the topic, not the heading alone.

# Fails unless Orca's say all read TEXT (a fixed string) since the last
# keys, then stops it: any key stops say all, and Orca then moves the caret
# to where it stopped, which is let happen (Orca falls quiet) before the
# next keys.
says_all() {  # TEXT WHAT
  key KP_Add
  expect_speech "$1" "$2"
  key Control_L
  quiet
}

# Fails if Orca spoke the help text as a new object since the step began.
not_announced_anew() {  # WHAT
  settle
  if spoken_since "$step_mark" | grep -q -F "Help text read only text"; then
    fail "$1: Orca said \"Help text read only text.\" as if the focus came to the text anew"
  fi
}

help_viewer_as_document() {
  step "Ctrl+Home, h in the help viewer"
  key ctrl+Home
  quiet
  key h
  expect_speech "Month/Season heading" "h did not move to the next heading, heard as a heading"
  settle

  step "say all after h"
  says_all "Twelve season steps" "say all after h did not read on past the heading"
  settle

  step "Ctrl+Home, h, Down: the caret leaves the heading"
  key ctrl+Home
  quiet
  key h
  expect_speech "Month/Season heading" "h did not move to the next heading"
  key Down
  expect_speech "Twelve season steps" "Down from the heading did not read the next line"
  not_announced_anew "the caret leaving a heading"

  step "Tab onto the link, Down: the caret leaves the link"
  key Tab
  expect_speech "The Edit Values window link" "Tab onto the link was not heard as a link"
  key Down
  expect_speech "The buttons" "Down from the link did not read the next line"
  not_announced_anew "the caret leaving a link"

  step "Ctrl+Home, Tab onto the link, Return on it"
  key ctrl+Home
  quiet
  key Tab
  expect_speech "The Edit Values window link" "Tab onto the link was not heard as a link"
  key Return
  expect_speech "The Edit Values window heading" "following the link did not announce the new topic"
  settle

  step "say all after following the link"
  says_all "This window holds the modifiers" "say all after following a link did not read on past the heading"
  settle

  step "Alt+Left, back to the first topic"
  key alt+Left
  expect_speech "The main window heading" "Alt+Left did not go back to the topic before"
  settle

  step "say all after Alt+Left"
  says_all "Skyloom keeps the weather" "say all after Alt+Left did not read on past the heading"
  settle

  step "Tab, Return, Backspace: back again"
  key ctrl+Home
  quiet
  key Tab Return
  expect_speech "The Edit Values window heading" "following the link again did not announce the new topic"
  key BackSpace
  expect_speech "The main window heading" "Backspace did not go back to the topic before"
  settle

  step "say all after Backspace"
  says_all "Skyloom keeps the weather" "say all after Backspace did not read on past the heading"
  settle
}
