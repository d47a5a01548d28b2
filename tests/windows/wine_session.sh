# Sourced by the scripts that run Windows programs under Wine (bash, set -euo pipefail):
#   source tests/windows/wine_session.sh; start_wine_session
# Makes a Wine prefix in a temporary folder, boots it once and keeps its wineserver running, so
# that each program then starts in a second or so. Sets `wine` and `wineserver`; the prefix and
# its wineserver go with end_wine_session, which the caller runs on exit.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_session_prefix=""
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine="$(command -v wine64)"

start_wine_session() {
  wine_session_prefix="$(mktemp -d "${TMPDIR:-/tmp}/gallery-wine.XXXXXX")"
  export WINEPREFIX="$wine_session_prefix"
  # The first start in a new prefix takes tens of seconds: made here, once.
  "$wine" wineboot --init >/dev/null 2>&1
  "$wineserver" -w
  "$wineserver" -p
  # Wine's own background services (services.exe, explorer.exe, ...) start with the first
  # program of a session and keep its output open as long as they live: start them here, with
  # their output going nowhere, so that no later program's output stays open after it ends.
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1
}

end_wine_session() {
  # Only a prefix this session made: never one the caller had.
  [ -n "${wine_session_prefix:-}" ] || return 0
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$wine_session_prefix"
}
