#!/usr/bin/env bash
# Runs lintian on the built Debian package and fails on any error or
# warning; its notes of lower levels are printed for the record.
# Usage: check_lintian.sh PACKAGE.deb
set -euo pipefail
deb=$1
# lintian reads its profile and its tags itself; it warns when run as root,
# which the test may well be, and that note is not about the package.
status=0
out=$(lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" 2>&1) || status=$?
out=$(grep -v '^running with root privileges is not recommended!$' <<<"$out" || true)
echo "lintian $(lintian --print-version) on $(basename "$(readlink -f "$deb")"):"
echo "${out:-no tags}"
[ "$status" -eq 0 ] || exit 1
if grep -qE '^[EW]: ' <<<"$out"; then exit 1; fi
