#!/usr/bin/env bash
# Checks the Windows ZIP: exactly gallery.exe, index.html and README.txt, the page the build
# assembled where the ZIP lies in its build folder, and a gallery.exe that needs no DLL beyond
# those every Windows system has.
set -euo pipefail

zip="$1"
/usr/bin/python3 - "$zip" <<'PY'
import os
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as archive:
    names = sorted(archive.namelist())
    expected = ["README.txt", "gallery.exe", "index.html"]
    assert names == expected, f"the ZIP holds {names}, not {expected}"
    assert archive.read("gallery.exe")[:2] == b"MZ", "gallery.exe is no Windows program"
    page = archive.read("index.html")
    assert b"gallery:" in page and b"6789" in page, "index.html is not the gallery page"
    built = os.path.join(os.path.dirname(sys.argv[1]), "index.html")
    if os.path.exists(built):
        with open(built, "rb") as f:
            assert page == f.read(), f"index.html is not the page the build assembled, {built}"
PY

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("gallery.exe", sys.argv[2])' "$zip" "$folder"
system_dlls="^(kernel32|msvcrt|ws2_32|mswsock|ole32|shell32|advapi32|user32)\.dll$"
dlls="$(x86_64-w64-mingw32-objdump -p "$folder/gallery.exe" | sed -n 's/^\s*DLL Name: //p')"
[ -n "$dlls" ] || { echo "gallery.exe: no import table found" >&2; exit 1; }
unexpected="$(tr 'A-Z' 'a-z' <<<"$dlls" | grep -Ev "$system_dlls" || true)"
if [ -n "$unexpected" ]; then
  echo "gallery.exe needs DLLs that Windows does not bring: $unexpected" >&2
  exit 1
fi
echo "$zip: gallery.exe, index.html and README.txt; gallery.exe imports only $(tr '\n' ' ' <<<"$dlls")"
