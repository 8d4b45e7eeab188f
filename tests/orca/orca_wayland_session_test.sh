#!/usr/bin/env bash
# One scenario of a blind user's session with Orca 43 under sway, a fresh
# skyloom a native Wayland client (run it as: with-sway-a11y-bus
# orca_wayland_session_test.sh ...): speech-dispatcher, Orca and skyloom
# start as orca_session.bash starts them on X11, the keys come from
# wayland_keys, and what Orca speaks is read from its debug log. A failure
# names the scenario and its step. The scenarios (sway_NAME below) check,
# between them, that
#   - the start is heard with the season, the terrain and the weather;
#   - Orca's own commands work while a skyloom window has the focus: where
#     am I (KP_Enter), and say all (KP_Add) in the help viewer. Orca 43
#     hears keys through AT-SPI's device event controller, which on Wayland
#     gets them from the program alone (Qt's AT-SPI bridge forwards each
#     key), and matches a command by the key's code in the standard keymap;
#   - Next Day speaks the change, Apply the correction ("12abc is now 12"),
#     Ctrl+W the whole weather in both windows;
#   - Edit Values opens with its title and the focused box, said once and
#     nothing else; focusing the disabled main window brings it back (sway
#     answers the activation with an urgency hint only, so skyloom maps the
#     window afresh) with its title and the focused box once again, not all
#     its controls;
#   - OK reports what it made of the cells, and the focus is back in the
#     main window; shown again, Edit Values is heard as at its first
#     opening, with the focus in the box it was in; the help viewer opens at
#     its topic and Esc closes it.
# What does not work on Wayland with these versions (Orca 43.1, sway 1.7,
# at-spi2-core 2.46, Qt 6.4, wtype 0.4):
#   - Orca without an X display: it runs xkbcomp on $DISPLAY at its start,
#     and without DISPLAY ends with "KeyError: 'DISPLAY'" in
#     orca._storeXmodmap; with-sway-a11y-bus gives it sway's Xwayland.
#   - Orca's commands from wtype's keys: wtype makes a keymap of its own for
#     every call, numbering the keys 9, 10, ... in the order named, so
#     Orca's log reads "PROCESS ATSPI_KEY_PRESSED_EVENT: 'Return' (9)" and
#     "CONSUME:  False (No handler)" for its KP_Enter, where the standard
#     code is 104 ("'Return' (104)", "CONSUME:  True (Script indication)").
#     The last step checks this still holds: the day it fails, wtype will
#     do. While wtype's is the seat's only keyboard, each call also takes
#     the keyboard focus away and gives it back, and Orca says the window
#     and the focus again ("Skyloom frame."); and when it is the first
#     keyboard Orca sees, Orca's own keymap stays wtype's, and none of its
#     commands is found even from a standard keyboard until Orca restarts.
# Seen here too, though not Wayland's own: Qt's AT-SPI bridge, the same
# code on X11, waits 100 ms for Orca's answer to each key; on a busy machine
# some answers come later (9 of 91 key events in one run of this test), and
# skyloom's output shows "QSpiApplication::keyEventError ... NoReply": the
# key then reaches the window as well, whatever Orca did with it.
# It writes every utterance, step by step, to the transcript file, with the
# times from the keys to Orca's announcements, which it prints too. Every
# process it starts is stopped by its id.
#
# Usage: orca_wayland_session_test.sh PATH_TO_SKYLOOM PATH_TO_WAYLAND_KEYS TRANSCRIPT_FILE SCENARIO
set -euo pipefail
skyloom=$1
wayland_keys=$2
transcript=$3
scenario=$4
export QT_QPA_PLATFORM=wayland
. "$(dirname "$0")/orca_session.bash"

# One keyboard of the standard keymap for the whole session: each line
# written to it is typed as xdotool would type it, and answered once sway
# has taken the keys. It starts after Orca, so that Orca takes its keymap.
coproc keyboard { exec "$wayland_keys" 150 2>>"$work/wayland-keys.log"; }
session_pids+=("$keyboard_PID")
read -r -t 20 answer <&"${keyboard[0]}" && [ "$answer" = ready ] || fail "wayland_keys did not start"
key() {
  key_mark=$(wc -l <"$log")
  step_time=$(date +%H:%M:%S.%N)
  echo "$*" >&"${keyboard[1]}"
  read -r -t 60 answer <&"${keyboard[0]}" || fail "wayland_keys did not answer for: $*"
  [ "$answer" = ok ] || fail "wayland_keys: $answer"
}

# What sway shows: each window, one JSON object a line.
views() { swaymsg -t get_tree | jq -c '.. | objects | select(has("app_id")) | {id, name, pid, focused}'; }
view_field() { views | jq -r --arg name "$1" "select(.name == \$name) | .$2"; }
has_view() { [ -n "$(view_field "$1" id)" ]; }
is_focused() { [ "$(view_field "$1" focused)" = true ]; }
describe_session() { echo "windows: $(views | tr '\n' ' ')"; }

# Fails unless what Orca said since line N of its log, key names aside,
# is the Edit Values window's title and the focused box with its value,
# each once: a window shown again must not be read control by control.
# Utterances matching ALSO (an extended regex) may come besides.
heard_title_and_box_alone() {  # MARK BOX [ALSO]
  local said others
  said=$(utterances_since "$1" | grep -v -x -E "($key_echo|left control|left shift) *" || true)
  [ "$(grep -c -F "Edit Values dialog" <<<"$said")" -eq 1 ] || fail "Edit Values' title was not said once: $said"
  [ "$(grep -c -F "$2" <<<"$said")" -eq 1 ] || fail "\"$2\" was not said once: $said"
  others=$(grep -v -E -e "^Edit Values dialog\.?$" -e "^$2 text\.$" -e '^-?[0-9]+\.$' ${3:+-e "$3"} <<<"$said" || true)
  [ -z "$others" ] || fail "besides the title and the box, Orca said: $others"
}

figures=()
figure() { figures+=("$*"); }

# The start, where am I, Next Day, Apply's correction and Ctrl+W in the
# main window.
sway_main_window() {
  local heard start_speech day
  start_speech=$(spoken_since "$step_mark")
  for heard in "Winter (1)" "High Mountains" "Day 0. Temperature "; do
    grep -q -F "$heard" <<<"$start_speech" || fail "at the start, \"$heard\" was not heard: $start_speech"
  done

  step "where am I on the season group (KP_Enter)"
  key KP_Enter
  # Where am I names the role after the option, as focus speech does not.
  expect_speech "Winter (1) radio button." "where am I (KP_Enter) was not Orca's where am I"
  settle

  step "Tab to Next Day"
  reach Tab "Next Day" "Tab did not reach Next Day"
  settle
  for day in 1 2; do
    step "Next Day (Space), day $day"
    key space
    expect_speech "Day $day" "the new day $day was not spoken after Next Day"
    settle
  done

  step "12abc into Temperature Current Value, Shift+Tab to Apply, Space"
  reach Tab "Temperature Current Value" "Tab did not reach the Current Value box"
  apply_12abc 2

  step "Ctrl+W in the main window"
  key ctrl+w
  expect_speech "Winter (1), High Mountains. Day 2. Temperature " "Ctrl+W did not tell the weather"
  expect_speech "Current values 12, " "Ctrl+W did not tell what the boxes hold"
  settle
}

# Edit Values: its opening, the disabled main window focused while it is
# open, Ctrl+W, OK's correction, shown again, Cancel.
sway_edit_values() {
  local opened_mark first_opening_ms round edit_id back remap_times=() remaps
  step "Tab to Edit Values..."
  reach Tab "Edit Values..." "Tab did not reach Edit Values..."
  settle
  step "Space on Edit Values..."
  opened_mark=$step_mark
  open_edit_values
  first_opening_ms=$opening_ms
  expect_speech "High Mountains, row 1 of 22, Temp." "the first box was not announced with its row and column"
  settle
  heard_title_and_box_alone "$opened_mark" "High Mountains, row 1 of 22, Temp."
  echo "(announced ${first_opening_ms} ms after the key)" >>"$transcript"
  figure "first opening of Edit Values announced ${first_opening_ms} ms after the key"

  for round in 1 2; do
    step "focus the disabled main window while Edit Values is open ($round)"
    wait_until "Edit Values has the focus" is_focused "Edit Values"
    edit_id=$(view_field "Edit Values" id)
    key_mark=$(wc -l <"$log")
    step_time=$(date +%H:%M:%S.%N)
    swaymsg '[title="^Skyloom$"] focus' >/dev/null
    back=$(wait_for_speech "Edit Values dialog") || fail "Edit Values did not come back after the main window was focused"
    remap_times+=("$(milliseconds_between "$step_time" "$back")")
    expect_speech "High Mountains, row 1 of 22, Temp." "Edit Values came back without the focus in its box"
    wait_until "Edit Values has the focus again" is_focused "Edit Values"
    settle
    # The main window, disabled, is heard for a moment before.
    heard_title_and_box_alone "$key_mark" "High Mountains, row 1 of 22, Temp." '^Skyloom frame'
    [ "$(view_field "Edit Values" id)" != "$edit_id" ] ||
      fail "Edit Values came back without being mapped afresh: the remap was not what this step checks"
    echo "(Edit Values mapped afresh and heard ${remap_times[-1]} ms after the focus moved)" >>"$transcript"
  done
  remaps=$(IFS=/; echo "${remap_times[*]}")
  figure "Edit Values mapped afresh and announced ${remaps} ms after the main window was focused"

  step "Ctrl+W in Edit Values"
  key ctrl+w
  expect_speech "Winter (1), High Mountains. Day 0. Temperature " "Ctrl+W in Edit Values did not tell the weather"
  settle

  step "Tab to Precip., type 7x, Tab to OK, Space"
  reach Tab "High Mountains, row 1 of 22, Precip." "Tab did not reach the second box"
  key ctrl+a 7 x
  reach Tab "OK" "Tab did not reach OK"
  key space
  expect_speech "Tables committed, 1 cell changed from what was typed: " "OK did not say that a cell was corrected"
  expect_speech "7x is now 7. They reach the weather at the next Apply" "OK did not say what the cell became"
  expect_speech "Edit Values..." "the focus did not return to Edit Values... after OK"
  edit_gone() { ! has_view "Edit Values"; }
  wait_until "Edit Values is gone after OK" edit_gone
  wait_until "the main window has the focus after OK" is_focused Skyloom
  settle

  # Shown again, the window is mapped afresh, as by the remap above.
  reopen_edit_values_after_ok
  heard_title_and_box_alone "$step_mark" "High Mountains, row 1 of 22, Wind"
  figure "Edit Values shown again announced ${second_opening_ms} ms after the key"

  step "Tab to Cancel, Space"
  reach Tab "Cancel" "Tab did not reach Cancel"
  key space
  expect_speech "Edit Values..." "the focus did not return to Edit Values... after Cancel"
  wait_until "Edit Values is gone after Cancel" edit_gone
  wait_until "the main window has the focus after Cancel" is_focused Skyloom
  settle
}

# The help viewer with say all, and what wtype's keys are to Orca.
sway_help_viewer() {
  local help_title help_pid wtype_key wtype_consume
  step "Tab to Help, Space"
  reach Tab "Help push button" "Tab did not reach Help"
  key space
  help_title="Skyloom Help - The main window"
  expect_speech "$help_title" "the help viewer did not open at the main window's topic"
  # The viewer runs detached from skyloom: it is stopped by its own id.
  wait_until "the help viewer maps" has_view "$help_title"
  help_pid=$(view_field "$help_title" pid)
  session_pids+=("$help_pid")
  [ "$help_pid" != "$skyloom_pid" ] || fail "the help viewer runs inside skyloom"
  expect_speech "Help text" "the help viewer did not open with the focus in its text"
  settle

  step "say all in the help viewer (KP_Add)"
  key KP_Add
  expect_speech "Skyloom keeps the weather" "say all (KP_Add) in the help viewer did not read the topic"
  settle

  step "Esc in the help viewer"
  key Escape
  help_gone() { ! has_view "$help_title"; }
  wait_until "Esc closes the help viewer" help_gone
  expect_speech "Help push button" "the focus was not heard back on Help"
  settle

  step "wtype's KP_Enter is not Orca's where am I"
  wtype -k KP_Enter
  wtype_press() { tail -n "+$((step_mark + 1))" "$log" | tr -d '\r' | grep -a -A8 "PROCESS ATSPI_KEY_PRESSED_EVENT: 'Return'" || true; }
  wtype_handled() { wtype_press | grep -a -q "CONSUME:"; }
  wait_until "Orca takes wtype's KP_Enter" wtype_handled
  settle
  wtype_key=$(wtype_press | grep -a -o "'Return' ([0-9]*)" | head -1)
  wtype_consume=$(wtype_press | grep -a -o "CONSUME: .*" | head -1 | tr -s ' ')
  echo "(Orca's log: $wtype_key, $wtype_consume)" >>"$transcript"
  if [ "$wtype_key" = "'Return' (104)" ] || [ "$wtype_consume" != "CONSUME: False (No handler)" ]; then
    fail "wtype's KP_Enter reached Orca as $wtype_key, $wtype_consume: wtype now does for Orca's commands"
  fi
  figure "wtype's KP_Enter reached Orca as $wtype_key, $wtype_consume"
}

declare -F "sway_$scenario" >/dev/null || fail "there is no scenario named $scenario"
start_skyloom "$skyloom"
"sway_$scenario"

step "the end of the scenario"
kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the scenario"
if [ ${#figures[@]} -gt 0 ]; then
  { echo; echo "== figures"; printf '%s\n' "${figures[@]}"; } >>"$transcript"
  printf 'ok: %s\n' "${figures[@]}"
fi
echo "ok: under sway, scenario $scenario: Orca spoke what each step expects"
echo "transcript: $transcript"
