#!/usr/bin/env bash
# Installs what the page's browser tests (tests/page) need on a Debian machine:
# Chromium and Firefox ESR from Debian, ImageMagick for the camera photos of the page benchmarks
# (bench/page) and of the rows test, Xvfb for the benchmarks' runs in a real browser window, and
# the npm packages pinned in tests/page/package-lock.json. With --bench, also Debian's wallpaper
# photos and PNGs, the real pictures the camera benchmarks scroll beside the ones they make.
# Safe to run again: it installs only what is missing or out of date.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v firefox-esr >/dev/null 2>&1 || missing+=(firefox-esr)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ -x /usr/bin/convert ] || missing+=(imagemagick)
command -v Xvfb >/dev/null 2>&1 || missing+=(xvfb)
if [ "${1:-}" = "--bench" ]; then
  [ -d /usr/share/wallpapers/Patak ] || missing+=(plasma-workspace-wallpapers)
  [ -d /usr/share/backgrounds/mate ] || missing+=(mate-backgrounds)
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing from Debian: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 20 ]; then
  echo "node $(node --version) is too old for playwright-core; node 20 or newer is needed" >&2
  exit 1
fi

# npm ci when node_modules is missing or was installed from another lock file.
cd "$root/tests/page"
stamp=node_modules/.installed-from-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  echo "Installing the npm packages of tests/page"
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
