#!/usr/bin/env bash
# Checks the control fields of the built Debian package: its name, version,
# section and architecture, a maintainer, and a Depends field that
# dpkg-shlibdeps filled from the libraries the programs link, besides the
# font the captions are laid out in.
# Usage: check_deb_control.sh PACKAGE.deb VERSION
set -euo pipefail
deb=$1 version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb -f "$deb" "$1"; }

dpkg-deb -f "$deb"
[ "$(field Package)" = skyloom ] || fail "Package is '$(field Package)', expected skyloom"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
[ "$(field Section)" = misc ] || fail "Section is '$(field Section)', expected misc"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)', expected $(dpkg --print-architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

depends=$(field Depends)
[ -n "$depends" ] || fail "Depends is empty"
# dpkg-shlibdeps names each library package with a minimum version taken
# from its symbols; Qt Widgets and the C and C++ libraries are always among
# them.
# The caption face is named too, with no version.
[[ ", $depends," == *", fonts-liberation2,"* ]] || fail "Depends does not name fonts-liberation2: $depends"
for library in libqt6widgets6 libc6 libstdc++6; do
  [[ ", $depends" == *", $library (>= "* ]] ||
    fail "Depends does not name $library with a version: $depends"
done

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "control fields are as expected"
