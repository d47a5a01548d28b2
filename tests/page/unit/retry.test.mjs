import { test } from "node:test";
import assert from "node:assert/strict";
import { retryPlan } from "../../../page/scripts/logic/retry.js";


test("a page that opens before the service tries again at once, then ever more slowly", () => {
  const cases = [
    // attempt, a listing was on screen -> next try in, "not running" shown
    [1, false, { delay: 0, down: false }],
    [2, false, { delay: 150, down: false }],
    [3, false, { delay: 300, down: false }],
    [4, false, { delay: 1000, down: true }],   // 600 ms, counted down in whole seconds
    [5, false, { delay: 1000, down: true }],   // 1.2 s
    [6, false, { delay: 2000, down: true }],   // 2.4 s
    [7, false, { delay: 5000, down: true }],   // 4.8 s
    [8, false, { delay: 5000, down: true }],   // at most 5 s
    [40, false, { delay: 5000, down: true }],
    [1, true, { delay: 1000, down: true }],    // the service went away under a folder: say so at once
    [2, true, { delay: 1000, down: true }],
  ];
  for (const [attempt, had, want] of cases) assert.deepEqual(retryPlan(attempt, had), want, `attempt ${attempt}, ${had}`);
});
