import { test } from "node:test";
import assert from "node:assert/strict";
import { load } from "./load.mjs";

const { nextToLoad } = load("logic/load-order.js");
const y = (w) => w.y;

test("the loader starts the pictures nearest the middle of the view, none too far from it", () => {
  // A view 800 high scrolled to 1000: its middle at 1400, three quarters of it (600) in reach.
  const waiting = [{ id: "top", y: 700 }, { id: "mid", y: 1400 }, { id: "below", y: 1900 }, { id: "far", y: 2001 },
    { id: "edge", y: 800 }, { id: "above", y: 1100 }];
  const cases = [
    [6, ["mid", "above", "below", "edge"]],     // "top" and "far" wait until scrolled near
    [2, ["mid", "above"]],
    [0, []],
    [-1, []],
  ];
  for (const [free, want] of cases) {
    assert.deepEqual(nextToLoad(waiting, free, 1400, 600, y).map((w) => w.id), want, `free ${free}`);
  }
});

test("equally near pictures start in the order they were asked for", () => {
  const waiting = [{ id: "a", y: 900 }, { id: "b", y: 1100 }, { id: "c", y: 1000 }, { id: "d", y: 1100 }];
  assert.deepEqual(nextToLoad(waiting, 3, 1000, 500, y).map((w) => w.id), ["c", "a", "b"]);
  assert.deepEqual(nextToLoad([], 6, 1000, 500, y), []);
});
