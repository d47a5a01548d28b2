#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors and runs every test, for Linux
# and for Windows under Wine; then runs the Linux unit and black-box tests again under the
# sanitizers, and each fuzz target for about a minute.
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
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON -DBUILD_TESTING=ON \
  -DGALLERY_BENCHMARKS=ON
cmake --build build -j"$jobs"
isolated ctest --test-dir build --output-on-failure -j"$jobs"

# The Debian package: what it holds, lintian and its menu entry, then dpkg installs, starts and
# purges it in a throwaway root (tests/packaging/check_deb.sh).
cmake --build build --target package
isolated timeout 300 bash tests/packaging/check_deb.sh build

# The page on a folder of camera photos, against a plain grid of lazy images and the same
# folder as thumbnails, measured in the same run: a report, not a test. It runs outside the
# private network namespace, where Chromium loads file pictures several times slower, and
# first makes sure that port 6789 is free. About two minutes.
timeout 600 node bench/page/camera_scroll.mjs

# The Windows program. gallery.exe, the Windows unit tests and the launch helper are
# cross-built with mingw-w64 into build-windows/, gallery.exe is packed into the ZIP and its
# contents checked, and then CTest runs every Windows test under Wine: the unit tests and
# gallery.exe end to end from Linux. One Wine prefix, made in a temporary folder, serves the
# whole run. Wine's sockets belong to its wineserver, so the server starts inside the private
# network namespace too.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON -DGALLERY_BENCHMARKS=ON
cmake --build build-windows -j"$jobs"
cmake --build build-windows --target package
bash tests/windows/check_package.sh build-windows/gallery-windows-x64.zip
# The installer under Wine, in a fresh prefix of its own: silent install, shortcut, Apps entry,
# a start from the shortcut, upgrade and uninstall (tests/packaging/check_windows_installer.sh).
isolated timeout 600 bash tests/packaging/check_windows_installer.sh build-windows
isolated bash tests/windows/ctest_under_wine.sh build-windows -j"$jobs"
# The Windows listing against FindFirstFileExW under Wine: its time and host stat calls, as ratios.
timeout 600 bash bench/windows/run_under_wine.sh build-windows

# Sanitizers: the unit and black-box tests once more, on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report aborts the program that made it; the black-box tests
# also fail on a report in the server's error stream or a server that died of a signal.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALLERY_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
# The browser tests of the page are left out: they check the page, and read no server output.
isolated ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -E page_browser

# Fuzzing: each libFuzzer target (clang, with AddressSanitizer and UndefinedBehaviorSanitizer)
# for about a minute. The corpus each grows, its log and any failing input stay in build-fuzz/.
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DGALLERY_WARNINGS_AS_ERRORS=ON
cmake --build build-fuzz -j"$jobs"
for target in request_decision json_string; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  options=(-max_total_time=60 -artifact_prefix="build-fuzz/$target-")
  if [ -f "fuzz/$target.dict" ]; then
    options+=(-dict="fuzz/$target.dict")
  fi
  # libFuzzer reports every input that grows the corpus: keep that in a log, show the outcome.
  log="build-fuzz/$target.log"
  if ! "build-fuzz/${target}_fuzzer" "${options[@]}" "$corpus" "fuzz/seeds/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzzing $target found a fault; the input that shows it is in build-fuzz/" >&2
    exit 1
  fi
  echo "fuzzing $target: $(grep -E '^Done ' "$log")"
done
