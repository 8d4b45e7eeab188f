# The scenarios of a blind user's session with the Orca screen reader on
# X11, one function scenario_NAME each, which orca_scenario.sh runs on a
# fresh skyloom that has just been heard starting (the focus in the season
# group, Winter (1)). Each reaches a control by the name Orca speaks for
# it, or by a click at the middle the windows' points give it, and waits
# for what Orca says, not for time. Sourced after orca_session.bash,
# flat_review.bash, orca_help_viewer.bash and by_ear.bash; main_window is
# the main window's X id, and `figure` keeps a figure for the end.

# The main window's Tab stops, from the season group round to it again.
main_tab_stops=("Terrain Type" "Edit Values..." "Restart" "Help" "Apply" "Next Day"
  "Temperature Current Value" "Precipitation Current Value" "Wind Current Value"
  "Temperature Change In" "Precipitation Change In" "Wind Change In" "Month/Season")

# The keys that type the whole number N: digits, and minus for its sign.
number_keys() {  # N
  local i c keys=()
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    if [ "$c" = - ]; then keys+=(minus); else keys+=("$c"); fi
  done
  echo "${keys[@]}"
}
# Clicks a box of the main window and types N over its text.
type_into() {  # FORM_CONTROL NAME N
  click_to "$main_window" "$1" "$2" "a click did not put the focus in $2"
  # shellcheck disable=SC2046
  key ctrl+a $(number_keys "$3")
  quiet
}
# Sets today's Current Values to TEMP PRECIP WIND and every Change In to
# 6, so that the next days change nothing, presses Apply and waits for the
# weather those make, SPOKEN.
make_the_day() {  # TEMP PRECIP WIND SPOKEN
  type_into Form1_Temp_SV "Temperature Current Value" "$1"
  type_into Form1_Precip_SV "Precipitation Current Value" "$2"
  type_into Form1_Wind_SV "Wind Current Value" "$3"
  type_into Form1_Temp_CV "Temperature Change In" 6
  type_into Form1_Precip_CV "Precipitation Change In" 6
  type_into Form1_Wind_CV "Wind Change In" 6
  click_to "$main_window" Form1_Temp_SV "Temperature Current Value" "a click did not reach the Current Value box"
  reach shift+Tab "Apply" "Shift+Tab did not reach Apply"
  key space
  expect_speech "$4" "Apply did not make the day's weather"
  settle
}

# Skips the scenario unless the main window's context menu holds an item
# named NAME (a fixed string): Down goes through the open menu, each item
# heard, until Orca says NAME or the first item comes round again.
needs_menu_item() {  # NAME
  local press found= first="Copy Today's Weather" heard
  step "the context menu offers \"$1\""
  key shift+F10
  expect_speech "$first" "Shift+F10 did not open the context menu"
  quiet
  for ((press = 0; press < reach_limit; press++)); do
    # An item is said in one utterance, its key with it.
    key Down
    wait_until "Orca speaks the menu's next item" said_since_keys
    if spoken_since "$key_mark" | grep -a -q -F -- "$1"; then found=yes; break; fi
    if spoken_since "$key_mark" | grep -a -q -F -- "$first"; then break; fi
  done
  key Escape
  settle
  heard=$(utterances_since "$step_mark" | grep -v -x -E "($key_echo|down) *" | tr '\n' '|')
  [ -n "$found" ] || skip "skyloom does not offer \"$1\" yet: its context menu said $heard"
}

scenario_start_and_flat_review() {
  local heard start_speech
  start_speech=$(spoken_since "$step_mark")
  step "at the start, the season, the terrain and the weather were heard"
  for heard in "Winter (1)" "High Mountains" "Day 0. Temperature "; do
    grep -q -F "$heard" <<<"$start_speech" || fail "at the start, \"$heard\" was not heard: $start_speech"
  done
  flat_review_main_window
}

scenario_tab_round() {
  local name round_mark tab_round_words
  step "one Tab round of the main window, from the season group back to it"
  round_mark=$(wc -l <"$log")
  # One Tab at a time, each once Orca has paused: keys that come faster than
  # Orca speaks make it skip what it was about to say.
  for name in "${main_tab_stops[@]}"; do
    key Tab
    expect_speech "$name" "Tab did not reach \"$name\""
    quiet
  done
  settle
  tab_round_words=$(words_since "$round_mark")
  if spoken_since "$round_mark" | grep -q -F "Text unselected"; then fail "Tab out of a box said \"Text unselected.\""; fi
  if [ "$(spoken_since "$round_mark" | grep -c -F "Month/Season")" -ne 1 ]; then
    fail "the season group was not named once on the Tab round"
  fi
  echo "(one Tab round: $tab_round_words words)" >>"$transcript"
  figure "one Tab round of the main window: $tab_round_words words"
  # The weather is said where it is news, not at every stop.
  [ "$tab_round_words" -le 100 ] || fail "one Tab round spoke $tab_round_words words, more than 100"
}

scenario_next_day() {
  local day line
  step "Tab to Next Day"
  reach Tab "Next Day" "Tab did not reach Next Day"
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
}

scenario_typing_in_boxes() {
  local alt_mark
  step "type -10 into Temperature Current Value, walk it by words: Home, Ctrl+Right x2, Ctrl+Left x2, End"
  type_into Form1_Temp_SV "Temperature Current Value" -10
  # Orca speaks the text each key passes over; at the end it asks for the
  # word there, which Qt's own line edit never answered.
  key Home ctrl+Right ctrl+Right
  expect_speech "10" "Ctrl+Right to the end was not spoken"
  key ctrl+Left ctrl+Left End
  settle

  step "Shift+Tab and Tab back into the box"
  reach shift+Tab "Next Day" "Shift+Tab did not reach Next Day"
  key Tab
  # The value once, and whole: Qt 6.4 made Orca say "-10", "selected", then
  # "-1 selected".
  expect_speech "'-10 selected." "Tab to the box did not read its value, -10, whole"
  if spoken_since "$key_mark" | grep -q -F "SPEECH OUTPUT: 'selected'"; then
    fail "Tab to the box read its value twice"
  fi
  settle

  step "Shift+Tab to Apply, Space"
  reach shift+Tab "Apply" "Shift+Tab did not reach Apply"
  key space
  expect_speech "Day 0. Temperature " "the weather was not spoken after Apply"
  settle

  step "Space on Apply again, nothing changes"
  key space
  expect_speech "Day 0. Temperature " "a second Apply that changes nothing was not spoken"
  settle

  step "Alt+N, Alt+D, Alt+O in Temperature Current Value leave it unchanged"
  type_into Form1_Temp_SV "Temperature Current Value" 100
  alt_mark=$(wc -l <"$log")
  key alt+n alt+d alt+o
  # Where am I comes after the Alt keys have been handled, in their order.
  key KP_Enter
  expect_speech "100" "where am I did not read 100 after Alt+N"
  if spoken_since "$alt_mark" | grep -q -F "Selection deleted"; then fail "Alt+N deleted the selection"; fi
  if spoken_since "$alt_mark" | grep -q -E "'(n|nd|100o|100n)'"; then fail "Alt+letter typed into the box"; fi
  settle

  step "12abc, then Apply, is heard as 12"
  apply_12abc 0
}

scenario_choices_and_ctrl_w() {
  local sentences first_line
  step "Tab to the terrain group, Down to Mountains"
  reach Tab "High Mountains" "Tab did not reach the terrain group"
  key Down
  expect_speech "Mountains" "Down did not select Mountains"
  expect_speech "Day 0. Temperature " "the weather was not spoken after a terrain choice"
  settle

  step "Shift+Tab to the season group"
  reach shift+Tab "Month/Season" "Shift+Tab did not reach the season group"
  settle
  step "Down to Winter (2): one weather sentence, after the option"
  key Down
  expect_speech "Winter (2)" "Down did not reach Winter (2)"
  expect_speech "2 of 12" "the option's place in its group was not heard"
  settle
  sentences=$(spoken_since "$step_mark" | grep -c -F "Day 0. Temperature " || true)
  [ "$sentences" -eq 1 ] || fail "Down in the season group spoke the weather $sentences times"
  first_line=$(spoken_since "$step_mark" | head -1)
  grep -q -F "Winter (2)" <<<"$first_line" || fail "the option's name did not come first: $first_line"

  step "Ctrl+W tells the whole weather again"
  key ctrl+w
  expect_speech "Winter (2), Mountains. Day 0. Temperature " "Ctrl+W did not tell the weather again"
  expect_speech "Current values 10, 10, 10. Change in " "Ctrl+W did not tell what the boxes hold"
  settle
}

scenario_edit_values_opening() {
  local first_opening_ms
  step "Tab to Edit Values..., Space (first opening)"
  reach Tab "Edit Values..." "Tab did not reach Edit Values..."
  open_edit_values
  first_opening_ms=$opening_ms
  expect_speech "High Mountains, row 1 of 22, Temp." "the first box was not announced with its row and column"
  settle
  echo "(announced ${first_opening_ms} ms after the key)" >>"$transcript"
  figure "first opening of Edit Values announced ${first_opening_ms} ms after the key"
  flat_review_edit_values

  step "Tab to High Mountains Precip., type 7, Tab to OK, Space"
  reach Tab "High Mountains, row 1 of 22, Precip." "Tab did not reach the second box"
  key ctrl+a 7
  reach Tab "OK" "Tab did not reach OK"
  key space
  expect_speech "Edit Values..." "the focus did not return to Edit Values... after OK"
  settle

  reopen_edit_values_after_ok
  figure "Edit Values shown again announced ${second_opening_ms} ms after the key"

  step "Shift+Tab to High Mountains Precip., Tab to Cancel, Space"
  reach shift+Tab "High Mountains, row 1 of 22, Precip." "Shift+Tab did not reach the second box"
  reach Tab "Cancel" "Tab did not reach Cancel"
  key space
  expect_speech "Edit Values..." "the focus did not return to Edit Values... after Cancel"
  settle

  step "Space on Edit Values... (shown again after Cancel), type 42, where am I"
  key space
  expect_speech "High Mountains, row 1 of 22, Wind" "shown again after Cancel, the focus was not in the box it was in"
  quiet
  key ctrl+a 4 2
  quiet
  key KP_Enter
  expect_speech "42" "the typed digits did not reach the box that had the focus"
  settle

  step "Tab to OK, Space"
  reach Tab "OK" "Tab did not reach OK"
  key space
  expect_speech "Edit Values..." "the focus did not return to Edit Values... after OK"
  settle
}

scenario_edit_values_keys() {
  local round button ok_times=() cancel_times=()
  step "Tab to Edit Values..., Space, Tab to High Mountains Wind"
  reach Tab "Edit Values..." "Tab did not reach Edit Values..."
  open_edit_values
  expect_speech "High Mountains, row 1 of 22, Temp." "the Edit Values window was not shown with its first box"
  reach Tab "High Mountains, row 1 of 22, Wind" "Tab did not reach High Mountains Wind"
  settle
  step "Down in the grid reaches the next row's box"
  key Down
  expect_speech "Mountains, row 2 of 22, Wind" "Down did not reach the Mountains row's Wind box"
  settle
  step "Ctrl+W in the Edit Values window"
  key ctrl+w
  expect_speech "Winter (1), High Mountains. Day 0. Temperature " "Ctrl+W in Edit Values did not tell the weather"
  settle
  edit_values_far_keys

  # From Mountains Wind, Shift+Tab reaches Cancel and then OK; the window
  # shown again gives the focus back to that box.
  for round in 1 2 3; do
    for button in OK Cancel; do
      step "round $round, $button"
      reach shift+Tab "$button" "Shift+Tab did not reach $button"
      quiet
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
      quiet
    done
  done
  figure "key to first speech, median of 3: OK $(printf '%s\n' "${ok_times[@]}" | median) ms," \
    "Cancel $(printf '%s\n' "${cancel_times[@]}" | median) ms"
}

scenario_help_viewer() {
  local help_window help_pid
  step "Tab to Help, Space"
  reach Tab "Help push button" "Tab did not reach Help"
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
  help_viewer_as_document

  step "Esc in the help viewer"
  key Escape
  no_help_window() { [ -z "$(windows_matching "^Skyloom Help")" ]; }
  wait_until "Esc closes the help viewer" no_help_window
  settle
}

scenario_menu_keys() {
  step "Ctrl+C outside a box copies today's weather"
  key ctrl+c
  expect_speech "Copied: Day 0 (" "the copied line was not spoken"
  settle

  step "Ctrl+Shift+N advances 7 days"
  key ctrl+shift+n
  expect_speech "Advanced 7 days. Day 7." "the advanced day was not spoken"
  settle

  step "Ctrl+Z undoes the advance"
  key ctrl+z
  expect_speech "Undid Advance 7 Days. Day 0." "what Undo undid was not spoken"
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
  advance_days_named_first
}

scenario_file_dialogs() {
  file_dialogs_one_after_another
}

scenario_refusal() {
  refusal_said_once
}

# A calendar set in its dialog, whose Day 0 is the last day of a month:
# after Next Day, Ctrl+W and the Weather Log's title say the date, the
# first of the next month.
scenario_date() {
  step "Ctrl+Shift+C opens the Calendar dialog"
  key ctrl+shift+c
  expect_speech "Calendar dialog" "the Calendar dialog was not announced"
  settle
  step "Down in the closed calendar choice, to Loom Reckoning"
  # The box, closed, says each item as Down chooses it.
  reach Down "Loom Reckoning" "Down in the closed calendar choice did not say Loom Reckoning"
  settle
  step "Day 0 on the 30th, Return"
  reach Tab "Day 0: day of the month" "Tab did not reach the day of Day 0"
  key ctrl+a 3 0
  quiet
  key Return
  expect_speech "The calendar is Loom Reckoning. Today is 30 Longnight, Year 1." "the calendar chosen was not spoken"
  settle

  step "Next Day"
  reach Tab "Next Day" "Tab did not reach Next Day"
  key space
  expect_speech "1 Frostmoon, Year 1. Day 1" "Next Day did not say the new day's date"
  settle

  step "Ctrl+W says the new day's date before the weather"
  key ctrl+w
  expect_speech "1 Frostmoon, Year 1. Winter (1), High Mountains. Day 1. Temperature " \
    "Ctrl+W did not tell the date with the weather"
  settle

  step "Ctrl+L: the Weather Log's title says the newest day's date"
  key ctrl+l
  expect_speech "Weather Log, 1 Frostmoon, Year 1" "the log's title did not say the date"
  settle
  step "Escape closes the log"
  key Escape
  expect_speech "Skyloom" "the main window was not spoken after the log closed"
  settle
}

# Days whose words make one named condition each: NAME|TEMP PRECIP
# WIND (Current Values, in Winter (1) on High Mountains)|what Apply says.
condition_days=(
  "Calm|30 0 0|Temperature Moderate, 10. Precipitation None, 1. Wind None, 1."
  "Blizzard|0 30 45|Temperature Cold, -20. Precipitation Slight, 31. Wind Strong, 46."
)
scenario_conditions() {
  local row name values spoken other day=0
  needs_menu_item "Name Conditions"
  IFS='|' read -r name values spoken <<<"${condition_days[0]}"
  step "with conditions not named, Ctrl+W does not name $name"
  # shellcheck disable=SC2086
  make_the_day $values "$spoken"
  key ctrl+w
  expect_speech "Winter (1), High Mountains. Day 0. $spoken" "Ctrl+W did not tell the weather"
  settle
  if spoken_since "$key_mark" | grep -q -F "$name"; then fail "Ctrl+W named $name before Name Conditions was on"; fi

  step "Ctrl+Shift+K turns Name Conditions on, and names today's"
  key ctrl+shift+k
  expect_speech "Name Conditions on: " "turning Name Conditions on was not spoken"
  expect_speech "Today: $name." "turning Name Conditions on did not name today's condition, $name"
  settle
  for row in "${condition_days[@]}"; do
    IFS='|' read -r name values spoken <<<"$row"
    step "a day of $name: Apply, then Ctrl+W names it"
    # shellcheck disable=SC2086
    make_the_day $values "$spoken"
    key ctrl+w
    expect_speech "$spoken $name. Travel: " "Ctrl+W did not name the condition $name, with its effects, after the weather"
    settle
    for other in "${condition_days[@]}"; do
      other=${other%%|*}
      if [ "$other" != "$name" ] && spoken_since "$key_mark" | grep -q -F "$other"; then
        fail "Ctrl+W on a day of $name named $other too"
      fi
    done
    step "Next Day after a day of $name names it again"
    day=$((day + 1))
    reach Tab "Next Day" "Tab did not reach Next Day"
    key space
    expect_speech "Day $day" "Next Day did not speak the new day"
    expect_speech "Conditions: $name." "Next Day did not name the condition $name"
    settle
  done
}

# The forecast, read as its dialog opens, comes true: each of the next
# three days, played by Next Day, has the words the forecast gave it, as
# Ctrl+W tells them. Every quantity is due to change the next day.
scenario_forecast() {
  local day said line words=() temp precip wind
  needs_menu_item "Forecast"
  step "Change In 1 for each quantity, Apply"
  type_into Form1_Temp_CV "Temperature Change In" 1
  type_into Form1_Precip_CV "Precipitation Change In" 1
  type_into Form1_Wind_CV "Wind Change In" 1
  click_to "$main_window" Form1_Temp_SV "Temperature Current Value" "a click did not reach the Current Value box"
  reach shift+Tab "Apply" "Shift+Tab did not reach Apply"
  key space
  expect_speech "Day 0. Temperature " "the weather was not spoken after Apply"
  settle
  step "Ctrl+Shift+W opens the forecast, read as it opens"
  key ctrl+shift+w
  expect_speech "Forecast" "the forecast was not announced"
  for day in 1 2 3; do
    expect_speech "Day $day: Temperature " "the forecast did not tell Day $day"
  done
  settle
  said=$(spoken_since "$step_mark")
  for day in 1 2 3; do
    line=$(grep -o -E "Day $day: Temperature [A-Za-z ]+, Precipitation [A-Za-z]+, Wind [A-Za-z]+\." <<<"$said" | head -1)
    [ -n "$line" ] || fail "the forecast of Day $day was not heard whole: $said"
    words+=("$line")
  done
  step "Escape closes the forecast"
  key Escape
  no_forecast() { [ -z "$(windows_matching "^Forecast")" ]; }
  wait_until "Escape closes the forecast" no_forecast
  settle
  reach shift+Tab "Next Day" "Shift+Tab did not reach Next Day"
  for day in 1 2 3; do
    IFS='|' read -r temp precip wind <<<"$(sed -E 's/^Day [0-9]+: Temperature (.*), Precipitation (.*), Wind (.*)\.$/\1|\2|\3/' <<<"${words[day - 1]}")"
    step "Next Day brings what the forecast told of Day $day: $temp, $precip, $wind"
    key space
    expect_speech "Day $day" "Next Day did not speak the new day"
    quiet
    key ctrl+w
    expect_speech "Day $day. Temperature $temp, " "Day $day's temperature was not the forecast's $temp"
    expect_speech ". Precipitation $precip, " "Day $day's precipitation was not the forecast's $precip"
    expect_speech ". Wind $wind, " "Day $day's wind was not the forecast's $wind"
    settle
  done
}
