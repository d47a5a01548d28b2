import { test } from "node:test";
import assert from "node:assert/strict";
import { KEPT, keptLimits, guessBytes, nextToDrop } from "../../../page/scripts/logic/kept-budget.js";


test("a picture's file is guessed from its pixels, never below 16 KiB", () => {
  const cases = [[4000, 3000, 6e6], [1920, 1080, 1036800], [16, 16, 16384], [0, 0, 16384], [256, 128, 16384], [256, 129, 16512]];
  for (const [w, h, bytes] of cases) assert.equal(guessBytes(w, h), bytes, `${w}x${h}`);
});

test("past the budget the oldest go, second copies first", () => {
  const limits = { budget: 1000, most: 3 };
  const cases = [
    [{ spare: 0, bytes: 1000, count: 3 }, null],       // at the budget: all stay
    [{ spare: 0, bytes: 1001, count: 3 }, "oldest"],
    [{ spare: 0, bytes: 10, count: 4 }, "oldest"],     // too many small ones
    [{ spare: 2, bytes: 10, count: 1 }, "spare"],      // within budget, a second copy still goes
    [{ spare: 2, bytes: 5000, count: 9 }, "spare"],
    [{ spare: 0, bytes: 0, count: 0 }, null],
  ];
  for (const [kept, want] of cases) assert.equal(nextToDrop(kept, limits), want, JSON.stringify(kept));
});

test("while a few let go wait for the collector no more go, unless the kept pictures pass the ceiling", () => {
  const limits = { budget: 1000, most: 3, inFlight: 2, ceiling: 2500 };
  const cases = [
    [{ spare: 0, bytes: 1500, count: 3, dropping: 1 }, "oldest"],
    [{ spare: 0, bytes: 1500, count: 3, dropping: 2 }, null],     // the collector has to catch up
    [{ spare: 1, bytes: 10, count: 1, dropping: 2 }, null],       // a second copy waits as well
    [{ spare: 0, bytes: 2500, count: 3, dropping: 5 }, null],     // at the ceiling: still waits
    [{ spare: 0, bytes: 2501, count: 3, dropping: 5 }, "oldest"], // past it: goes regardless
    [{ spare: 0, bytes: 10, count: 7, dropping: 5 }, "oldest"],   // past twice as many pictures
    [{ spare: 0, bytes: 900, count: 2, dropping: 0 }, null],
  ];
  for (const [kept, want] of cases) assert.equal(nextToDrop(kept, limits), want, JSON.stringify(kept));
});

test("where pictures are freed only by a collection and the folder fits whole below it, the ceiling is the collected one", () => {
  const limits = { budget: 1000, most: 3, inFlight: 2, ceiling: 2000, collectedCeiling: 60e6 };
  // The folder is guessed as camera photos of 6e6 bytes each: 10 fit, 11 do not.
  const cases = [[true, 10, 60e6], [true, 0, 60e6], [true, 11, 2000], [false, 10, 2000], [false, 0, 2000]];
  for (const [freedByCollection, pictures, ceiling] of cases) {
    assert.deepEqual(keptLimits(freedByCollection, pictures, limits), { ...limits, ceiling }, `${freedByCollection} ${pictures}`);
  }
  const waiting = { spare: 0, bytes: 5000, count: 3, dropping: 2 };
  assert.equal(nextToDrop(waiting, keptLimits(false, 10, limits)), "oldest");
  assert.equal(nextToDrop(waiting, keptLimits(true, 10, limits)), null);
  assert.equal(nextToDrop(waiting, keptLimits(true, 11, limits)), "oldest");
});

test("the page's own budget: 256 MB of files, 1,500 pictures, 3 let go at a time, regardless past 512 MB or 2 GB", () => {
  assert.deepEqual(KEPT, { budget: 256e6, most: 1500, inFlight: 3, ceiling: 512e6, collectedCeiling: 2e9 });
  // 42 camera photos of 12 megapixels fit; the 43rd goes over.
  const photo = guessBytes(4000, 3000);
  assert.equal(nextToDrop({ spare: 0, bytes: 42 * photo, count: 42 }), null);
  assert.equal(nextToDrop({ spare: 0, bytes: 43 * photo, count: 43 }), "oldest");
  assert.equal(nextToDrop({ spare: 0, bytes: 1500 * 16384, count: 1501 }), "oldest");
  // Where the collector frees them, a folder of 300 such photos stays whole while 3 let go
  // wait; in one of 2,000 they go past twice the budget, as they do elsewhere.
  const held = { spare: 0, bytes: 300 * photo, count: 300, dropping: 3 };
  assert.equal(nextToDrop(held, keptLimits(true, 300)), null);
  assert.equal(nextToDrop({ ...held, bytes: 334 * photo, count: 334 }, keptLimits(true, 300)), "oldest");
  assert.equal(nextToDrop(held, keptLimits(true, 2000)), "oldest");
  assert.equal(nextToDrop(held, keptLimits(false, 300)), "oldest");
});
