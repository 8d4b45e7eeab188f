#!/usr/bin/env bash
# The Windows installer as a user meets it, under wine in a fresh prefix
# on a private X server (run it under scripts/with-xvfb), every step
# silent (/S) as a deployment tool would run it:
# - an earlier version (the same install tree with a file of its own,
#   compiled as 0.9.0) installs, and the new installer replaces it: one
#   Installed apps entry, the new version's files and no others;
# - that entry names Skyloom, its version, publisher, icon and size, and
#   the folder under %LOCALAPPDATA%\Programs that holds exactly the ZIP's
#   install tree and the uninstaller, papers included;
# - the Start-menu shortcut points at that folder's skyloom.exe, with its
#   icon; started from there, the main window maps and Help shows the
#   viewer; a campaign named on its command line opens, or is refused in
#   a box when it is none;
# - the installer and the uninstaller each describe themselves in their
#   version resource, with the licence's copyright line, year and all;
# - the uninstaller leaves no file, folder, shortcut or registry key.
#
# Usage: installer_test.sh SETUP.EXE INSTALL_TREE LICENSE MAKE_INSTALLER.CMAKE MAKENSIS ICO WINDRES KEEPING_TOOL.EXE WINE_ENV_FILE
set -euo pipefail
setup=$(realpath "$1")
tree=$(realpath "$2")
license=$3
make_installer=$(realpath "$4")
makensis=$5
ico=$(realpath "$6")
windres=$7
keeping_tool=$(realpath "$8")
# The build tree's Qt and mingw DLLs, for the keeping tool alone: the
# installed programs must find their own.
build_winepath=$(. "$9" && echo "$WINEPATH")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-windows.sh"
unset WINEPATH
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
version=$(sed -n 's/^Skyloom \([0-9][0-9.]*\) for Windows$/\1/p' "$tree/README.txt")

# reg_value NAME: a value of Skyloom's Installed apps entry, or nothing.
# Every value read this way exists, so reg.exe failing is wine's trouble,
# seen once on a loaded machine just after a program of the prefix ended:
# it is tried again a few times, each failure told on stderr, and then the
# read fails (what reg.exe said last is in $work/reg.log, which fail shows).
reg_value() {
  local out tries=1
  until out=$(wine reg query "$uninstall_key\\Skyloom" /v "$1" 2>"$work/reg.log"); do
    echo "note: reg.exe failed reading $1 (try $tries): $(tr -d '\r' <"$work/reg.log" | head -n3)" >&2
    [ "$tries" -lt 5 ] || return 1
    tries=$((tries + 1))
  done
  tr -d '\r' <<<"$out" | awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
# How many entries in Installed apps are called Skyloom.
entries() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' |
    grep -cE '^ +DisplayName +REG_SZ +Skyloom$' || true
}
# Every file and folder the user's part of the prefix holds, but those in
# the temporary folder (%TEMP%, in wine C:\users\NAME\Temp), where the
# uninstaller runs a copy of itself that Windows deletes at the next start.
user_files() {
  (cd "$WINEPREFIX/drive_c/users" && find . -path './*/Temp' -prune -o -print | sort)
}
# run_installer NAME SETUP.EXE: runs an installer silently; it ends when done.
run_installer() {
  wine "$2" /S >"$work/$1.log" 2>&1 || fail "$2 /S failed"
  folder=$(winepath -u "$(reg_value InstallLocation)" 2>/dev/null)
  [ -d "$folder" ] || fail "after $1 the entry names no folder: \"$(reg_value InstallLocation)\""
}

before=$(user_files)

# An earlier version, with a file that the new one no longer has (packed
# with the quicker zlib, as nothing here looks at its size).
mkdir "$work/old-tree"
cp -r "$tree/." "$work/old-tree"
echo "only in 0.9.0" >"$work/old-tree/obsolete.txt"
cmake -DMAKENSIS="$makensis" -DICON="$ico" -DSTAGE="$work/old-tree" -DVERSION=0.9.0 \
  -DOUTFILE="$work/skyloom-0.9.0-setup.exe" -DCOMPRESSOR=zlib -P "$make_installer" >"$work/makensis.log" 2>&1 ||
  fail "cannot make the 0.9.0 installer"
run_installer old "$work/skyloom-0.9.0-setup.exe"
[ "$(reg_value DisplayVersion)" = 0.9.0 ] && [ -f "$folder/obsolete.txt" ] ||
  fail "0.9.0 did not install: version \"$(reg_value DisplayVersion)\""
echo "ok: 0.9.0 installed into $folder"

run_installer new "$setup"
[ "$(entries)" = 1 ] || fail "Installed apps lists Skyloom $(entries) times after the upgrade"
[ "$(reg_value DisplayVersion)" = "$version" ] || fail "the entry says version \"$(reg_value DisplayVersion)\", not $version"
location=$(reg_value InstallLocation) || fail "cannot read the entry's InstallLocation"
case $location in
  'C:\users\'*'\AppData\Local\Programs\Skyloom') ;;
  *) fail "Skyloom went to $location, not %LOCALAPPDATA%\\Programs\\Skyloom" ;;
esac
diff <(cd "$tree" && find . | sort) <(cd "$folder" && find . ! -name uninstall.exe | sort) >"$work/files.log" ||
  fail "the installed files are not the install tree's (and uninstall.exe)"
diff -r --exclude=uninstall.exe "$tree" "$folder" >"$work/files.log" || fail "an installed file differs from the install tree's"
echo "ok: $version replaced 0.9.0 in $location, with one entry and the install tree's files"

# The entry as Installed apps shows it.
[ "$(reg_value DisplayName)" = Skyloom ] || fail "the entry is named \"$(reg_value DisplayName)\""
[ -n "$(reg_value Publisher)" ] || fail "the entry names no publisher"
[ "$(reg_value DisplayIcon)" = "$location\\skyloom.exe,0" ] || fail "the entry's icon is \"$(reg_value DisplayIcon)\""
[ "$(reg_value QuietUninstallString)" = "\"$location\\uninstall.exe\" /S" ] ||
  fail "the entry's silent uninstall is \"$(reg_value QuietUninstallString)\""
size=$(($(reg_value EstimatedSize)))
actual=$(du -sk "$folder" | cut -f1)
[ "$size" -gt $((actual * 9 / 10)) ] && [ "$size" -lt $((actual * 11 / 10)) ] ||
  fail "the entry's size is $size KiB, the folder's $actual KiB"
echo "ok: the entry names Skyloom $version, $(reg_value Publisher), its icon and $size KiB"
"$here/check_papers.sh" "$folder" "$license" >"$work/papers.log" 2>&1 || fail "the installed folder lacks its papers"

# What Explorer's Details tab shows of the installer and of the installed
# uninstaller, as the resource compiler reads it back.
version_string() {  # FILE NAME
  "$windres" -i "$1" -O rc 2>/dev/null | sed -n "s/^ *VALUE \"$2\", \"\(.*\)\"\$/\1/p"
}
copyright="$(grep -m1 '^Copyright ' "$license"). MIT License."
while IFS='|' read -r file description; do
  [ "$(version_string "$file" FileDescription)" = "$description" ] ||
    fail "$(basename "$file") describes itself as \"$(version_string "$file" FileDescription)\", not \"$description\""
  [ "$(version_string "$file" LegalCopyright)" = "$copyright" ] ||
    fail "$(basename "$file") says \"$(version_string "$file" LegalCopyright)\", not \"$copyright\""
  [ "$(version_string "$file" FileVersion)" = "$version" ] ||
    fail "$(basename "$file") is version \"$(version_string "$file" FileVersion)\", not $version"
done <<PROGRAMS
$setup|Skyloom $version Setup
$folder/uninstall.exe|Skyloom Uninstaller
PROGRAMS
echo "ok: the installer and the uninstaller describe themselves, with \"$copyright\""

# Campaign files open with the installed program, for this user only.
classes='HKCU\Software\Classes'
# class_value KEY: the default value of a key under the user's classes.
class_value() {
  wine reg query "$classes\\$1" /ve 2>/dev/null | tr -d '\r' |
    awk '$1 == "(Default)" || $1 == "(default)" { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
progid=$(class_value .skyloom)
[ -n "$progid" ] || fail "no .skyloom under $classes"
[ "$(class_value "$progid\\shell\\open\\command")" = "\"$location\\skyloom.exe\" \"%1\"" ] ||
  fail "a campaign opens with \"$(class_value "$progid\\shell\\open\\command")\""
[ "$(class_value "$progid\\DefaultIcon")" = "$location\\skyloom.exe,0" ] ||
  fail "a campaign's icon is \"$(class_value "$progid\\DefaultIcon")\""
wine reg query 'HKLM\Software\Classes\.skyloom' >/dev/null 2>&1 && fail "the type was registered for every user"
echo "ok: .skyloom is $progid, opened by $location\\skyloom.exe"

# The Start-menu shortcut: its target path is kept in the .lnk as 8-bit
# text, and its icon's file as its last UTF-16 string, when the flags at
# byte 20 have HasIconLocation (0x80).
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Skyloom.lnk')
[ -n "$shortcut" ] || fail "no Skyloom.lnk in the Start menu"
target=$(strings -a "$shortcut" | grep -i '^[a-z]:\\.*skyloom\.exe$' | head -n1)
[ "$target" = "$location\\skyloom.exe" ] || fail "the shortcut points at \"$target\", not $location\\skyloom.exe"
flags=$(od -An -tu4 -j20 -N4 "$shortcut")
icon=$(strings -a -el "$shortcut" | tail -n1)
(( flags & 0x80 )) && [[ $icon == *"$target" ]] || fail "the shortcut takes its icon from \"$icon\", not skyloom.exe"
echo "ok: the Start-menu shortcut starts $target"

mkdir "$work/cwd"
cd "$work/cwd"
start skyloom "$target"
skyloom_pid=$started_pid
main=$(wait_for_window Skyloom "from the shortcut's skyloom.exe")
check_client_area "$main" Skyloom Form1
click_control "$main" Form1_Command6  # Help
check_help_viewer 1
kill "$skyloom_pid"
wait "$skyloom_pid" || true

# A file named on the command line, as the open command of .skyloom names
# it: one that is no campaign is refused in a box of its own.
printf 'not a campaign\n' >"$work/cwd/broken.skyloom"
start refused "$target" "$(winepath -w "$work/cwd/broken.skyloom")"
refused_pid=$started_pid
wait_for_window "Open Campaign" "for a broken file named to skyloom.exe" >/dev/null
kill "$refused_pid"
wait "$refused_pid" || true
echo "ok: skyloom.exe refuses a broken file named on its command line"

# A good campaign, saved by the same campaign code with no windows and two
# days played, opens from the command line: Skyloom then adds it to the
# recent campaigns in the user's config folder, which it does only once a
# file has been read and put in place.
good="$work/cwd/Kampagne für Jörg.skyloom"
good_windows=$(winepath -w "$good")
printf 'next\nnext\nfinish\nquit\n' | WINEPATH=$build_winepath wine "$keeping_tool" "$good_windows" >"$work/keeping.log" 2>&1 ||
  fail "the keeping tool could not save a campaign"
tr -d '\r' <"$work/keeping.log" | grep -qx 'day 2' || fail "the keeping tool did not play two days"
start opened "$target" "$good_windows"
opened_pid=$started_pid
recent="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/skyloom/recent-campaigns"
# The list holds absolute paths as Qt writes them, with forward slashes.
lists_good() { [ -f "$recent" ] && tr -d '\r' <"$recent" | grep -qxF "${good_windows//\\//}"; }
wait_until "skyloom.exe opening the campaign named on its command line" lists_good
has_window "Open Campaign" && fail "skyloom.exe refused the good campaign named on its command line"
kill "$opened_pid"
wait "$opened_pid" || true
echo "ok: skyloom.exe opens a good campaign named on its command line"
cd "$work"

# The uninstaller copies itself away and returns at once; the copy does the work.
uninstall=$(reg_value UninstallString) || fail "cannot read the entry's UninstallString"
[ -n "$uninstall" ] || fail "the entry has no UninstallString"
wine "${uninstall//\"/}" /S >"$work/uninstall.log" 2>&1 || fail "$uninstall /S failed"
gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && [ "$(entries)" = 0 ]; }
wait_until "the uninstaller removing the folder, the shortcut and the entry" gone
# What the user made stays: the recent campaigns in the config folder.
diff <(echo "$before") <(user_files | grep -v '^\./[^/]*/AppData/Local/skyloom\(/\|$\)') >"$work/left.log" ||
  fail "the uninstall left files behind: $(cat "$work/left.log")"
[ -f "$recent" ] || fail "the uninstall removed the user's recent campaigns"
wine reg query "$uninstall_key\\Skyloom" >/dev/null 2>&1 && fail "the uninstall left its registry key"
for key in .skyloom "$progid"; do
  wine reg query "$classes\\$key" >/dev/null 2>&1 && fail "the uninstall left $classes\\$key"
done
echo "ok: uninstalled, with nothing left behind but the user's own recent campaigns"
