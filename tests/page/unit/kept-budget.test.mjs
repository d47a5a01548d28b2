import { test } from "node:test";
import assert from "node:assert/strict";
import { load } from "./load.mjs";

const { KEPT, guessBytes, nextToDrop } = load("logic/kept-budget.js");

test("a picture's file is guessed from its pixels, never below 16 KiB", () => {
  const cases = [[4000, 3000, 6e6], [1920, 1080, 1036800], [16, 16, 16384], [0, 0, 16384], [256, 128, 16384], [256, 129, 16512]];
  for (const [w, h, bytes] of cases) assert.equal(guessBytes(w, h), bytes, `${w}x${h}`);
});

test("past the budget the oldest go, second copies first, and no more while four wait to be collected", () => {
  const limits = { budget: 1000, most: 3, inFlight: 4 };
  const cases = [
    [{ spare: 0, bytes: 1000, count: 3, dropping: 0 }, null],       // at the budget: all stay
    [{ spare: 0, bytes: 1001, count: 3, dropping: 0 }, "oldest"],
    [{ spare: 0, bytes: 10, count: 4, dropping: 0 }, "oldest"],     // too many small ones
    [{ spare: 2, bytes: 10, count: 1, dropping: 0 }, "spare"],      // within budget, a second copy still goes
    [{ spare: 2, bytes: 5000, count: 9, dropping: 3 }, "spare"],
    [{ spare: 2, bytes: 5000, count: 9, dropping: 4 }, null],       // the collector first
    [{ spare: 0, bytes: 5000, count: 9, dropping: 5 }, null],
    [{ spare: 0, bytes: 0, count: 0, dropping: 0 }, null],
  ];
  for (const [kept, want] of cases) assert.equal(nextToDrop(kept, limits), want, JSON.stringify(kept));
});

test("the page's own budget: 256 MB of files, 1,500 pictures, four dropped at a time", () => {
  assert.deepEqual(KEPT, { budget: 256e6, most: 1500, inFlight: 4 });
  // 42 camera photos of 12 megapixels fit; the 43rd goes over.
  const photo = guessBytes(4000, 3000);
  assert.equal(nextToDrop({ spare: 0, bytes: 42 * photo, count: 42, dropping: 0 }), null);
  assert.equal(nextToDrop({ spare: 0, bytes: 43 * photo, count: 43, dropping: 0 }), "oldest");
  assert.equal(nextToDrop({ spare: 0, bytes: 1500 * 16384, count: 1501, dropping: 0 }), "oldest");
});
