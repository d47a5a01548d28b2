#!/usr/bin/env bash
# Runs one Windows program under Wine: run_under_wine.sh program.exe [arguments...]
#
# The Wine prefix is $WINEPREFIX when the caller made one (scripts/test.sh makes one for a whole
# test run, since creating a prefix takes many seconds); otherwise a private prefix in a
# temporary folder, removed with its wineserver afterwards. Wine needs no display here: the
# Mono and Gecko installers, the only parts that would open windows, are switched off.
#
# Wine replaces USERPROFILE by its own profile folder in every program started from Linux. So
# when GALLERY_WINE_LAUNCHER names launch_with_profile.exe, the program is started through it,
# and it sets USERPROFILE back to the value given here, or removes it when it was unset.
set -euo pipefail

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64

own_prefix=""
if [ -z "${WINEPREFIX:-}" ]; then
  own_prefix="$(mktemp -d "${TMPDIR:-/tmp}/gallery-wine.XXXXXX")"
  export WINEPREFIX="$own_prefix"
  wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
  trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; rm -rf "$own_prefix"' EXIT
fi

command=("$@")
if [ -n "${GALLERY_WINE_LAUNCHER:-}" ]; then
  if [ -n "${USERPROFILE+set}" ]; then
    export GALLERY_WINE_USERPROFILE="$USERPROFILE"
  else
    unset GALLERY_WINE_USERPROFILE
  fi
  command=("$GALLERY_WINE_LAUNCHER" "$@")
fi

if [ -z "$own_prefix" ]; then
  exec "$wine" "${command[@]}"
fi
# With a prefix of our own the shell stays to clean it up, and passes on how the program ended.
trap 'kill -TERM "$child" 2>/dev/null || true' TERM INT
"$wine" "${command[@]}" &
child=$!
status=0
wait "$child" || status=$?
# A signal ends the first wait early; the second one waits for the program itself.
if kill -0 "$child" 2>/dev/null; then
  status=0
  wait "$child" || status=$?
fi
exit "$status"
