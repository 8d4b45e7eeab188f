#!/usr/bin/env bash
# What a user who downloads the Windows ZIP gets: unzipped into an empty
# folder and started from there under wine, in a fresh prefix whose PATH
# holds only Windows' own folders (no Qt, no mingw), skyloom.exe maps its
# main window, and its Help button shows the help viewer from the same
# folder. Run it under scripts/with-xvfb, with the windows' points in
# SKYLOOM_WINDOW_POINTS.
#
# Usage: zip_test.sh SKYLOOM.ZIP
set -euo pipefail
zip=$(realpath "$1")
. "$(dirname "$0")/wine-windows.sh"
unset WINEPATH

mkdir "$work/unzipped" "$work/cwd"
(cd "$work/unzipped" && cmake -E tar xf "$zip") || fail "cannot unzip $zip"
folder=$(find "$work/unzipped" -name skyloom.exe -printf '%h\n')
[ "$(wc -l <<<"$folder")" -eq 1 ] && [ -n "$folder" ] || fail "the ZIP holds no single skyloom.exe"
for file in skyloom-help.exe Skyloom.hlp platforms/qwindows.dll; do
  [ -f "$folder/$file" ] || fail "the ZIP has no $file beside skyloom.exe"
done
ls "$folder"/styles/*.dll >/dev/null 2>&1 || fail "the ZIP has no style plug-in in styles/"

cd "$work/cwd"
start skyloom "$folder/skyloom.exe"
main=$(wait_for_window Skyloom "from the ZIP's skyloom.exe")
check_client_area "$main" Skyloom Form1
click_control "$main" Form1_Command6  # Help
check_help_viewer 1
