# Finding and clicking windows under a Wayland compositor with the pointer,
# for the compositor tests; sourced, not run, after wayland_debug_log.sh.
# The test gives:
#   log               the WAYLAND_DEBUG=1 log of the program whose windows
#                     these are
#   input COMMAND...  "move X Y" (absolute, on the screen), "button 1" and
#                     "button 0" (the left button pressed and released),
#                     returning once the compositor has them
# and gets:
#   find_title_bar        sets border and title_bar, the pixels the program's
#                         title bar adds at the sides and above the client
#                         area (0 where the compositor draws them); called once a
#                         window has mapped
#   move_to X Y           moves the pointer, waiting a little for its report
#   origin_of SURFACE     "X Y" of the surface's top-left corner
#   settled_origin_of SURFACE  the same, once the compositor has placed it
#   stands_at SURFACE "X Y"    whether it stands there, uncovered
#   click_at X Y          a left click there
#   click_control "X Y" FORM_CONTROL  a click in the middle of a control of
#                         the window whose surface stands at (X, Y)
#   slot_x, origin_is     a title-bar button's place, and a window's check
#   free_point_of SURFACE "X Y" FORM ["X Y" OTHER_FORM]  a point of one
#                         window that another leaves free, checked with the
#                         pointer
#   check_edit_values_title_bar  that Edit Values' title bar offers neither
#                         maximise nor minimise, where the program draws it

# Where a window is: the pointer, moved over it, is reported in the
# window's own coordinates. Tries points across the screen until one is in.
pointer_moved_since() { said_since "$log" "$1" 'wl_pointer@[0-9]+\.(enter|motion|leave)\('; }
move_to() {  # X Y [due]: moves the pointer and waits a little for its report
  local lines step steps=10
  lines=$(log_lines "$log")
  # A move is reported only where it enters, crosses or leaves one of the
  # program's surfaces, so most waits are short. Given "due", the caller
  # knows that one is coming (the pointer stands in a live surface of the
  # program), and the report is waited for however busy the machine is.
  [ "${3:-}" != due ] || steps=200
  input move "$1" "$2"
  for ((step = 0; step < steps; step++)); do pointer_moved_since "$lines" && return 0; sleep 0.05; done
}
origin_of() {  # SURFACE -> "X Y" of the surface's top-left corner
  local x y at again try
  for y in 150 350 550 750 950; do
    for x in 150 400 650 900 1150; do
      # A report of an earlier place may still be the last one: the
      # corner counts once two places agree on it.
      for try in 1 2 3; do
        move_to "$x" "$y"
        read -r -a at <<<"$(pointer_at "$log")"
        [ "${at[0]}" = "$1" ] || continue 2
        # The pointer has been reported in the surface, so the moves from
        # here on are reported too, and waited for: the two readings that
        # must agree are both of the place the pointer went to.
        move_to "$((x + 7))" "$((y + 5))" due
        read -r -a again <<<"$(pointer_at "$log")"
        [ "${again[0]}" = "$1" ] || continue
        move_to "$x" "$y" due
        read -r -a at <<<"$(pointer_at "$log")"
        if [ "${at[0]}" = "$1" ] && [ "$((x - at[1]))" -eq "$((x + 7 - again[1]))" ] &&
           [ "$((y - at[2]))" -eq "$((y + 5 - again[2]))" ]; then
          echo "$((x - at[1])) $((y - at[2]))"
          return
        fi
      done
    done
  done
  fail "no point of the screen is in $1"
}
# Where a window that has just mapped stands once the compositor has done
# placing it: a busy compositor can still move it a pixel after the first
# report, so the place counts once two readings in turn agree.
settled_origin_of() {  # SURFACE -> "X Y"
  local last now try
  last=$(origin_of "$1")
  for try in 1 2 3 4 5 6 7 8 9 10; do
    now=$(origin_of "$1")
    [ "$now" = "$last" ] && { echo "$now"; return; }
    last=$now
  done
  fail "$1 did not stay in one place: last at ($now)"
}
# Whether the window stands, uncovered, at ORIGIN: the pointer moved just
# inside that corner is over its surface there.
stands_at() {  # SURFACE "X Y"
  local -a origin=($2) at
  move_to $((origin[0] + 20)) $((origin[1] + 20))
  read -r -a at <<<"$(pointer_at "$log")"
  [ "${at[0]}" = "$1" ] && [ "${at[1]:-}" = 20 ] && [ "${at[2]:-}" = 20 ]
}
click_at() {  # X Y
  move_to "$1" "$2"
  input button 1
  input button 0
}
click_control() {  # "X Y" of the window FORM_CONTROL
  local -a origin=($1)
  point "$2_x"
  point "$2_y"
  local x=$2_x y=$2_y
  click_at $((origin[0] + border + ${!x})) $((origin[1] + title_bar + ${!y}))
}

# Whether the program draws the title bar (Skyloom's own plugin), where the
# compositor draws none: told by the time the window is mapped, and so has
# the keyboard.
find_title_bar() {
  if grep -qE 'zxdg_toplevel_decoration_v1@[0-9]+\.configure\(2\)' "$log"; then
    border=0 title_bar=0
  else
    border=3 title_bar=37
  fi
}

# Skyloom's title bar, in the layout it takes where the desktop names none
# (minimise, maximise, close at the right), puts its buttons in slots from
# the right edge: the first (close) centred 18 pixels in from it, each next
# one 30 pixels further left, all 18 below the top. Qt's own puts maximise
# and minimise in the second and third slots of every window.
slot_x() {  # WINDOW_X CLIENT_WIDTH SLOT(1 = rightmost)
  echo $(($1 + $2 + 2 * border - 18 - 30 * ($3 - 1)))
}
origin_is() { [ "$(origin_of "$1")" = "$2" ]; }
# Where the program draws the title bar, Edit Values (surface edit, toplevel
# edit_toplevel, at edit_origin) has the close box alone: the second and
# third slots are title bar, where a click neither maximises nor minimises
# it, nor moves it.
check_edit_values_title_bar() {
  [ "$title_bar" -gt 0 ] || return 0
  local slot lines edit_x edit_y
  read -r edit_x edit_y <<<"$edit_origin"
  point Form2_width
  for slot in 2 3; do
    lines=$(log_lines "$log")
    click_at "$(slot_x "$edit_x" "$Form2_width" "$slot")" "$((edit_y + title_bar / 2))"
    [ "$(origin_of "$edit")" = "$edit_origin" ] || fail "a click in slot $slot moved Edit Values from ($edit_origin) to ($(origin_of "$edit"))"
    # A button asks as it is let go, as the release reaches the program:
    # before the pointer's reports that origin_of waited for.
    ! said_since "$log" "$lines" "-> $edit_toplevel\.set_(maximized|minimized)\(\)" ||
      fail "a click in slot $slot of Edit Values' title bar asked to $(tail -n +"$((lines + 1))" "$log" |
        grep -oE 'set_(maximized|minimized)' | head -n 1)"
  done
  echo "ok: Edit Values' title bar has no maximise and no minimise"
}


# A point of the window whose surface SURFACE stands at ORIGIN (FORM's
# client area, under the program's own title bar where it draws one) that
# the window at OTHER_ORIGIN (OTHER_FORM's), if given, leaves free: outside that
# window's client area, away from the title bar's buttons at the right end,
# and where the pointer, moved there, is reported over SURFACE, not over
# a frame or title bar the compositor draws around the other window.
free_point_of() {  # SURFACE "X Y" FORM ["X Y" OTHER_FORM] -> "X Y"
  local -a origin=($2) other=(${4:-0 0})
  point "$3_width"
  point "$3_height"
  local width=$3_width height=$3_height
  local left=0 top=0 right=0 bottom=0 x y across down
  if [ -n "${5:-}" ]; then
    point "$5_width"
    point "$5_height"
    local other_width=$5_width other_height=$5_height
    left=${other[0]} top=${other[1]}
    right=$((other[0] + 2 * border + ${!other_width}))
    bottom=$((other[1] + title_bar + border + ${!other_height}))
  fi
  # The middle of the program's title bar, then the client area, clear of
  # the frame's edges, where a press would resize the window.
  for down in $((title_bar > 0 ? title_bar / 2 : 4)) $(seq "$((title_bar + 4))" 4 "$((title_bar + ${!height} - 4))"); do
    for across in $(seq 40 40 "$((2 * border + ${!width} - 100))"); do
      x=$((origin[0] + across)) y=$((origin[1] + down))
      if [ "$x" -ge "$left" ] && [ "$x" -lt "$right" ] && [ "$y" -ge "$top" ] && [ "$y" -lt "$bottom" ]; then
        continue
      fi
      move_to "$x" "$y"
      if [ "$(pointer_at "$log" | cut -d ' ' -f 1)" = "$1" ]; then
        echo "$x $y"
        return
      fi
    done
  done
  fail "no point of $1 at ($2) is free of ${4:+the window at ($4) and of }other windows"
}
