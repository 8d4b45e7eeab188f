#!/usr/bin/env bash
# Checks that the installed desktop entry and AppStream metadata point at
# files the install really holds, under the names a desktop looks them up
# by: the program Exec starts, the icon theme's pictures at their sizes, the
# desktop entry the metadata launches and the binary it provides.
# Usage: check_entries.sh PREFIX APP_ID
set -euo pipefail
prefix=$1 id=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || { echo "no desktop entry $desktop" >&2; exit 1; }
[ -f "$metainfo" ] || { echo "no metadata $metainfo" >&2; exit 1; }

entry() { sed -n "s/^$1=//p" "$desktop"; }

exec_line=$(entry Exec)
program=${exec_line%% *}
[ -x "$prefix/bin/$program" ] || fail "Exec=$exec_line names no program in $prefix/bin"

icon=$(entry Icon)
[ "$icon" = "$id" ] || fail "Icon=$icon, expected the application id $id"
hicolor=$prefix/share/icons/hicolor
for size in 16 32; do
  png=$hicolor/${size}x${size}/apps/$icon.png
  if [ -f "$png" ]; then
    kind=$(file -b "$png")
    case $kind in
      "PNG image data, $size x $size,"*) ;;
      *) fail "$png is not a $size x $size PNG: $kind" ;;
    esac
  else
    fail "no $size x $size icon $png"
  fi
done
svg=$hicolor/scalable/apps/$icon.svg
if [ -f "$svg" ]; then
  case $(file -b "$svg") in
    *SVG*) ;;
    *) fail "$svg is not an SVG picture: $(file -b "$svg")" ;;
  esac
else
  fail "no scalable icon $svg"
fi

xml_value() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }
[ "$(xml_value id)" = "$id" ] || fail "metadata id is '$(xml_value id)', expected $id"
launchable=$(xml_value launchable)
[ -f "$prefix/share/applications/$launchable" ] || fail "metadata launches '$launchable', which is not installed"
binary=$(xml_value binary)
[ -x "$prefix/bin/$binary" ] || fail "metadata provides binary '$binary', which is not installed"
[ "$binary" = "$program" ] || fail "metadata provides '$binary' but the desktop entry starts '$program'"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "desktop entry, icons and metadata agree with the installed files"
