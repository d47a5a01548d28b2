import { test } from "node:test";
import assert from "node:assert/strict";
import { compareGrid, COMPARE_MOST } from "../../../page/scripts/logic/compare-layout.js";

test("the panes take a row, a column or two by two, as the window's shape shows the pictures largest", () => {
  const cases = [
    // n, width, height: cols x rows
    [2, 1280, 744, "2x1"],   // a desktop window: side by side
    [2, 390, 788, "1x2"],    // a phone held upright: one above the other
    [2, 844, 334, "2x1"],    // a phone on its side
    [3, 1280, 744, "2x2"],   // three in a desktop window: two by two, one cell empty
    [3, 2560, 744, "3x1"],   // a very wide window: a row
    [3, 390, 788, "1x3"],
    [4, 1280, 744, "2x2"],
    [4, 1600, 944, "2x2"],
    [4, 3840, 600, "4x1"],
    [4, 390, 788, "1x4"],   // four landscapes on a phone: a column
    [1, 1280, 744, "1x1"],
  ];
  for (const [n, w, h, want] of cases) {
    const g = compareGrid(n, w, h, 4);
    assert.equal(g.cols + "x" + g.rows, want, `${n} in ${w}x${h}`);
    assert.ok(g.cols * g.rows >= n);
  }
  // Portrait pictures in a wide window stand side by side rather than two by two.
  assert.deepEqual(compareGrid(4, 1600, 944, 4, 0.5), { cols: 4, rows: 1 });
  assert.equal(COMPARE_MOST, 4);
});
