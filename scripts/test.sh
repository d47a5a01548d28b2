#!/usr/bin/env bash
# Installs what the tests need, builds with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-build-deps.sh --tests

jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGALLERY_WARNINGS_AS_ERRORS=ON -DGALLERY_BENCHMARKS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
