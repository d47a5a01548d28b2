import { test } from "node:test";
import assert from "node:assert/strict";
import { stripIndices } from "../../../page/scripts/logic/strip-window.js";


test("the strip shows the open picture in the middle of its neighbours, wrapping round the ends", () => {
  const cases = [
    // pictures, open, window width -> indices shown
    [100, 50, 1440, [43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57]], // at most 15
    [100, 0, 1440, [93, 94, 95, 96, 97, 98, 99, 0, 1, 2, 3, 4, 5, 6, 7]],
    [100, 99, 1440, [92, 93, 94, 95, 96, 97, 98, 99, 0, 1, 2, 3, 4, 5, 6]],
    [5, 3, 1440, [0, 1, 2, 3, 4]],                    // a list that fits whole, in its own order
    [100, 10, 390, [7, 8, 9, 10, 11, 12, 13]],        // a phone: 7 of 52 px
    [100, 10, 600, [5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]], // 11 fit
    [100, 10, 560, [6, 7, 8, 9, 10, 11, 12, 13, 14]],  // 10 fit, but an odd number: 9
    [100, 10, 641, [6, 7, 8, 9, 10, 11, 12, 13, 14]],  // 66 px each: 9
    [100, 10, 100, [9, 10, 11]],                      // at least three
    [2, 1, 1440, [0, 1]],
  ];
  for (const [n, index, width, want] of cases) assert.deepEqual(stripIndices(n, index, width), want, `${n} at ${index}, ${width} px`);
});
