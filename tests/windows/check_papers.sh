#!/usr/bin/env bash
# The papers that a copy of Skyloom for Windows carries, checked in an
# unzipped ZIP or an installed folder: the README says what Skyloom is, how
# to start it and how to remove it; LICENSE.txt is Skyloom's licence; and
# NOTICES.txt with the licenses folder covers every DLL beside the
# programs: Qt under the LGPL-3 (its text and the GPL-3 it builds on, as
# Debian ships them) with its source named as Debian's qt6-base of the
# version the Qt for Windows is built from, and the mingw-w64 runtime with
# GCC's runtime library exception and winpthreads' licences.
#
# Usage: check_papers.sh SKYLOOM.ZIP|FOLDER LICENSE
set -euo pipefail
. "$(dirname "$0")/../session_support.sh"
what=$1
license=$2

if [ -d "$what" ]; then
  folder=$what
else
  mkdir "$work/unzipped"
  (cd "$work/unzipped" && cmake -E tar xf "$(realpath "$what")") || fail "cannot unzip $what"
  folder=$(find "$work/unzipped" -name skyloom.exe -printf '%h\n')
  [ -n "$folder" ] || fail "$what holds no skyloom.exe"
fi

# has FILE TEXT...: FILE holds each TEXT as a fixed string.
has() {
  local file=$1 text
  shift
  [ -f "$folder/$file" ] || fail "$what has no $file"
  for text in "$@"; do
    grep -qF -- "$text" "$folder/$file" || fail "$file does not say \"$text\""
  done
}
# same FILE ORIGINAL: FILE is ORIGINAL byte for byte.
same() {
  [ -f "$folder/$1" ] || fail "$what has no $1"
  cmp -s "$folder/$1" "$2" || fail "$1 is not $2"
}

version=$(sed -n 's/^Skyloom \([0-9][0-9.]*\) for Windows$/\1/p' "$folder/README.txt" 2>/dev/null || true)
[ -n "$version" ] || fail "README.txt does not open with \"Skyloom VERSION for Windows\""
has README.txt "weather for a tabletop campaign" "double-click skyloom.exe" "Start menu" \
  "skyloom-$version-windows-x64-setup.exe" "Installed apps" "uninstall.exe" "delete the folder" \
  LICENSE.txt NOTICES.txt
same LICENSE.txt "$license"
same licenses/LGPL-3.txt /usr/share/common-licenses/LGPL-3
same licenses/GPL-3.txt /usr/share/common-licenses/GPL-3

# Every DLL shipped is named in the notices, and each part's licence is there.
while read -r dll; do
  has NOTICES.txt "${dll//\//\\}"
done < <(find "$folder" -iname '*.dll' -printf '%P\n')
qt_source=$(dpkg-query -W -f='${Version}' qt6-base-dev)
has NOTICES.txt "GNU Lesser General Public License version 3" "licenses\\LGPL-3.txt" \
  "Debian's source package" "apt-get source qt6-base=$qt_source" "licenses\\qt6-base-copyright.txt" \
  "licenses\\GCC-RUNTIME-LIBRARY-EXCEPTION.txt" "licenses\\winpthreads.txt"
has licenses/qt6-base-copyright.txt "Upstream-Name: qtbase" "src/3rdparty/freetype"
has licenses/GCC-RUNTIME-LIBRARY-EXCEPTION.txt "GCC RUNTIME LIBRARY EXCEPTION" "Version 3.1, 31 March 2009" \
  "0. Definitions." "1. Grant of Additional Permission." "2. No Weakening of GCC Copyleft." \
  "requirements of the license of GCC."
has licenses/winpthreads.txt "Files: mingw-w64-libraries/winpthreads/*" "License: expat" \
  "Permission is hereby granted, free of charge" "Copyright: 2010 Lockless Inc."
echo "ok: $what carries its README, LICENSE.txt and the notices of its $(find "$folder" -iname '*.dll' | wc -l) DLLs"
