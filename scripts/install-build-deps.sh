#!/usr/bin/env bash
# Installs what building the gallery needs on Debian, skipping what is already there.
set -euo pipefail

packages=(cmake g++ make libboost1.81-dev esbuild)
if [ "${1:-}" = "--tests" ]; then
  packages+=(googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev python3-websockets
             python3-pytest util-linux iproute2 strace)
  # The sanitizer build and the fuzz targets: libFuzzer comes with clang.
  packages+=(clang-14 libclang-rt-14-dev)
  # The Windows program: cross-built with mingw-w64 and tested under Wine.
  packages+=(g++-mingw-w64-x86-64-posix wine wine64)
  # The packages and their checks: the installer, the Debian package's dependency list, its
  # lint and its menu entry, and xdg-open, which the installed package depends on.
  packages+=(nsis dpkg-dev file lintian desktop-file-utils xdg-utils)
elif [ "${1:-}" = "--packages" ]; then
  # What scripts/package.sh builds: the Debian package, and the Windows installer and ZIP.
  packages+=(dpkg-dev file g++-mingw-w64-x86-64-posix nsis)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -o DPkg::Lock::Timeout=600 \
    "${missing[@]}"
fi
