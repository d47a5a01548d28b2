import { test } from "node:test";
import assert from "node:assert/strict";
import { nextToLoad, waitState } from "../../../page/scripts/logic/load-order.js";

// Waiting pictures as their top and bottom relative to a view 800 high.
const box = (w) => ({ top: w.top, bottom: w.top + 200 });
const ids = (list) => list.map((w) => w.id);

test("every picture that meets the view starts at once, then the nearest others while places are free", () => {
  const waiting = [{ id: "far", top: 1500 }, { id: "below", top: 900 }, { id: "in1", top: 0 }, { id: "in2", top: 700 },
    { id: "edge", top: -199 }, { id: "above", top: -300 }, { id: "gone", top: -1200 }, { id: "in3", top: 300 }];
  const view = { viewH: 800, reach: 600 };
  const cases = [
    // busy, most: every visible one, however many run already; then the near ones nearest first
    [0, 6, ["in1", "in2", "edge", "in3", "below", "above"]],
    [5, 6, ["in1", "in2", "edge", "in3", "below"]],
    [6, 6, ["in1", "in2", "edge", "in3"]],
    [20, 6, ["in1", "in2", "edge", "in3"]],
  ];
  for (const [busy, most, want] of cases) {
    assert.deepEqual(ids(nextToLoad(waiting, { busy, most, ...view }, box)), want, `busy ${busy} of ${most}`);
  }
  // "far" (its middle 1200 px from the view's) and "gone" wait until scrolled near.
  assert.deepEqual(ids(nextToLoad([{ id: "far", top: 1500 }, { id: "gone", top: -1200 }], { busy: 0, most: 6, ...view }, box)), []);
});

test("a picture just outside the view waits its turn; equally near ones keep their order", () => {
  const view = { viewH: 800, reach: 600 };
  const waiting = [{ id: "a", top: 800 }, { id: "b", top: -200 }, { id: "c", top: 850 }, { id: "d", top: -250 }];
  assert.deepEqual(ids(nextToLoad(waiting, { busy: 3, most: 6, ...view }, box)), ["a", "b", "c"]);
  assert.deepEqual(nextToLoad([], { busy: 0, most: 6, ...view }, box), []);
});

test("a picture scrolled to waits until the view has stayed near where it was for 200 ms", () => {
  const H = 1000;
  const cases = [
    // wait began (since, fromY, madeMoving), now, the view's place, state
    [{ since: 0, fromY: 0, madeMoving: false }, 0, 0, "go"],        // came while the view was at rest
    [{ since: 0, fromY: 0, madeMoving: false }, 0, 5000, "go"],
    [{ since: 0, fromY: 0, madeMoving: true }, 100, 0, "wait"],
    [{ since: 0, fromY: 0, madeMoving: true }, 200, 0, "go"],
    [{ since: 0, fromY: 0, madeMoving: true }, 200, 300, "go"],     // a slow wheel: within 0.3 views
    [{ since: 0, fromY: 0, madeMoving: true }, 200, -300, "go"],
    [{ since: 0, fromY: 0, madeMoving: true }, 150, 301, "again"],  // moved on: the wait starts over
    [{ since: 0, fromY: 0, madeMoving: true }, 900, 1000, "again"], // a busy page's frames far apart in a sweep
    [{ since: 0, fromY: 0, madeMoving: true }, 5000, 0, "go"],
  ];
  for (const [w, now, y, want] of cases) assert.equal(waitState(w, now, y, H), want, JSON.stringify([w, now, y]));
});
