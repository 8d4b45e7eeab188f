#!/usr/bin/env bash
# One scenario of a blind user's session with the Orca screen reader on X11
# (run it as: with-xvfb with-a11y-bus orca_scenario.sh ...): starts
# speech-dispatcher, Orca and a fresh skyloom on the display and bus it is
# given, waits until the main window is heard, runs the scenario named
# (scenario_NAME in x11_scenarios.bash) and reads what Orca speaks from its
# debug log. A failure names the scenario and its step; a scenario for
# what skyloom does not offer yet ends with code 77, saying so. Every
# scenario also checks that no announcement began with "notification" and
# that skyloom ran to the end. It writes every utterance, step by step, to
# the transcript file, and the figures it measured (times from a key to
# Orca's speech, words of a Tab round) there and to its output. Every
# process it starts is stopped by its id.
#
# Usage: orca_scenario.sh PATH_TO_SKYLOOM TRANSCRIPT_FILE SCENARIO
set -euo pipefail
skyloom=$1
transcript=$2
scenario=$3
here=$(dirname "$0")
. "$here/orca_session.bash"
. "$here/orca_help_viewer.bash"
. "$here/flat_review.bash"
. "$here/by_ear.bash"
. "$here/x11_scenarios.bash"
declare -F "scenario_$scenario" >/dev/null || fail "there is no scenario named $scenario"

figures=()
figure() { figures+=("$*"); }

load_window_points
# Clicks land where the points say once openbox has framed the window: a
# window framed after the click moves under the pointer.
wait_until "openbox manages the display" eval 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
start_skyloom "$skyloom"
main_window=$(wait_for_window Skyloom)
wait_until "openbox frames the main window" eval 'xprop -id "$main_window" _NET_FRAME_EXTENTS | grep -q " = "'
"scenario_$scenario"

step "the end of the scenario"
if grep -q -F "notification" <<<"$(spoken_since 0)"; then fail "an announcement began with \"notification\""; fi
kill -0 "$skyloom_pid" 2>/dev/null || fail "skyloom ended during the scenario"
if [ ${#figures[@]} -gt 0 ]; then
  { echo; echo "== figures"; printf '%s\n' "${figures[@]}"; } >>"$transcript"
  printf 'ok: %s\n' "${figures[@]}"
fi
echo "ok: scenario $scenario: Orca spoke what each step expects"
echo "transcript: $transcript"
