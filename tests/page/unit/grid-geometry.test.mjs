import { test } from "node:test";
import assert from "node:assert/strict";
import { gridLayout, tileOffset, tileRange, firstVisibleIndex, lastRowIndex, gridKeyTarget, rowsPerPage, revealScroll } from "../../../page/scripts/logic/grid-geometry.js";


test("columns of at least the least width fill the row, with the gaps between them", () => {
  const cases = [
    // width, gap, least width, ratio, extra, count -> cols, tile width, tile height, grid height
    [[1000, 10, 180, 1, 0, 10], [5, 192, 192, 2 * 202 - 10]],
    [[999, 10, 180, 1, 0, 10], [5, 191.8, 191.8, 2 * 201.8 - 10]],
    [[940, 10, 180, 1, 0, 10], [5, 180, 180, 2 * 190 - 10]],        // five just fit
    [[939, 10, 180, 1, 0, 10], [4, 227.25, 227.25, 3 * 237.25 - 10]], // one pixel less: four
    [[100, 10, 180, 1, 0, 3], [1, 100, 100, 3 * 110 - 10]],  // narrower than one tile: one column
    [[1000, 10, 210, 0.68, 44, 0], [4, 242.5, 242.5 * 0.68 + 44, 0]],
    [[0, 6, 104, 1, 0, 5], [1, 0, 0, 5 * 6 - 6]],
  ];
  for (const [[w, gap, min, ratio, extra, n], [cols, tw, th, height]] of cases) {
    const g = gridLayout(w, gap, min, ratio, extra, n);
    assert.equal(g.cols, cols, `cols at ${w}`);
    assert.ok(Math.abs(g.tw - tw) < 1e-9 && Math.abs(g.th - th) < 1e-9, `tile at ${w}: ${g.tw} x ${g.th}`);
    assert.ok(Math.abs(g.height - height) < 1e-9, `height at ${w}: ${g.height}`);
    assert.equal(g.rowH, g.th + gap);
  }
});

test("tiles go row by row; only those within three quarters of a view of it exist", () => {
  const g = gridLayout(1000, 10, 180, 1, 0, 0); // 5 columns, rows 202 apart
  assert.deepEqual(tileOffset(0, g), { x: 0, y: 0 });
  assert.deepEqual(tileOffset(7, g), { x: 404, y: 202 });
  const cases = [
    // count, the grid's top relative to the view, view height -> first and last index kept
    [100, 0, 800, [0, 34]],       // rows 0 to 6 start within 800 + 600
    [100, -2020, 800, [35, 84]],  // scrolled ten rows down: rows 7 to 16
    [30, 0, 800, [0, 29]],
    [100, 1500, 800, [0, -1]],    // the grid starts more than 600 below the view: nothing
    [100, -100000, 800, [100, 99]], // far past the end: nothing
    [0, 0, 800, [0, -1]],
  ];
  for (const [n, top, viewH, want] of cases) assert.deepEqual(tileRange(n, g, top, viewH), want, `${n} at ${top}`);
});

test("the keys move by tile, by row and by page, and leave the grid past its first or last row", () => {
  const cases = [
    // key, from, count, columns -> where to
    ["ArrowRight", 3, 10, 4, 4], ["ArrowRight", 9, 10, 4, 10], ["ArrowLeft", 0, 10, 4, -1],
    ["ArrowDown", 1, 10, 4, 5],
    ["ArrowDown", 5, 10, 4, 9],        // into the short last row: its last tile
    ["ArrowDown", 6, 10, 4, 9],
    ["ArrowDown", 8, 10, 4, "below"],  // from the last row: on to the grid below
    ["ArrowDown", 0, 1, 4, "below"],
    ["ArrowDown", 3, 8, 4, 7],
    ["ArrowUp", 5, 10, 4, 1], ["ArrowUp", 3, 10, 4, "above"],
    ["Home", 7, 10, 4, 0], ["End", 2, 10, 4, 9],
    ["PageDown", 2, 100, 4, 14], ["PageDown", 95, 100, 4, 99], ["PageUp", 14, 100, 4, 2], ["PageUp", 5, 100, 4, 0],
    ["Enter", 2, 10, 4, null], ["a", 2, 10, 4, null],
  ];
  for (const [key, i, n, cols, want] of cases) assert.equal(gridKeyTarget(key, i, n, cols, 12), want, `${key} from ${i} of ${n}`);
  const g = gridLayout(1000, 10, 180, 1, 0, 0);
  assert.equal(rowsPerPage(800, g), 15);  // three whole rows of 202 in 800 less the bars
  assert.equal(rowsPerPage(200, g), 5);   // at least one row
});

test("the first tile on screen below the bar, and the tile of a column in the last row", () => {
  const g = gridLayout(1000, 10, 180, 1, 0, 0);
  const cases = [[100, 0, 60, 5], [100, 60, 60, 0], [100, -202, 60, 10], [100, -141, 60, 5], [100, 500, 0, 0], [3, -5000, 60, 2]];
  for (const [n, top, covered, want] of cases) assert.equal(firstVisibleIndex(n, g, top, covered), want, `${n} at ${top}`);
  const last = [[0, 10, 4, 8], [1, 10, 4, 9], [3, 10, 4, 9], [2, 12, 4, 10], [0, 1, 4, 0]];
  for (const [col, n, cols, want] of last) assert.equal(lastRowIndex(col, n, cols), want, `column ${col} of ${n}`);
});

test("revealing a tile scrolls only as far as needed, or puts it in the middle", () => {
  const cases = [
    // tile at y, th tall; scrolled to; view height; bar height; centred -> scroll to
    [[1000, 200, 900, 800, 60, false], null],         // whole on screen below the bar
    [[950, 200, 900, 800, 60, false], 882],           // under the bar: just below it
    [[1600, 200, 900, 800, 60, false], 1008],         // below the view: just above its bottom
    [[1000, 200, 0, 800, 60, true], 1000 - 60 - 270],
    [[100, 200, 0, 800, 60, true], 0],
    [[100, 200, 500, 800, 0, false], 92],
  ];
  for (const [[y, th, scrollY, viewH, barH, center], want] of cases) {
    assert.equal(revealScroll(y, th, scrollY, viewH, barH, center), want, JSON.stringify([y, scrollY, center]));
  }
});
