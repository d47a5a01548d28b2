#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors and runs every test: for Linux,
# for Windows under Wine, on a build with the sanitizers, and each fuzz target for about a
# minute. Independent steps run side by side:
#
#   linux     build/          then side by side: its tests (CTest)  |  the Debian package, checked
#   windows   build-windows/  then side by side: its tests under Wine  |  the ZIP and installer,
#                             the ZIP checked; then the installer checked under Wine
#   sanitize  build-sanitize/ then its unit and black-box tests
#   fuzz      build-fuzz/     then each fuzz target, side by side
#
# The four builds share one pool of compile jobs. Every step that starts the gallery runs in a
# private network namespace of its own where the system allows it, so they never meet on port
# 6789, nor meet a gallery already running on this machine. Each step writes to
# build-logs/STEP.log; the end of the output gives each step's time, and the log of each step
# that failed. The benchmarks are not here: scripts/bench.sh runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
source scripts/trees.sh

jobs="$(nproc)"

install_test_deps() {
  bash scripts/install-build-deps.sh --tests
  bash scripts/install-page-test-deps.sh
}

# CTest: unit tests, black-box tests of build/gallery, the page's tests in Chromium. Then the
# Debian package: what it holds, lintian and its menu entry, then dpkg installs, starts and
# purges it in a throwaway root (tests/packaging/check_deb.sh).
linux() {
  configure_linux_tree
  cmake --build build
  step linux_tests isolated ctest --test-dir build --output-on-failure -j"$jobs"
  step deb_package deb_package
  wait_steps
}
deb_package() {
  cmake --build build --target package
  isolated timeout 300 bash tests/packaging/check_deb.sh build
}

# The Windows program. CTest runs every Windows test under Wine: the unit tests and gallery.exe
# end to end from Linux, with one Wine prefix, made in a temporary folder, for the whole run.
# Wine's sockets belong to its wineserver, so the wineserver starts inside the private network
# namespace too. Beside them the ZIP and the installer are made, and the ZIP's contents checked.
# Then the installer under Wine in a fresh prefix of its own: silent install, shortcut, Apps
# entry, a start from the shortcut, upgrade and uninstall
# (tests/packaging/check_windows_installer.sh). It waits for the tests: with two Wine sessions
# side by side on a busy machine, Wine now and then failed to start a program or to read the
# registry.
windows() {
  configure_windows_tree
  cmake --build build-windows
  step windows_tests isolated bash tests/windows/ctest_under_wine.sh build-windows -j"$jobs"
  step windows_packages windows_packages
  wait_steps
  step windows_installer isolated timeout 600 bash tests/packaging/check_windows_installer.sh \
    build-windows
  wait_steps
}
windows_packages() {
  cmake --build build-windows --target package
  bash tests/windows/check_package.sh build-windows/gallery-windows-x64.zip
}

# The unit and black-box tests once more, on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Any report aborts the program that made it; the black-box tests
# also fail on a report in the server's error stream or a server that died of a signal. The
# tests labelled "browser" are left out: they check the page, and read no server output.
sanitize() {
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALLERY_SANITIZE=ON
  cmake --build build-sanitize
  isolated ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE browser
}

# Each libFuzzer target (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) for about
# a minute. The corpus each grows and any failing input stay in build-fuzz/, its log in
# build-logs/fuzz_TARGET.log.
fuzz() {
  cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DGALLERY_WARNINGS_AS_ERRORS=ON
  cmake --build build-fuzz
  local target
  for target in request_decision json_string; do
    step "fuzz_$target" fuzz_one "$target"
  done
  wait_steps
}
fuzz_one() {
  local target="$1" corpus="build-fuzz/corpus/$1"
  mkdir -p "$corpus"
  local options=(-max_total_time=60 -artifact_prefix="build-fuzz/$target-")
  if [ -f "fuzz/$target.dict" ]; then
    options+=(-dict="fuzz/$target.dict")
  fi
  if ! "build-fuzz/${target}_fuzzer" "${options[@]}" "$corpus" "fuzz/seeds/$target"; then
    echo "fuzzing $target found a fault; the input that shows it is in build-fuzz/" >&2
    exit 1
  fi
}

step install install_test_deps
wait_steps

share_jobs "$jobs"
step linux linux
step windows windows
step sanitize sanitize
step fuzz fuzz
wait_steps
