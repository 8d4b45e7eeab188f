#!/usr/bin/env bash
# The install step recorded PREFIX in each installed program, so that the
# program, run from there, takes its viewer and help file from that prefix.
# Usage: check_install_record.sh PREFIX PROGRAM...
set -euo pipefail
prefix=$1
shift
record=$(mktemp)
trap 'rm -f "$record"' EXIT
for program in "$@"; do
  # Copied out, so the program itself is only read (it may be running).
  objcopy -O binary --only-section=.skyloom_prefix "$program" "$record" && [ -s "$record" ] ||
    { echo "FAIL: $program has no .skyloom_prefix section" >&2; exit 1; }
  recorded=$(head -n 1 "$record" | tr -d '\0')
  [ "$recorded" = "$prefix" ] || { echo "FAIL: $program records \"$recorded\", not $prefix" >&2; exit 1; }
  echo "ok: $program records $prefix"
done
