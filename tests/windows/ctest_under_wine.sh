#!/usr/bin/env bash
# Runs CTest in a cross-built tree (ctest_under_wine.sh build-windows [ctest options...]) with
# one Wine prefix for the whole run, made in a temporary folder first and removed, with its
# wineserver, at the end. Each test's Wine process then starts in a second or so.
set -euo pipefail

build="$1"
shift
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/gallery-wine.XXXXXX")"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64)"

finish() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT

# Made here, once: the first start in a new prefix takes tens of seconds. The wineserver then
# stays for the whole run instead of starting anew for each test.
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
"$wineserver" -p
# Wine's own background services (services.exe, explorer.exe, ...) start with the first
# program of a session and keep its output open as long as they live: start them here, with
# their output going nowhere, so that no test's output stays open after the test.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure "$@"
