#!/usr/bin/env bash
# Qt's plugins come only from Skyloom's own folder. Qt works out its prefix
# from where Qt6Core.dll is, and a ..\lib\libQt6Core.a beside the unzipped
# folder (an empty one is enough) would move that prefix, and with it the
# plugin folder, up to the folder that holds it, where anybody could have
# put plugins. Here the ZIP is unzipped, the import library and copies of
# Qt's platform and style plugins are planted in the folder above, and both
# programs are started under wine with its loader's trace: each must map
# the plugins of its own folder and none of the planted ones. Run it under
# scripts/with-xvfb, with the windows' points in SKYLOOM_WINDOW_POINTS.
#
# Usage: planted_qt_prefix_test.sh SKYLOOM.ZIP
set -euo pipefail
zip=$(realpath "$1")
. "$(dirname "$0")/wine-windows.sh"
unset WINEPATH

mkdir "$work/cwd"
unzip_skyloom "$zip"
parent=$(dirname "$folder")
mkdir -p "$parent/lib" "$parent/plugins"
: >"$parent/lib/libQt6Core.a"
cp -r "$folder/platforms" "$folder/styles" "$parent/plugins/"

# The DLLs the loader mapped, one Unix path a line, from the lines of
# WINEDEBUG=+loaddll: trace:loaddll:build_module Loaded L"C:\\...\\x.dll" at ...
mapped_dlls() {  # LOG
  sed -n 's/.*:loaddll:[a-z_]* Loaded L"\([^"]*\)".*/\1/p' "$1" | sed 's/\\\\/\\/g' |
    while IFS= read -r path; do winepath -u "$path" 2>/dev/null; done
}

check_program() {  # NAME TITLE PROGRAM.exe [ARG...]
  local name=$1 title=$2 window dlls plugin
  shift 2
  WINEDEBUG=+loaddll start "$name" "$@"
  window=$(wait_for_window "$title" "from the unzipped $name")
  dlls=$(mapped_dlls "$work/$name.log")
  for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    grep -qxF "$folder/$plugin" <<<"$dlls" ||
      fail "$name did not map its own $plugin; it mapped: $(grep -i plugin <<<"$dlls" | tr '\n' ' ')"
  done
  ! grep -F "$parent/plugins/" <<<"$dlls" ||
    fail "$name mapped plugins planted in $parent/plugins"
  echo "ok: $name mapped $(grep -cF "$folder/" <<<"$dlls") DLLs of its own folder, none planted above it"
  stop_tree "$(window_pid "$window")"
}

cd "$work/cwd"
check_program skyloom Skyloom "$folder/skyloom.exe"
check_program skyloom-help "$(help_title 1)" "$folder/skyloom-help.exe" Skyloom.hlp 1
