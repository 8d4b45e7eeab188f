#!/usr/bin/env bash
# What a user who downloads the Windows ZIP gets: unzipped into an empty
# folder and started from there under wine, in a fresh prefix whose PATH
# holds only Windows' own folders (no Qt, no mingw), skyloom.exe maps its
# main window, and its Help button shows the help viewer and the help file
# from the same folder, not those planted beside it. Run it under
# scripts/with-xvfb, with the windows' points in SKYLOOM_WINDOW_POINTS.
#
# Usage: zip_test.sh SKYLOOM.ZIP
set -euo pipefail
zip=$(realpath "$1")
. "$(dirname "$0")/wine-windows.sh"
unset WINEPATH

mkdir "$work/cwd"
unzip_skyloom "$zip"
for file in skyloom-help.exe Skyloom.hlp platforms/qwindows.dll; do
  [ -f "$folder/$file" ] || fail "the ZIP has no $file beside skyloom.exe"
done
ls "$folder"/styles/*.dll >/dev/null 2>&1 || fail "the ZIP has no style plug-in in styles/"

# Folders beside the unzipped one, which anybody could have made (unzipped
# at C:\, they would be C:\libexec and C:\share): a whole working viewer in
# ..\libexec\skyloom and help files in ..\share\skyloom and the working
# directory, all headed "Planted". Help must show Skyloom's own file from
# Skyloom's own viewer, so the viewer's title names the main window's topic.
planted=$(dirname "$folder")
mkdir -p "$planted/libexec/skyloom" "$planted/share/skyloom"
cp -r "$folder"/. "$planted/libexec/skyloom/"
for dir in "$planted/libexec/skyloom" "$planted/share/skyloom" "$work/cwd"; do
  echo '<html><body><section id="context-1"><h1>Planted</h1></section></body></html>' >"$dir/Skyloom.hlp"
done

cd "$work/cwd"
start skyloom "$folder/skyloom.exe"
main=$(wait_for_window Skyloom "from the ZIP's skyloom.exe")
check_client_area "$main" Skyloom Form1
click_control "$main" Form1_Command6  # Help
check_help_viewer 1
! xdotool search --onlyvisible --name '^Skyloom Help - Planted$' >/dev/null 2>&1 ||
  fail "Help showed a help file planted beside the unzipped folder"
