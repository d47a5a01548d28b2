#!/usr/bin/env bash
# Builds the gallery and starts it from build/, where the page lies beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-build-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DGALLERY_BENCHMARKS=OFF
cmake --build build -j"$(nproc)" --target gallery companion_page

# On Linux the profile folder is the home folder unless told otherwise.
export USERPROFILE="${USERPROFILE:-$HOME}"
cd build
exec ./gallery
