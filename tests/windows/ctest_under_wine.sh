#!/usr/bin/env bash
# Runs CTest in a cross-built tree (ctest_under_wine.sh build-windows [ctest options...]) with
# one Wine prefix for the whole run, made in a temporary folder first and removed, with its
# wineserver, at the end. Each test's Wine process then starts in a second or so.
set -euo pipefail

build="$1"
shift
source "$(dirname "$0")/wine_session.sh"
trap end_wine_session EXIT
start_wine_session
ctest --test-dir "$build" --output-on-failure "$@"
