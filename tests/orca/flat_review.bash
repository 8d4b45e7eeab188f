# Orca's flat review of the two windows, for the scenarios of orca_scenario.sh;
# source it after orca_session.bash. Flat review reads a window line by line
# as it stands on the screen, each line the controls that share its height
# from left to right: a label by its name, a box by its text. The checks
# hold that every value of the main window is read with what it is, and
# that in Edit Values, where a terrain row and a season row share a line,
# each row's name comes before its three values. Desktop layout
# keys: KP_Subtract enters and leaves flat review, KP_Home (7), KP_Up (8)
# and KP_Page_Up (9) read the line before, this line and the next.

# The lines flat review read since line N of Orca's log, one a line.
review_lines_since() {
  spoken_since "$1" | grep -a 'SPEECH OUTPUT:' |
    sed -E "s/^[0-9:.]* - SPEECH OUTPUT: '(.*)'(\[?\{'established.*)?$/\1/"
}
# Presses KEY until flat review reads a line that matches REGEX, at most
# LIMIT times, and prints that line. After each press it waits for the
# line: when stepping (LIMIT above 1), until a line is read that does not
# match; for a single press, the whole deadline, since Orca may say
# something else first. Orca asks for every object of the window before it
# reads a line, a while in Edit Values and longer on a busy machine. With
# no such line it prints what was read after the last press, for the
# failure message, or nothing.
review_until() {  # REGEX KEY LIMIT
  local mark lines found end review_heard=
  for _ in $(seq "$3"); do
    mark=$(wc -l <"$log")
    key "$2"
    end=$((SECONDS + deadline))
    while [ "$SECONDS" -lt "$end" ]; do
      sleep 0.2
      lines=$(review_lines_since "$mark")
      found=$(grep -E -- "$1" <<<"$lines" | head -n 1 || true)
      if [ -n "$found" ]; then
        printf '%s\n' "$found"
        return 0
      fi
      if [ -n "$lines" ]; then
        review_heard=$(tr '\n' '|' <<<"$lines")
        [ "$3" -gt 1 ] && break
      fi
    done
  done
  [ -z "$review_heard" ] || printf 'heard instead: %s\n' "$review_heard"
}
# Fails unless LINE matches REGEX.
expect_review_line() {  # LINE REGEX WHAT
  grep -q -E -- "$2" <<<"$1" || fail "flat review read $3 as \"$1\""
}

# In the main window at its first view, the focus in the season group: the
# read-out panel's three quantity rows, bottom up, and out of flat review.
flat_review_main_window() {
  step "flat review: the main window's read-outs, bottom up"
  key KP_Subtract
  expect_speech "Entering flat review" "KP_Subtract did not enter flat review"
  local line
  # Down to the wind row, the last line.
  line=$(review_until "^Wind " KP_Page_Up 25)
  [ -n "$line" ] || fail "KP_Page_Up did not reach the wind row"
  expect_review_line "$line" "^Wind [^ ]+ Wind Current Value 10 Modified 11 Change In [1-6]$" "the wind row"
  line=$(review_until "^Precipitation " KP_Home 1)
  expect_review_line "$line" "^Precipitation [^ ]+ Precipitation Current Value 10 Modified 11 Change In [1-6]$" \
    "the precipitation row"
  line=$(review_until "^Temperature " KP_Home 1)
  expect_review_line "$line" "^Temperature [^ ]+ Temperature Current Value 10 Modified -10 Change In [1-6]$" \
    "the temperature row"
  key KP_Subtract
  expect_speech "Leaving flat review" "KP_Subtract did not leave flat review"
  settle
}

# In Edit Values at its first opening, the focus in High Mountains Temp.:
# the focus's line, then the last line, where the buttons stand level with
# Fall (3), and out of flat review.
flat_review_edit_values() {
  step "flat review: Edit Values, the first row and the last line"
  key KP_Subtract
  expect_speech "Entering flat review" "KP_Subtract did not enter flat review"
  local line
  line=$(review_until "^High Mountains -?[0-9]" KP_Up 1)
  expect_review_line "$line" \
    "^High Mountains -10 1 6 Winter \(1\) -10 0 -5$" \
    "the High Mountains and Winter (1) rows"
  line=$(review_until "^OK Cancel " KP_Page_Up 25)
  [ -n "$line" ] || fail "KP_Page_Up did not reach the buttons' line"
  expect_review_line "$line" "^OK Cancel Help Fall \(3\) -5 0 0$" \
    "the buttons and the Fall (3) row"
  key KP_Subtract
  expect_speech "Leaving flat review" "KP_Subtract did not leave flat review"
  settle
}
