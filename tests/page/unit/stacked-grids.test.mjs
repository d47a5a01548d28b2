import { test } from "node:test";
import assert from "node:assert/strict";
import { stackGrids, stackedRange, stackAt } from "../../../page/scripts/logic/stacked-grids.js";
import { gridLayout } from "../../../page/scripts/logic/grid-geometry.js";

// 400 px wide, tiles of at least 90 px with 10 px between: 4 columns of 92.5 px, rows 102.5 apart.
const tile = { width: 400, gap: 10, min: 90, ratio: 1, extra: 0 };

test("stacked grids: each begins below the one before, its heading and its rows, as its own grid lays them out", () => {
  const cases = [
    // counts -> tops, with headings of 40 and 4 below each grid
    [[1], [0, 40 + 92.5 + 4]],
    [[4, 5, 1], [0, 136.5, 136.5 + 40 + 195 + 4, 375.5 + 136.5]],
    [[0, 2], [0, 44, 44 + 136.5]],
    [[], [0]],
  ];
  for (const [counts, tops] of cases) {
    const s = stackGrids(counts, 40, 4, tile);
    assert.deepEqual([...s.tops], tops, counts.join());
    assert.equal(s.height, tops[tops.length - 1]);
    assert.equal(s.cols, 4);
  }
  // A grid's part of the stack is the height the grid gives itself.
  const counts = [7, 1, 12, 3];
  const s = stackGrids(counts, 46, 4, tile);
  counts.forEach((n, i) => assert.equal(s.tops[i + 1] - s.tops[i], 46 + gridLayout(400, 10, 90, 1, 0, n).height + 4, `grid ${i}`));
  // Thousands at once.
  const many = stackGrids(Array(10000).fill(1), 46, 4, tile);
  assert.equal(many.height, 10000 * (46 + 92.5 + 4));
});

test("the grids near the view, and the grid at a place in the stack", () => {
  const { tops } = stackGrids([1, 1, 1, 1, 1], 40, 7.5, tile); // 140 each: 0, 140, 280, 420, 560, 700
  const ranges = [
    // from, to -> first, last
    [0, 100, [0, 0]],
    [-500, 100, [0, 0]],
    [139, 141, [0, 1]],
    [140, 280, [1, 1]],
    [150, 600, [1, 4]],
    [650, 5000, [4, 4]],
    [700, 900, [0, -1]],
    [-300, 0, [0, -1]],
    [300, 300, [0, -1]],
  ];
  for (const [from, to, want] of ranges) assert.deepEqual(stackedRange(tops, from, to), want, `${from}..${to}`);
  assert.deepEqual(stackedRange(new Float64Array([0]), 0, 100), [0, -1]);
  const at = [[-10, 0], [0, 0], [139.9, 0], [140, 1], [699, 4], [5000, 4]];
  for (const [y, want] of at) assert.equal(stackAt(tops, y), want, String(y));
  assert.equal(stackAt(new Float64Array([0]), 10), -1);
});
