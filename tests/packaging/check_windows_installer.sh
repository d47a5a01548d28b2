#!/usr/bin/env bash
# Installs, starts, upgrades and removes the Windows installer of a cross-built tree under Wine,
# in a fresh prefix with a home folder of its own: check_windows_installer.sh build-windows
#
# It starts gallery.exe, which listens on port 6789: run it in a private network namespace,
# as scripts/test.sh does. An older installer (version 0.9.0) for the upgrade is made here from
# the same tree with cpack.
set -euo pipefail
# Stopped from outside (a time limit), it still cleans up after itself.
trap 'exit 1' TERM INT

build="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
setup="$build/gallery-$version-windows-x64-setup.exe"
zip="$build/gallery-windows-x64.zip"
[ -f "$setup" ] && [ -f "$zip" ] || { echo "build the packages first: $setup, $zip" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/gallery-installer.XXXXXX")"
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko installers (they would open windows), and no menu entries on this machine
# for the shortcuts made in the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
finish() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$HOME/Desktop" "$work/bin" "$work/expected"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
quiet() { "$wine" "$@" </dev/null >/dev/null 2>&1; }
unix_path() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
registry_value() {
  "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gallery' /v "$1" \
    2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

echo "making the older installer (0.9.0) for the upgrade"
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work/older" \
  -D CPACK_PACKAGE_VERSION=0.9.0 -D CPACK_PACKAGE_FILE_NAME=gallery-0.9.0-windows-x64 >/dev/null
older="$work/older/gallery-0.9.0-windows-x64-setup.exe"

"$wine" wineboot --init >/dev/null 2>&1
# The page is opened by its file association: winebrowser, which hands it to xdg-open, here
# one that records what it was given and where it was started.
quiet reg add 'HKCR\.html' /ve /d htmlfile /f
quiet reg add 'HKCR\htmlfile\shell\open\command' /ve /d 'C:\windows\system32\winebrowser.exe "%1"' /f
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s|%s\n' "\$*" "\$PWD" >>"$work/launches"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

profile="$(unix_path "$("$wine" cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')")"
desktop="$(realpath "$profile/Desktop")"
touch "$desktop/installed.png"
default_folder="$profile/AppData/Local/Programs/Gallery"
start_menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
shortcut="$start_menu/Gallery.lnk"
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$zip" "$work/expected"

# Two Windows programs alike but for the time stamp and check sum that stripping writes anew.
same_program() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys
def without_stamps(path):
    data = bytearray(open(path, "rb").read())
    pe, = struct.unpack_from("<I", data, 0x3C)
    data[pe + 8:pe + 12] = bytes(4)     # TimeDateStamp
    data[pe + 88:pe + 92] = bytes(4)    # CheckSum of the optional header
    return data
sys.exit(without_stamps(sys.argv[1]) != without_stamps(sys.argv[2]))
PY
}

# The folder holds exactly what the installer brings, each file as in the ZIP.
check_installed() {
  local folder="$1" wanted="$2"
  [ -d "$folder" ] || fail "no install folder $folder"
  local names
  names="$(cd "$folder" && ls | tr '\n' ' ')"
  [ "$names" = "README.txt gallery.exe index.html uninstall.exe " ] ||
    fail "the install folder holds $names"
  same_program "$folder/gallery.exe" "$work/expected/gallery.exe" ||
    fail "gallery.exe differs from the ZIP's"
  for name in index.html README.txt; do
    cmp -s "$folder/$name" "$work/expected/$name" || fail "$name differs from the ZIP's"
  done
  local windows_folder
  windows_folder="$(registry_value InstallLocation)"
  [ "$(unix_path "$windows_folder")" -ef "$folder" ] ||
    fail "the Apps entry names $windows_folder as the install location"
  [ "$(registry_value DisplayVersion)" = "$wanted" ] ||
    fail "the Apps entry says version $(registry_value DisplayVersion), not $wanted"
  [ "$(registry_value DisplayName)" = Gallery ] || fail "the Apps entry is not named Gallery"
  [ -n "$(registry_value Publisher)" ] || fail "the Apps entry names no publisher"
  [ "$(registry_value DisplayIcon)" = "$windows_folder\\gallery.exe,0" ] ||
    fail "the Apps entry's icon is $(registry_value DisplayIcon)"
  [ "$(registry_value UninstallString)" = "\"$windows_folder\\uninstall.exe\"" ] ||
    fail "the Apps entry's uninstaller is $(registry_value UninstallString)"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut"
  local link
  link="$(/usr/bin/python3 "$here/shell_link.py" "$shortcut")"
  /usr/bin/python3 - "$link" "$windows_folder" <<'PY' || fail "the shortcut is wrong: $link"
import json, sys
link, folder = json.loads(sys.argv[1]), sys.argv[2]
assert link["target"].lower() == (folder + "\\gallery.exe").lower(), link["target"]
assert link["working_folder"].lower() == folder.lower(), link["working_folder"]
assert link["icon_location"].lower() == (folder + "\\gallery.exe").lower(), link["icon_location"]
PY
  [ ! -e "$profile/Desktop/Gallery.lnk" ] || fail "a desktop shortcut nobody asked for"
}

# The uninstaller copies itself away and returns at once; the copy does the removal. It is
# done once the uninstaller's processes are gone: the wineserver ends when its last one does.
uninstall() {
  quiet "$(unix_path "$(registry_value InstallLocation)")/uninstall.exe" /S
  "$wineserver" -w 2>/dev/null || true
  [ -z "$(registry_value DisplayName)" ] || fail "the Apps entry stays after uninstalling"
  [ ! -e "$shortcut" ] || fail "the Start-menu shortcut stays after uninstalling"
}

echo "gallery.exe carries its icon, its manifest (long paths) and its version"
resources="$(x86_64-w64-mingw32-windres -J coff -O rc -i "$work/expected/gallery.exe")"
grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "gallery.exe has no icon"
grep -q 'RT_MANIFEST' <<<"$resources" || fail "gallery.exe has no manifest"
grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" || fail "gallery.exe has no version"
grep -aq '<ws2:longPathAware>true</ws2:longPathAware>' "$work/expected/gallery.exe" ||
  fail "gallery.exe is not long-path aware"

echo "a silent install into %LOCALAPPDATA%\\Programs\\Gallery"
quiet "$setup" /S || fail "the silent install failed"
check_installed "$default_folder" "$version"

echo "started from its shortcut, gallery.exe opens the page from the install folder and answers"
(cd / && exec "$wine" start /unix "$shortcut" </dev/null >/dev/null 2>&1)
reply="$(/usr/bin/python3 "$here/ask_gallery.py" gallery: 60)" || fail "no reply from gallery.exe"
grep -q '"name": *"installed.png"' <<<"$reply" || fail "the reply does not list the Desktop: $reply"
for _ in $(seq 100); do
  [ -s "$work/launches" ] && break
  sleep 0.2
done
[ -s "$work/launches" ] || fail "the page was not opened"
IFS='|' read -r page started_in <"$work/launches"
[ "${page#file://}" -ef "$default_folder/index.html" ] || fail "the page opened was $page"
[ "$started_in" -ef "$default_folder" ] || fail "gallery.exe ran in $started_in"

echo "while gallery.exe runs, a silent install waits, then fails and changes nothing"
before="$(stat -c %Y "$default_folder/gallery.exe")"
status=0
quiet "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "an install over a running gallery.exe ended with $status, not 2"
[ "$(stat -c %Y "$default_folder/gallery.exe")" = "$before" ] || fail "gallery.exe was touched"
check_installed "$default_folder" "$version"
quiet taskkill /IM gallery.exe /F || true

echo "a second install over the first"
quiet "$setup" /S || fail "the second install failed"
check_installed "$default_folder" "$version"

echo "a silent uninstall leaves nothing"
uninstall
[ ! -e "$default_folder" ] || fail "the install folder stays: $(ls -A "$default_folder")"

echo "an upgrade: 0.9.0 installed with /D= into a folder of the user's choice, then $version"
chosen="$work/prefix/drive_c/Apps/Gallery"
quiet "$older" /S '/D=C:\Apps\Gallery' || fail "the older install failed"
[ "$(registry_value DisplayVersion)" = 0.9.0 ] || fail "the older version is not installed"
echo "changed by hand" >>"$chosen/index.html"
quiet "$setup" /S || fail "the upgrade failed"
check_installed "$chosen" "$version"
[ ! -e "$default_folder" ] || fail "the upgrade went to the default folder, not the installed one"

echo "uninstalling leaves what the user put in the folder, and only that"
echo "mine" >"$chosen/notes.txt"
uninstall
[ "$(ls -A "$chosen")" = notes.txt ] || fail "after uninstalling the folder holds $(ls -A "$chosen")"
echo "the Windows installer works"
