#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-build-deps.sh --tests
bash scripts/install-page-test-deps.sh

# The tests bind the fixed port 6789. Where the system allows it they run in a private network
# namespace, so that a gallery already running on this machine neither disturbs them nor is
# disturbed by them.
isolated() {
  if unshare -n true 2>/dev/null && command -v ip >/dev/null; then
    unshare -n sh -c 'ip link set lo up && exec "$@"' isolated "$@"
  else
    "$@"
  fi
}

jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON -DGALLERY_BENCHMARKS=ON
cmake --build build -j"$jobs"
isolated ctest --test-dir build --output-on-failure -j"$jobs"

# The Windows program. gallery.exe, the Windows unit tests and the launch helper are
# cross-built with mingw-w64 into build-windows/, gallery.exe is packed into the ZIP and its
# contents checked, and then CTest runs every Windows test under Wine: the unit tests and
# gallery.exe end to end from Linux. One Wine prefix, made in a temporary folder, serves the
# whole run. Wine's sockets belong to its wineserver, so the server starts inside the private
# network namespace too.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON
cmake --build build-windows -j"$jobs"
cmake --build build-windows --target package
bash tests/windows/check_package.sh build-windows/gallery-windows-x64.zip
isolated bash tests/windows/ctest_under_wine.sh build-windows -j"$jobs"
