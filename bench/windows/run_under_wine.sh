#!/usr/bin/env bash
# The Windows listing under Wine against the floor of FindFirstFileExW:
#   bench/windows/run_under_wine.sh build-windows
#
# Makes an album tree (2,000 folders of 50 pictures, 20,000 loose pictures) and a flat folder of
# 20,000 pictures, then prints for each, gallery's listing over the floor:
#   - the time of one listing (the median of a few, without tracing);
#   - the host's stat calls of one listing, counted by strace -f -c in the program and in its
#     wineserver, which opens files for it: the difference between runs of one and of two
#     listings, so that starting Wine is left out.
# One Wine prefix of its own, removed at the end; a few listings of each, so a few minutes at most.
set -euo pipefail

program="$(realpath "$1")/bench/windows_listing_benchmark.exe"
source "$(dirname "$0")/../../tests/windows/wine_session.sh"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/gallery-bench-folders.XXXXXX")"
finish() {
  end_wine_session
  rm -rf "$scratch"
}
trap finish EXIT
start_wine_session

# The wineserver of this prefix, the one process that has it in its environment and that name.
server_pid=""
for pid in $(pgrep -x 'wineserver(64)?' || true); do
  if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    server_pid="$pid"
  fi
done
[ -n "$server_pid" ] || { echo "no wineserver found for $WINEPREFIX" >&2; exit 1; }

/usr/bin/python3 - "$scratch" <<'PYTHON'
import os, sys
root = sys.argv[1]
albums = os.path.join(root, "Albums")
for i in range(2000):
    album = os.path.join(albums, f"Album {i:04d}")
    os.makedirs(album)
    for j in range(50):
        open(os.path.join(album, f"IMG_{j:04d}.jpg"), "w").close()
for i in range(20000):
    open(os.path.join(albums, f"photo_{i:05d}.png"), "w").close()
flat = os.path.join(root, "Flat")
os.makedirs(flat)
for i in range(20000):
    open(os.path.join(flat, f"DSC_{i:06d}.jpg"), "w").close()
PYTHON

# The stat calls in a table of strace -c: stat, lstat, fstat, newfstatat, statx and the like.
stat_calls() {
  awk '$NF ~ /^(new)?f?l?stat(at|x|64)?$|^statx$/ && $4 ~ /^[0-9]+$/ { n += $4 } END { print n + 0 }' "$@"
}

# The host's stat calls of `listings` listings in one run of the program, wineserver included.
traced_stat_calls() {
  local folder="$1" mode="$2" listings="$3"
  strace -f -c -o "$scratch/server.txt" -p "$server_pid" 2>/dev/null &
  local tracer=$!
  sleep 1
  strace -f -c -o "$scratch/program.txt" "$wine" "$program" "$folder" "$mode" "$listings" \
    >/dev/null 2>&1
  kill -INT "$tracer"
  wait "$tracer" || true
  stat_calls "$scratch/program.txt" "$scratch/server.txt"
}

median_time() {
  "$wine" "$program" "$1" "$2" "$3" | awk '{ print $1 }'
}

for name in Albums Flat; do
  folder="Z:${scratch//\//\\}\\$name"
  floor_time="$(median_time "$folder" floor 3)"
  get_time="$(median_time "$folder" get 3)"
  floor_stats=$(( $(traced_stat_calls "$folder" floor 2) - $(traced_stat_calls "$folder" floor 1) ))
  get_stats=$(( $(traced_stat_calls "$folder" get 2) - $(traced_stat_calls "$folder" get 1) ))
  awk -v name="$name" -v ft="$floor_time" -v gt="$get_time" -v fs="$floor_stats" -v gs="$get_stats" \
    'BEGIN { printf "windows listing of %s under Wine: time %.0f us against %.0f us (%.2fx), " \
             "host stat calls %d against %d (%.2fx)\n", name, gt, ft, gt / ft, gs, fs, \
             (fs > 0 ? gs / fs : 0) }'
done
