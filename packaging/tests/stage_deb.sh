#!/usr/bin/env bash
# Builds the Debian package with CPack into STAGE/out and unpacks it into
# STAGE/root with dpkg-deb -x. Nothing is installed into the machine.
# Prints the package's name and size for the record.
# Usage: stage_deb.sh BUILD_DIR STAGE
set -euo pipefail
build=$1 stage=$2
rm -rf "$stage"
mkdir -p "$stage/out" "$stage/root"
cpack --config "$build/CPackConfig.cmake" -B "$stage/out"

shopt -s nullglob
debs=("$stage"/out/*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "expected one .deb in $stage/out, found ${#debs[@]}" >&2
  exit 1
fi
deb=${debs[0]}
ln -s "$deb" "$stage/package.deb"
dpkg-deb -x "$deb" "$stage/root"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -I "$deb"
