// A grid's justified rows while sizes come in (page/scripts/parts/rows-layout.js, which needs no
// document): which rows in view are drawn, and that nothing drawn in view moves but with the
// scroll that follows it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { RowsLayout } from "../../../page/scripts/parts/rows-layout.js";

const W = 1000, GAP = 10, T = 200;
const near = (a, b) => Math.abs(a - b) < 1e-6;
// Sizes learned are kept by path for the visit: each case its own folder.
let folders = 0;
function rowsOf(count) {
  const folder = `/case${folders++}/`;
  const l = new RowsLayout();
  l.reset(Array.from({ length: count }, (_, i) => ({ fullpath: `${folder}${i}.jpg` })));
  l.layout(W, GAP, T);
  return l;
}
const LANDSCAPE = [400, 300], PORTRAIT = [300, 400], PANORAMA = [800, 200];
const learn = (l, from, to, [w, h]) => { for (let i = from; i < to; i++) l.learn(i, w, h); };
const boxes = (l, from, to) => Array.from({ length: to - from }, (_, k) => l.box(from + k));
const drawnRows = (l) => l.rows.map((_, r) => l.displayed(r));
const ownShape = (l, i) => near(l.box(i).w / l.box(i).h, l.ratios[i]);

// Twelve pictures of unknown size: three rows of four at the 4:3 guess, y 0, 192 and 384, all in
// a view from 0 to 600.
test("rows of unknown pictures lie four to a row at the likely shape", () => {
  const l = rowsOf(12);
  assert.deepEqual(l.rows.map((r) => [r.start, r.end, r.y]), [[0, 4, 0], [4, 8, 192], [8, 12, 384]]);
});

test("rows are drawn as one run: a ready row waits for the unready one between it and those drawn", () => {
  const l = rowsOf(12);
  // The first row in view waits, and so do those below it.
  learn(l, 8, 12, LANDSCAPE);
  assert.equal(l.reflow(0, 600, 0), 0);
  assert.deepEqual(drawnRows(l), [false, false, false]);
  learn(l, 0, 4, LANDSCAPE);
  assert.equal(l.reflow(0, 600, 8), 0);
  assert.deepEqual(drawnRows(l), [true, false, false]);
  const first = boxes(l, 0, 4);
  // The middle row's sizes: two panoramas and two landscapes. It is laid out anew with the rows
  // below it, and they are drawn; the first row stays as it was.
  learn(l, 4, 6, PANORAMA);
  learn(l, 6, 8, LANDSCAPE);
  assert.equal(l.reflow(0, 600, 16), 0);
  assert.deepEqual(boxes(l, 0, 4), first);
  const [a, b] = l.span(0, 600);
  for (let r = a; r <= b; r++) assert.ok(l.displayed(r) && !l.rows[r].fit, `row ${r} drawn, edge to edge`);
  for (let i = 0; i < 12; i++) assert.ok(ownShape(l, i), `picture ${i} at its own shape`);
});

test("a row held between drawn rows takes its sizes where it is, and only then is drawn", () => {
  const l = rowsOf(12);
  // A key moved to the first and the third rows: drawn at the guess.
  l.show(0);
  l.show(8);
  assert.equal(l.reflow(0, 600, 0), null);
  const kept = [...boxes(l, 0, 4), ...boxes(l, 8, 12)];
  learn(l, 4, 6, PORTRAIT);
  learn(l, 6, 8, PANORAMA);
  assert.equal(l.reflow(0, 600, 16), 0);
  assert.deepEqual([...boxes(l, 0, 4), ...boxes(l, 8, 12)], kept, "the drawn rows keep their boxes");
  assert.deepEqual(drawnRows(l), [true, true, true]);
  assert.ok(l.rows[1].fit);
  for (const [i, b] of boxes(l, 4, 8).entries()) {
    assert.ok(ownShape(l, 4 + i), `picture ${4 + i} at its own shape`);
    assert.ok(b.x >= 0 && b.x + b.w <= W + 1e-6 && b.y >= 192 && b.y + b.h <= 192 + l.rows[1].h + 1e-6, `picture ${4 + i} in the row's place`);
  }
});

test("a row drawn in view keeps its boxes while its sizes wait, and takes them once off screen", () => {
  const l = rowsOf(40);
  l.show(0);
  learn(l, 0, 4, PORTRAIT);
  const first = boxes(l, 0, 4);
  assert.equal(l.reflow(0, 600, 0), null);
  assert.deepEqual(boxes(l, 0, 4), first);
  // Scrolled down to the last rows: the first is laid out with its sizes.
  l.reflow(1200, 1800, 16);
  for (let i = 0; i < 4; i++) assert.ok(ownShape(l, i) && near(l.ratios[i], 3 / 4), `picture ${i} a portrait`);
});

test("rows above those drawn in view that change move them by whole pixels, and say how far", () => {
  const l = rowsOf(40);
  for (const i of [24, 28, 32, 36]) l.show(i);
  assert.equal(l.reflow(1200, 1800, 0), null);
  const before = boxes(l, 24, 40);
  learn(l, 0, 4, PANORAMA);
  const moved = l.reflow(1200, 1800, 16);
  assert.ok(Number.isInteger(moved) && moved > 0, `moved ${moved}`);
  assert.deepEqual(boxes(l, 24, 40), before.map((b) => ({ ...b, y: b.y + moved })));
  for (let i = 0; i < 4; i++) assert.ok(ownShape(l, i), `picture ${i} at its own shape`);
});

test("near the page's top, rows above those drawn that come out lower leave room above them", () => {
  // Rows 2 and 3 drawn, the two above them in view but not drawn: their eight pictures are tall
  // portraits, one row where two were. The view can go up by `room`.
  const TALL = [150, 300];
  const cases = [[Infinity, null], [50, -50], [0, 0]];
  for (const [room, want] of cases) {
    const l = rowsOf(40);
    l.show(8);
    l.show(12);
    assert.equal(l.reflow(0, 600, 0, room), null);
    const before = boxes(l, 8, 16);
    learn(l, 0, 8, TALL);
    const moved = l.reflow(0, 600, 16, room);
    if (want === null) assert.ok(moved < -50, `moved ${moved}`);
    else assert.equal(moved, want, `room ${room}`);
    assert.deepEqual(boxes(l, 8, 16), before.map((b) => ({ ...b, y: b.y + moved })), `room ${room}: the drawn rows move with the scroll`);
    assert.equal(l.rows[0].y > 0, room !== Infinity, `room ${room}: blank above the first row: ${l.rows[0].y}`);
  }
});

test("rows in view whose sizes do not come are drawn after three seconds of a still view", () => {
  const cases = [
    // name, [view top, time, a picture whose size came just before] of each frame, the first
    // frame at which the rows are drawn
    ["a still view", [[0, 0], [0, 2999], [0, 3000]], 2],
    ["the view moved", [[0, 0], [50, 2000], [50, 4999], [50, 5000]], 3],
    ["a size came in for the view", [[0, 0], [0, 2500, 4], [0, 5499], [0, 5500]], 3],
    ["a size came in for a picture out of view", [[0, 0], [0, 2500, 30], [0, 3000]], 2],
  ];
  for (const [name, frames, at] of cases) {
    const l = rowsOf(40);
    frames.forEach(([top, now, size], k) => {
      if (size !== undefined) l.learn(size, ...LANDSCAPE);
      l.reflow(top, top + 600, now);
      assert.equal(l.displayed(l.rowOf(8)), k >= at, `${name}: frame ${k}`);
    });
  }
});
