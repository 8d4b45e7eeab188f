# skyloom and its help viewers in the compositor tests, each viewer with a
# WAYLAND_DEBUG log of its own; sourced, not run, after session_support.sh
# and wayland_debug_log.sh. Gives:
#   copy_programs SKYLOOM SKYLOOM_HELP HELP_FILE
#                        the programs side by side in work/bin, as in the
#                        build tree (the title-bar plugin too), readable by
#                        any user; skyloom starts the
#                        skyloom-help beside it: there a script that gives
#                        each viewer work/viewers/PID.log, since a detached
#                        viewer writes where skyloom writes
#   viewers_are N        true once N viewers have started
#   wait_for_first_viewer  after the first Help: waits until the viewer maps
#                        with the keyboard, and sets first_log, first_viewer
#                        (its pid, stopped at the end) and viewer_surface
#   wait_for_second_viewer_to_end  after a second Help: waits until a second
#                        viewer starts and ends, having handed its topic on
help_title="Skyloom Help - The Edit Values window"

copy_programs() {  # SKYLOOM SKYLOOM_HELP HELP_FILE
  mkdir -p "$work/bin" "$work/viewers"
  cp "$1" "$work/bin/skyloom"
  # Skyloom's own title bar, where the compositor leaves it to the program.
  cp -r "$(dirname "$1")/wayland-decoration-client" "$work/bin/"
  cp "$2" "$work/bin/skyloom-help.program"
  cp "$3" "$work/bin/Skyloom.hlp"
  cat >"$work/bin/skyloom-help" <<VIEWER
#!/bin/sh
exec "$work/bin/skyloom-help.program" "\$@" 2>"$work/viewers/\$\$.log"
VIEWER
  chmod 755 "$work/bin/skyloom-help"
  chmod -R a+rX "$work/bin"
}

viewer_logs() { ls "$work/viewers"/*.log 2>/dev/null || true; }
viewer_count() { viewer_logs | grep -c . || true; }
viewers_are() { [ "$(viewer_count)" -eq "$1" ]; }

viewer_has_surface() { [ -n "$(surface_titled "$first_log" "$help_title")" ]; }
wait_for_first_viewer() {
  wait_until "a help viewer starts after Edit Values' Help" viewers_are 1
  first_log=$(viewer_logs)
  first_viewer=$(basename "$first_log" .log)
  session_pids=("$first_viewer" "${session_pids[@]}")
  wait_until "the help viewer maps" viewer_has_surface
  viewer_surface=$(surface_titled "$first_log" "$help_title")
  wait_until "the help viewer has the keyboard" focus_is "$first_log" "$viewer_surface"
  echo "ok: Help opened the viewer with the keyboard"
}

second_gone() { ! is_running "$second_viewer"; }
wait_for_second_viewer_to_end() {
  wait_until "a second help viewer starts" viewers_are 2
  second_viewer=$(basename "$(viewer_logs | grep -v "^$first_log\$")" .log)
  wait_until "the second viewer hands its topic over and ends" second_gone
}
