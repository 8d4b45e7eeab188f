#!/usr/bin/env bash
# Runs the freedesktop validators on an installed file and fails on any
# complaint, warnings included, not only on errors.
# Usage: validate.sh desktop FILE.desktop | validate.sh metainfo FILE.metainfo.xml
set -euo pipefail
kind=$1 file=$2
[ -f "$file" ] || { echo "no such file: $file" >&2; exit 1; }

case $kind in
  desktop)
    # desktop-file-validate exits 0 on warnings and hints; it says nothing
    # at all about a clean file.
    out=$(desktop-file-validate "$file" 2>&1) || { echo "$out" >&2; exit 1; }
    echo "desktop-file-validate $(basename "$file"): ${out:-no messages}"
    [ -z "$out" ] || exit 1
    ;;
  metainfo)
    # Errors, warnings and infos fail; pedantic notes are printed only (the
    # reverse-DNS id keeps its capital letter, as desktop ids usually do).
    status=0
    out=$(appstreamcli validate --no-net "$file" 2>&1) || status=$?
    echo "appstreamcli validate --no-net $(basename "$file"):"
    echo "$out"
    [ "$status" -eq 0 ] || exit 1
    if grep -qE '^[EWI]: ' <<<"$out"; then exit 1; fi
    echo "appstreamcli validate --no-net --pedantic:"
    appstreamcli validate --no-net --pedantic "$file" 2>&1 || true
    ;;
  *)
    echo "unknown kind: $kind" >&2
    exit 2
    ;;
esac
