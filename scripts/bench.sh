#!/usr/bin/env bash
# Installs what the benchmarks need, builds what they run, and runs every benchmark, one after
# another (each is timed: none runs beside another). Each prints its figures against a floor
# measured in the same run; the end of the output is a table of them all.
#   bash scripts/bench.sh              every benchmark
#   bash scripts/bench.sh NAME...      only those (names as in the list below)
# Each benchmark writes to build-logs/bench_NAME.log. The command fails if any benchmark failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
source scripts/trees.sh

names=() builds=() figures=() commands=() selected=()
# benchmark NAME 'TREE/TARGET...' 'FIGURES' COMMAND...: builds each TARGET in TREE (build or
# build-windows), runs COMMAND, and shows the lines of its output that match the extended regex
# FIGURES in the table at the end.
benchmark() {
  names+=("$1") builds+=("$2") figures+=("$3")
  shift 3
  commands+=("$(printf '%q ' "$@")")
}

# ---- The benchmarks, in the order they run ------------------------------------------------
# One line each. A benchmark that starts the gallery runs `isolated`, in a network namespace of
# its own, since it binds port 6789.

# Listing a tree of 2,000 folders of 50 pictures plus 20,000 loose ones, and a flat folder of
# 100,000, in process, against a plain readdir pass over the same directories.
benchmark listing 'build/listing_benchmark' '^ratio ' \
  /usr/bin/python3 bench/floor_ratios.py build/bench/listing_benchmark \
  Get/Readdir FlatGet/FlatReaddir
# One request for each of them end to end over loopback against build/gallery, against the
# same floor.
benchmark end_to_end 'build/end_to_end_benchmark' '^ratio ' \
  isolated /usr/bin/python3 bench/floor_ratios.py build/bench/end_to_end_benchmark \
  EndToEndAlbums/ReaddirAlbums EndToEndFlat/ReaddirFlat
# 100,000 requests from 64 clients at once, every reply checked, and the service's memory. It
# has no floor: its figures are the rate, the failures and the growth of memory.
benchmark load 'build/gallery build/gallery_load' '^(requests|requests/s|service RSS): ' \
  isolated /usr/bin/python3 bench/load/run_load.py
# A plain request while peers that never read have asked for more than the replies held may
# take, against the same request with nothing held; and the service's peak memory.
benchmark held_replies 'build/gallery' '^(floor:|held:|ratio |service memory:)' \
  isolated /usr/bin/python3 bench/held_replies/run_held_replies.py
# The Windows listing under Wine against a bare FindFirstFileExW pass: time and host stat calls.
benchmark windows 'build-windows/windows_listing_benchmark' '^windows listing of ' \
  timeout 600 bash bench/windows/run_under_wine.sh build-windows
# The page on 300 camera photos and on 300 of Debian's wallpapers, scrolled at 150 ms, 450 ms
# and 1 s a screen, flung to the end, and down and back up, against a plain grid of lazy images
# in the same run: longest main-thread task (frame gap in Firefox), peak memory, blank screens.
benchmark camera_scroll 'build/gallery' '^# (first screen|goals)' \
  isolated timeout 2400 node bench/page/camera_scroll.mjs
benchmark camera_scroll_firefox 'build/gallery' '^# (first screen|goals)' \
  isolated env GALLERY_BROWSER=firefox timeout 2400 node bench/page/camera_scroll.mjs
# A year's camera roll: 2,000 camera photos scrolled at a screen per 150 ms against 300,
# headless and in a window under Xvfb (Firefox: headless): peak browser memory, longest task,
# the last screen.
benchmark camera_roll 'build/gallery' '^# chromium (headless|window), ' \
  isolated timeout 1200 node bench/page/camera_roll.mjs
benchmark camera_roll_firefox 'build/gallery' '^# firefox headless, ' \
  isolated env GALLERY_BROWSER=firefox timeout 1200 node bench/page/camera_roll.mjs
# What a picture let go costs Chromium's collector, per picture and per MB of its file, against
# a collection with the pictures still held: the floor under the two above.
benchmark let_go_cost '' '^# letting go' \
  timeout 600 node bench/page/let_go_cost.mjs
# The first screen of camera photos (noise-like and smooth) against a plain lazy grid, on every
# core and on two.
benchmark first_screen 'build/gallery' '^\| (all|2 cores)|^# goal' \
  isolated timeout 900 node bench/page/first_screen.mjs
# Justified rows: layout shift while 500 mixed camera photos load and scroll, and the longest
# task on 20,000 pictures, against square tiles.
benchmark rows 'build/gallery' '^# rows:' \
  isolated timeout 900 node bench/page/rows.mjs
# The viewer on camera photos: opening one from its tile, and Next, against thumbnails.
benchmark lightbox_step 'build/gallery' 'open shown|^ratio ' \
  isolated timeout 600 node bench/page/lightbox_step.mjs
# Four camera photos side by side, zoomed and panned together: the longest main-thread task,
# against the same gestures on one photo in the viewer.
benchmark compare_zoom 'build/gallery' '^# compare:|^\| (one photo|four side)' \
  isolated timeout 900 node bench/page/compare_zoom.mjs
# The search across 2,041 folders where all nine loopback addresses answer, eight and one, and a
# refined search from the listings held, against a bare page walking the same tree over one
# address and spread over 2 to 9; in Chromium and in Firefox.
benchmark search_walk 'build/gallery' '^\| (bare|the search|a refined)|^# goals' \
  isolated timeout 1500 node bench/page/search_walk.mjs
benchmark search_walk_firefox 'build/gallery' '^\| (bare|the search|a refined)|^# goals' \
  isolated env GALLERY_BROWSER=firefox timeout 1500 node bench/page/search_walk.mjs
# How many loopback addresses pay: the bare page walking the same tree over 1, 2, 4 and 8 of the
# program's addresses and over all of them, one request in flight per address, against one.
benchmark loopback_walk 'build/gallery' '^\| [0-9]' \
  isolated timeout 1500 node bench/page/loopback_walk.mjs
benchmark loopback_walk_firefox 'build/gallery' '^\| [0-9]' \
  isolated env GALLERY_BROWSER=firefox timeout 1500 node bench/page/loopback_walk.mjs
# Folders that look like albums: every card's cover and count on the Desktop of a tree of
# years, months and events (20 years) after the folder's own listing, against a bare page making the same
# requests; and a timeline of 20,000 pictures by date, against the same by name.
benchmark albums 'build/gallery' '^\| (the page|a bare|the timeline|the same)|^# goals' \
  isolated timeout 900 node bench/page/albums.mjs
# Importing a favourites file of 1,000, 2,000 and 10,000 folders: the longest the page is
# blocked, and the time until every folder is checked, against a bare page asking for the same
# folders over the nine loopback addresses as the search's crawl asks; in Chromium and in
# Firefox.
benchmark favourites_import 'build/gallery' '^\| [0-9,]+ \||^# goals' \
  isolated timeout 2400 node bench/page/favourites_import.mjs
benchmark favourites_import_firefox 'build/gallery' '^\| [0-9,]+ \||^# goals' \
  isolated env GALLERY_BROWSER=firefox timeout 2400 node bench/page/favourites_import.mjs
# ---- End of the benchmarks ----------------------------------------------------------------

chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=("${names[@]}")
selected=()
for name in "${chosen[@]}"; do
  found=""
  for i in "${!names[@]}"; do
    [ "${names[$i]}" != "$name" ] || found="$i"
  done
  [ -n "$found" ] || { echo "no benchmark named $name; there are: ${names[*]}" >&2; exit 2; }
  selected+=("$found")
done

install_bench_deps() {
  bash scripts/install-build-deps.sh --tests
  bash scripts/install-page-test-deps.sh --bench
}

# build_tree TREE TARGET...: configures TREE as the test command does and builds the targets.
build_tree() {
  local tree="$1"
  shift
  case "$tree" in
    build) configure_linux_tree ;;
    build-windows) configure_windows_tree ;;
    *) echo "no build tree $tree" >&2; exit 1 ;;
  esac
  cmake --build "$tree" --target "$@"
}

step install install_bench_deps
wait_steps

# What the chosen benchmarks need, each tree built once, the trees side by side.
declare -A targets=()
for i in "${selected[@]}"; do
  for needed in ${builds[$i]}; do
    targets[${needed%%/*}]+=" ${needed#*/}"
  done
done
share_jobs "$(nproc)"
for tree in "${!targets[@]}"; do
  # shellcheck disable=SC2086 # a list of target names
  step "$tree" build_tree "$tree" ${targets[$tree]}
done
wait_steps

# The figures of each benchmark run, against its floor: the last thing the command prints.
print_figures() {
  [ ${#selected[@]} -gt 0 ] || return 0
  echo
  printf '%-16s %s\n' benchmark "figures (against the floor measured in the same run)"
  local i log lines line label
  for i in "${selected[@]}"; do
    log="build-logs/bench_${names[$i]}.log"
    lines="$(grep -E "${figures[$i]}" "$log" 2>/dev/null || true)"
    [ -n "$lines" ] || lines="(none: see $log)"
    [ -f "$log" ] || lines="(not run)"
    label="${names[$i]}"
    while IFS= read -r line; do
      printf '%-16s %s\n' "$label" "$line"
      label=""
    done <<<"$lines"
  done
}
finish() {
  local status=$?
  report_steps || true
  print_figures
  exit "$status"
}
trap finish EXIT

failed=0
for i in "${selected[@]}"; do
  step "bench_${names[$i]}" eval "${commands[$i]}"
  wait_steps || failed=1
done
exit "$failed"
