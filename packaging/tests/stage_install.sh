#!/usr/bin/env bash
# Installs the build tree into a fresh prefix, as a user's
# `cmake --install BUILD --prefix PREFIX` would.
# Usage: stage_install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix"
