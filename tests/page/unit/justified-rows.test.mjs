import { test } from "node:test";
import assert from "node:assert/strict";
import { breakRows, placeRows, rowAt, rowSpan, itemBox, rowKeyTarget, likelyRatio, rowsToDraw } from "../../../page/scripts/logic/justified-rows.js";

const W = 1000, GAP = 10, T = 200;
const spans = (rows) => rows.map((r) => [r.start, r.end]);
const near = (a, b) => Math.abs(a - b) < 1e-6;

test("rows fill the width at about the chosen height, whatever the pictures' shapes", () => {
  const landscape = 4 / 3, portrait = 2 / 3, pano = 6;
  const cases = [
    // name, ratios, rows as [start, end], heights
    ["landscapes", Array(8).fill(landscape), [[0, 4], [4, 8]], [(W - 3 * GAP) / (4 * landscape), (W - 3 * GAP) / (4 * landscape)]],
    ["a short last row", Array(6).fill(landscape), [[0, 4], [4, 6]], [(W - 3 * GAP) / (4 * landscape), T]],
    ["portraits", Array(10).fill(portrait), [[0, 7], [7, 10]], [(W - 6 * GAP) / (7 * portrait), T]],
    // A panorama wider than the view at the target height makes a lower row of its own.
    ["a lone panorama", [pano * 2, landscape, landscape], [[0, 1], [1, 3]], [W / (pano * 2), T]],
    ["panoramas", [pano, pano, pano], [[0, 1], [1, 2], [2, 3]], [W / pano, W / pano, W / pano]],
    ["mixed", [landscape, portrait, pano, landscape, portrait, landscape], [[0, 3], [3, 6]],
      [(W - 2 * GAP) / (landscape + portrait + pano), T]],
    ["none", [], [], []],
  ];
  for (const [name, ratios, want, heights] of cases) {
    const rows = breakRows(ratios, 0, ratios.length, W, GAP, T);
    assert.deepEqual(spans(rows), want, name);
    rows.forEach((r, k) => assert.ok(near(r.h, heights[k]), `${name}: row ${k} is ${r.h} high, not ${heights[k]}`));
    for (const r of rows) {
      const boxes = [];
      for (let i = r.start; i < r.end; i++) boxes.push(itemBox({ ...r, y: 0 }, i, ratios, W, GAP));
      // Every picture keeps its shape (the last of a full row may take a rounding pixel).
      boxes.slice(0, -1).forEach((b, k) => assert.ok(near(b.w / b.h, ratios[r.start + k]), `${name}: shape kept`));
      const right = boxes[boxes.length - 1].x + boxes[boxes.length - 1].w;
      if (r.full) assert.ok(near(right, W), `${name}: a full row ends at the edge, not ${right}`);
      else assert.ok(right <= W + 1e-6, `${name}: a short row stays inside`);
    }
  }
});

test("laid out backwards, the rows end exactly at the given picture and the short row is the first", () => {
  const ratios = Array(11).fill(4 / 3);
  const rows = breakRows(ratios, 0, 9, W, GAP, T, true);
  assert.deepEqual(spans(rows), [[0, 1], [1, 5], [5, 9]]);
  assert.equal(rows[0].h, T);
  assert.equal(rows[0].full, false);
  assert.ok(rows[2].full);
  // Forward from a row in the middle: the rows start exactly there.
  assert.deepEqual(spans(breakRows(ratios, 5, 11, W, GAP, T)), [[5, 9], [9, 11]]);
});

test("a row never gets taller than 1.6 times the height asked for", () => {
  // One portrait, then a panorama: the portrait alone would be far too tall, so they share.
  const rows = breakRows([0.5, 12, 4 / 3], 0, 3, W, GAP, T);
  assert.deepEqual(spans(rows), [[0, 2], [2, 3]]);
  for (const r of rows) assert.ok(r.h <= 1.6 * T);
});

test("rows are placed one below the other; the row at a height, and the rows that meet a stretch", () => {
  const rows = placeRows([{ start: 0, end: 3, h: 100 }, { start: 3, end: 5, h: 150 }, { start: 5, end: 6, h: 50 }], 10, 20);
  assert.deepEqual(rows.map((r) => r.y), [20, 130, 290]);
  const at = [[0, 0], [20, 0], [129, 0], [130, 1], [289, 1], [500, 2], [-50, 0]];
  for (const [y, want] of at) assert.equal(rowAt(rows, y), want, `y ${y}`);
  assert.deepEqual(rowSpan(rows, 100, 200), [0, 1]);
  assert.deepEqual(rowSpan(rows, 300, 1000), [2, 2]);
  assert.deepEqual(rowSpan(rows, 400, 1000), [0, -1]);
  assert.deepEqual(rowSpan([], 0, 100), [0, -1]);
  // Tops on whole pixels, the rows' heights as they are.
  const odd = placeRows([{ start: 0, end: 1, h: 100.4 }, { start: 1, end: 2, h: 100.4 }, { start: 2, end: 3, h: 100.4 }], 10);
  assert.deepEqual(odd.map((r) => r.y), [0, 110, 221]);
  assert.deepEqual(odd.map((r) => r.h), [100.4, 100.4, 100.4]);
});

test("a row kept in its place takes its pictures' own shapes within its height and the width", () => {
  const cases = [
    // name, ratios, row height: the pictures' height, and the room they leave at the right
    ["too wide for the row: lower, in its middle", [4, 1, 1], 200, (W - 2 * GAP) / 6, 0],
    ["narrower than the row: as high, from the left", [1, 0.5], 200, 200, W - GAP - 300],
  ];
  for (const [name, ratios, h, wantH, room] of cases) {
    const row = { start: 0, end: ratios.length, h, y: 30, fit: true };
    const boxes = ratios.map((_, i) => itemBox(row, i, ratios, W, GAP));
    boxes.forEach((b, i) => {
      assert.ok(near(b.w / b.h, ratios[i]), `${name}: picture ${i} keeps its shape`);
      assert.ok(near(b.h, wantH) && near(b.y, 30 + (h - wantH) / 2), `${name}: picture ${i} at ${b.y}, ${b.h} high`);
      if (i) assert.ok(near(b.x, boxes[i - 1].x + boxes[i - 1].w + GAP), `${name}: picture ${i} after the one before`);
    });
    assert.equal(boxes[0].x, 0);
    assert.ok(near(W - (boxes.at(-1).x + boxes.at(-1).w), room), `${name}: room left`);
  }
});

test("rows in view are drawn as one run that grows through rows ready to be drawn", () => {
  const T = true, F = false;
  const cases = [
    // drawn, ready, rows to draw now
    [[F, F, F], [F, F, F], []],
    // None drawn yet: from the first in view down, not past one that waits.
    [[F, F, F, F, F], [T, T, F, T, T], [0, 1]],
    [[F, F, F, F, F], [F, T, T, F, T], []],
    // Up and down from those drawn; a ready row beyond one that waits waits too.
    [[F, T, F, F], [T, T, F, T], [0]],
    [[F, F, T, T, F, F], [T, T, T, T, T, F], [0, 1, 4]],
    // A row already held between drawn ones: drawn once ready.
    [[T, F, T], [F, T, F], [1]],
    [[T, F, T], [F, F, F], []],
    [[], [], []],
  ];
  for (const [drawn, ready, want] of cases) assert.deepEqual(rowsToDraw(drawn, ready), want, `${drawn} / ${ready}`);
});

test("the arrow keys move to the neighbour, or to the nearest picture of the row above or below", () => {
  // Three rows: 4 landscapes, a wide and a less wide picture, 4 landscapes.
  const ratios = [4 / 3, 4 / 3, 4 / 3, 4 / 3, 3, 2, 4 / 3, 4 / 3, 4 / 3, 4 / 3];
  const rows = placeRows(breakRows(ratios, 0, ratios.length, W, GAP, T), GAP);
  assert.deepEqual(spans(rows), [[0, 4], [4, 6], [6, 10]]);
  const rowOf = (i) => rows.findIndex((r) => i >= r.start && i < r.end);
  const boxOf = (k) => itemBox(rows[rowOf(k)], k, ratios, W, GAP);
  const cases = [
    ["ArrowRight", 3, 4], ["ArrowLeft", 4, 3], ["ArrowRight", 9, 9], ["ArrowLeft", 0, 0],
    ["ArrowDown", 0, 4], ["ArrowDown", 3, 5], ["ArrowDown", 4, 7], ["ArrowDown", 5, 9], ["ArrowUp", 4, 1], ["ArrowUp", 5, 3],
    ["ArrowUp", 7, 4],
    ["ArrowDown", 8, "below"], ["ArrowUp", 2, "above"], ["PageDown", 1, 7], ["PageUp", 9, 3],
    ["Home", 7, 0], ["End", 2, 9], ["a", 2, null],
  ];
  for (const [key, i, want] of cases) assert.equal(rowKeyTarget(key, i, ratios.length, rows, rowOf(i), boxOf, 2), want, `${key} from ${i}`);
});

test("a picture of unknown size is laid out as the folder's commonest shape, else 4:3", () => {
  const cases = [
    [[], 4 / 3],
    [[1.5, 1.5, 1.333, 0.667], 1.5],
    [[1.5, 0.6667, 0.6666], 0.67],
    [[1.5, 0.67], 1.5],          // a tie: the wider
    [[1.7777, 1.778, 1.3333], 1.78],
  ];
  for (const [known, want] of cases) assert.ok(near(likelyRatio(known), want), `${known}: ${likelyRatio(known)}`);
});
