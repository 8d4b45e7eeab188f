# Reading what a Wayland client saw and asked for from its WAYLAND_DEBUG=1
# log, for the compositor tests; sourced, not run. Every function takes the
# log's path first. Object ids are reused once destroyed, so each looks at
# the latest object of its kind.
#   toplevel_titled LOG TITLE   xdg_toplevel@N of the latest window of TITLE
#   surface_titled LOG TITLE    wl_surface@N under it
#   keyboard_focus LOG          the wl_surface@N with the keyboard, or none
#   focus_is LOG SURFACE        true if SURFACE (or none) has the keyboard
#   pointer_at LOG              "wl_surface@N X Y" under the pointer, or none
#   destroyed_since_made LOG TOPLEVEL  true if that toplevel was destroyed
#   toplevels_titled LOG TITLE  how many toplevels were made for TITLE
#   log_lines LOG               how many lines the log has, to look after
#   said_since LOG LINES REGEX  true if a line after LINES matches

toplevel_titled() {  # LOG TITLE
  grep -F -e ".set_title(\"$2\")" "$1" | tail -n 1 | grep -o 'xdg_toplevel@[0-9]*' || true
}

surface_titled() {  # LOG TITLE
  local toplevel xdg_surface
  toplevel=$(toplevel_titled "$1" "$2")
  [ -n "$toplevel" ] || return 0
  xdg_surface=$(grep -F -e ".get_toplevel(new id $toplevel)" "$1" | tail -n 1 | grep -o 'xdg_surface@[0-9]*' | head -n 1)
  [ -n "$xdg_surface" ] || return 0
  grep -F -e ".get_xdg_surface(new id $xdg_surface," "$1" | tail -n 1 | grep -o 'wl_surface@[0-9]*' || true
}

keyboard_focus() {  # LOG
  awk '/ wl_keyboard@[0-9]+\.enter\(/ { match($0, /wl_surface@[0-9]+/); focus = substr($0, RSTART, RLENGTH) }
       / wl_keyboard@[0-9]+\.leave\(/ { focus = "none" }
       END { print (focus == "" ? "none" : focus) }' "$1"
}

focus_is() { [ "$(keyboard_focus "$1")" = "$2" ]; }

pointer_at() {  # LOG
  awk '/ wl_pointer@[0-9]+\.enter\(/ { match($0, /wl_surface@[0-9]+/); surface = substr($0, RSTART, RLENGTH)
                                       split($0, f, /[(,)]/); x = f[4] + 0; y = f[5] + 0 }
       / wl_pointer@[0-9]+\.motion\(/ { split($0, f, /[(,)]/); x = f[3] + 0; y = f[4] + 0 }
       / wl_pointer@[0-9]+\.leave\(/ { surface = "" }
       END { if (surface == "") print "none"
             # Nearest whole pixel: a place comes as a fixed-point number,
             # which a compositor may give as 5.996 for 6.
             else printf "%s %d %d\n", surface, (x < 0 ? x - 0.5 : x + 0.5), (y < 0 ? y - 0.5 : y + 0.5) }' "$1"
}

destroyed_since_made() {  # LOG TOPLEVEL
  awk -v toplevel="$2" 'index($0, ".get_toplevel(new id " toplevel ")") { destroyed = 0 }
                        index($0, "-> " toplevel ".destroy()") { destroyed = 1 }
                        END { exit !destroyed }' "$1"
}

toplevels_titled() {  # LOG TITLE
  grep -c -F -e ".set_title(\"$2\")" "$1" || true
}

log_lines() { wc -l <"$1"; }

said_since() {  # LOG LINES REGEX
  tail -n +"$(($2 + 1))" "$1" | grep -qE -e "$3"
}
