#!/usr/bin/env bash
# On Wayland, a copy of skyloom in a folder that everybody may write to
# (mode 1777), where another user (uid 4242, made with setpriv) planted a
# title-bar plugin folder beside it, runs as root under a private headless
# weston, which leaves the title bars to the programs. Qt must not look for
# plugins in that folder, the title bar's included, when it decorates the
# main window. Taking root; skipped without it, or without weston.
#
# Usage: shared_folder_wayland_test.sh BUILD
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: planting files as another user (setpriv) takes root"
  exit 77
fi
command -v weston >/dev/null || { echo "skipped: no weston"; exit 77; }
wait_seconds=30
. "$here/../../tests/session_support.sh"

chmod 711 "$work"
shared=$work/shared
mkdir -m 1777 "$shared"
mkdir -m 700 "$work/runtime"
cp "$build/bin/skyloom" "$shared/"
setpriv --reuid=4242 --regid=4242 --clear-groups cp -r "$build/bin/wayland-decoration-client" "$shared/" ||
  fail "uid 4242 could not plant a plugin folder in $shared"

XDG_RUNTIME_DIR=$work/runtime weston --no-config --backend=headless-backend.so --socket=wayland-skyloom \
  >"$work/weston.log" 2>&1 &
session_pids+=($!)
wait_until "weston opens its Wayland socket" test -S "$work/runtime/wayland-skyloom"

XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=wayland-skyloom QT_QPA_PLATFORM=wayland QT_DEBUG_PLUGINS=1 \
  "$shared/skyloom" >"$work/out" 2>&1 &
session_pids+=($!)
# Qt looks for decorations when it decorates the first window.
wait_until "Qt looks for a title bar plugin" grep -q 'checking directory path ".*/wayland-decoration-client"' "$work/out"
! grep -F "checking directory path \"$shared" "$work/out" || fail "Qt looked for plugins in $shared"
echo "ok: the main window was decorated, and Qt took no plugin from $shared"
