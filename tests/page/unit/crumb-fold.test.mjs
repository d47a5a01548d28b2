import { test } from "node:test";
import assert from "node:assert/strict";
import { crumbsToFold } from "../../../page/scripts/logic/crumb-fold.js";


test("the folders next to the Desktop fold first, the Desktop and the open folder stay", () => {
  const cases = [
    // widths, room, width of "…", least width of the open folder -> indices folded
    [[40, 100, 100, 200], 500, 30, 150, []],             // fits whole
    [[40, 100, 100, 200], 440, 30, 150, []],             // exactly
    [[40, 100, 100, 200], 390, 30, 150, []],             // the open folder's name gives 50 px
    [[40, 100, 100, 200], 389, 30, 150, [1]],            // and then folding starts, "…" taking 30
    [[40, 100, 100, 200], 319, 30, 150, [1, 2]],
    [[40, 100, 100, 100, 200], 410, 30, 150, [1, 2]],    // 40 + 30 + 100 + 150 = 320 ≤ 410, with one more 420
    [[40, 100, 100, 100, 200], 100, 30, 150, [1, 2, 3]], // all the middle; the name is cut further
    [[40, 100, 100, 120], 300, 30, 150, [1]],            // a short name is no shorter: 40 + 30 + 100 + 120
    [[40, 300], 100, 30, 150, []],                       // nothing between to fold
    [[40], 10, 30, 150, []],
    [[40, 10, 900], 500, 30, 150, []],                   // the open folder gives way
    [[40, 400, 900], 500, 30, 150, [1]],
  ];
  for (const [widths, room, more, least, want] of cases) {
    assert.deepEqual(crumbsToFold(widths, room, more, least), want, `${widths} in ${room}`);
  }
});
