// Grids stacked one under another, each under a heading of the same height: where each begins,
// the height of them all, and which are near the view. Every grid is as wide as the others, with
// tiles of one shape, so its height follows from its count of tiles alone, as gridLayout gives
// it: nothing on the page is measured, and thousands of grids are placed in a moment.

import { gridLayout } from "./grid-geometry.js";

// counts: each grid's tiles; head: a heading's height; after: the room below each grid; tile:
// { width, gap, min, ratio, extra } as gridLayout takes them. tops[i]: where grid i's heading
// begins (tops[counts.length] is the height of the whole).
export function stackGrids(counts, head, after, { width, gap, min, ratio, extra }) {
  const { cols, rowH } = gridLayout(width, gap, min, ratio, extra, 1);
  const tops = new Float64Array(counts.length + 1);
  let y = 0;
  for (let i = 0; i < counts.length; i++) {
    tops[i] = y;
    const rows = Math.ceil(counts[i] / cols);
    y += head + Math.max(0, rows * rowH - gap) + after;
  }
  tops[counts.length] = y;
  return { tops, height: y, cols };
}

// The first and last of the stacked grids that reach into [from, to) (offsets from the stack's
// top), or [0, -1] for none.
export function stackedRange(tops, from, to) {
  const n = tops.length - 1;
  if (n <= 0 || to <= 0 || from >= tops[n] || to <= from) return [0, -1];
  return [Math.max(0, stackAt(tops, from)), Math.min(n - 1, stackAt(tops, Math.max(from, to - 1e-6)))];
}

// The grid at offset y: the last whose top is at or above it.
export function stackAt(tops, y) {
  let lo = 0, hi = tops.length - 2;
  if (hi < 0) return -1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (tops[mid] <= y) lo = mid; else hi = mid - 1;
  }
  return lo;
}
