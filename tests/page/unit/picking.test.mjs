import { test } from "node:test";
import assert from "node:assert/strict";
import { rangeOf, selectionSaid } from "../../../page/scripts/logic/picking.js";

test("a range is every picture between its ends in the view's order, either way round", () => {
  const ids = ["a", "b", "c", "d", "e"];
  const cases = [
    ["b", "d", ["b", "c", "d"]],
    ["d", "b", ["b", "c", "d"]],
    ["c", "c", ["c"]],
    ["a", "e", ids],
    [null, "c", ["c"]],        // no anchor yet: the one reached
    ["gone", "c", ["c"]],      // an anchor the filter hides
    ["a", "gone", []],
  ];
  for (const [from, to, want] of cases) assert.deepEqual(rangeOf(ids, from, to), want, `${from} to ${to}`);
});

test("each change of the selection is said in words", () => {
  const cases = [
    [["toggle", "IMG_1.jpg", true, 3, 10], "“IMG_1.jpg” selected. 3 pictures selected."],
    [["toggle", "IMG_1.jpg", false, 0, 10], "“IMG_1.jpg” no longer selected. Nothing selected."],
    [["range", "", false, 5, 10], "5 pictures selected."],
    [["all", "", false, 10, 10], "All 10 pictures selected."],
    [["all", "", false, 1, 1], "All 1 picture selected."],
    [["address", "", false, 1, 10], "1 picture selected."],
    [["clear", "", false, 0, 10], "Selection cleared."],
  ];
  for (const [args, want] of cases) assert.equal(selectionSaid(...args), want, args[0]);
  assert.match(selectionSaid("mode", "", false, 0, 10), /^Select mode/);
});
