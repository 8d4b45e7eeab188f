#!/usr/bin/env bash
# Checks that an install gives campaign files their type and opens them with
# Skyloom: the type's XML, the desktop entry and the icon are copied into a
# private data folder, its MIME database is built there, and xdg-mime is
# asked about a campaign file, both by its name and by its content. Nothing
# of the machine's own databases or settings is read or changed.
# Usage: check_mime.sh PREFIX APP_ID
set -euo pipefail
prefix=$1
id=$2
type=application/x-skyloom-campaign
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data/mime/packages" "$data/applications" "$work/config" "$work/home"
cp "$prefix/share/mime/packages/$id.xml" "$data/mime/packages/"
cp "$prefix/share/applications/$id.desktop" "$data/applications/"
export HOME=$work/home XDG_DATA_HOME=$data XDG_DATA_DIRS=$data XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-mime-database "$data/mime"
update-desktop-database "$data/applications"

grep -qx "MimeType=$type;" "$data/applications/$id.desktop" || fail "the desktop entry names no $type"
grep -q '^Exec=skyloom %f$' "$data/applications/$id.desktop" || fail "the desktop entry does not pass the file"
for size in 16x16 32x32 scalable; do
  ls "$prefix/share/icons/hicolor/$size/mimetypes/application-x-skyloom-campaign."* >/dev/null 2>&1 ||
    fail "no $size icon for $type"
done

# A campaign as Skyloom writes it begins so; a copy without the ending is
# known by its content.
printf '{\n "format": "skyloom-campaign",\n "version": 1\n}\n' >"$work/tonight.skyloom"
cp "$work/tonight.skyloom" "$work/tonight"
printf '{"name": "x"}\n' >"$work/other.json"
for file in tonight.skyloom tonight; do
  found=$(xdg-mime query filetype "$work/$file")
  [ "$found" = "$type" ] || fail "xdg-mime gives $file the type '$found'"
done
found=$(xdg-mime query filetype "$work/other.json")
[ "$found" != "$type" ] || fail "another program's JSON was taken for a campaign"
opener=$(xdg-mime query default "$type")
[ "$opener" = "$id.desktop" ] || fail "xdg-mime opens $type with '$opener'"
echo "campaign files are $type and open with $opener"
