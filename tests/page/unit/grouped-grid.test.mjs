import { test } from "node:test";
import assert from "node:assert/strict";
import { rowOfItem, groupedColumns, breakGrouped } from "../../../page/scripts/logic/grouped-grid.js";
import { breakRows, placeRows } from "../../../page/scripts/logic/justified-rows.js";

test("groups in columns: each starts a row of its own below its heading", () => {
  // 3 columns of 100 x 80 tiles with 10 between them, headings 40 high; groups of 4, 1 and 3.
  const groups = [{ start: 0, end: 4 }, { start: 4, end: 5 }, { start: 5, end: 8 }];
  const g = groupedColumns(groups, 3, 100, 80, 10, 40);
  assert.deepEqual(g.rows, [
    { start: 0, end: 3, y: 40, h: 80 }, { start: 3, end: 4, y: 130, h: 80 },
    { start: 4, end: 5, y: 260, h: 80 },
    { start: 5, end: 8, y: 390, h: 80 }]);
  assert.equal(g.height, 470);
  const boxes = [0, 2, 3, 4, 7].map((i) => g.box(i));
  assert.deepEqual(boxes, [
    { x: 0, y: 40, w: 100, h: 80 }, { x: 220, y: 40, w: 100, h: 80 }, { x: 0, y: 130, w: 100, h: 80 },
    { x: 0, y: 260, w: 100, h: 80 }, { x: 220, y: 390, w: 100, h: 80 }]);
  assert.deepEqual([0, 2, 3, 4, 5, 7].map((i) => g.rowOf(i)), [0, 0, 1, 2, 3, 3]);
  // The rows that meet a stretch of the grid, none past its end.
  assert.deepEqual(g.span(0, 100), [0, 0]);
  assert.deepEqual(g.span(150, 300), [1, 2]);
  assert.deepEqual(g.span(600, 700), [0, -1]);
  assert.deepEqual(groupedColumns([], 3, 100, 80, 10, 40).height, 0);
  assert.equal(rowOfItem([{ start: 0 }, { start: 5 }, { start: 9 }], 8), 1);
});

test("justified rows break anew at each group, from the end only within the group that the rows below hold fast", () => {
  const ratios = new Float64Array(12).fill(1.5);
  const one = (a, b, back) => breakRows(ratios, a, b, 620, 10, 200, back);
  const starts = [0, 5, 7];
  const rows = breakGrouped(one, starts, 0, 12, false);
  // No row holds pictures of two groups, and together they hold every picture once.
  for (const r of rows) assert.ok(!starts.some((s) => s > r.start && s < r.end), `row ${r.start}-${r.end}`);
  assert.deepEqual(rows.map((r) => [r.start, r.end]), [[0, 2], [2, 4], [4, 5], [5, 7], [7, 9], [9, 11], [11, 12]]);
  // A group's last row is short rather than stretched, as the last row of all is.
  assert.deepEqual(rows.map((r) => r.full), [true, true, false, false, true, true, false]);
  // Backward up to 9, within the last group: that stretch ends at 9 exactly; those above are as forward.
  const up = breakGrouped(one, starts, 0, 9, true);
  assert.equal(up[up.length - 1].end, 9);
  assert.deepEqual(up.filter((r) => r.end <= 7), rows.filter((r) => r.end <= 7));
  // Backward up to a group's start: every stretch forward.
  assert.deepEqual(breakGrouped(one, starts, 0, 7, true), rows.filter((r) => r.end <= 7));
  // Placed, a group's first row leaves room above it for the heading.
  const placed = placeRows([{ start: 0, end: 2, h: 100 }, { start: 2, end: 4, h: 100 }, { start: 4, end: 5, h: 100 }], 10, 0,
    (r) => ([0, 4].includes(r.start) ? 40 : 0));
  assert.deepEqual(placed.map((r) => r.y), [40, 150, 300]);
});
