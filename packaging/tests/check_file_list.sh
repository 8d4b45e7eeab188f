#!/usr/bin/env bash
# Checks that the files under ROOT are exactly those of the expected list,
# each placed under SUBDIR (empty for an install prefix, "usr" for the
# unpacked package): nothing missing, nothing extra.
# Usage: check_file_list.sh ROOT SUBDIR EXPECTED_LIST
set -euo pipefail
root=$1 subdir=$2 list=$3
prefix=${subdir:+$subdir/}

expected=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' -e "s|^|$prefix|" "$list" | LC_ALL=C sort)
actual=$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)

echo "files under $root:"
echo "$actual" | sed 's/^/  /'
if [ "$expected" != "$actual" ]; then
  echo "the file list differs from $list (- expected, + found):" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
