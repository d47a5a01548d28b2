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
