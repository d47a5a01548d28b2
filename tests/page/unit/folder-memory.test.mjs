import { test } from "node:test";
import assert from "node:assert/strict";
import { readScrolls, readFilters, FOLDER_MEMORY } from "../../../page/scripts/logic/folder-memory.js";

test("the scrolls kept for the session are taken only as the page writes them, within bounds", () => {
  const cases = [
    [[["Holiday", 700], ["", 0], ["Holiday/Day1", 12.5]], [["Holiday", 700], ["", 0], ["Holiday/Day1", 12.5]]],
    [[["a", "700"], ["b", -1], ["c", 1e9], ["d", NaN], ["e", null], ["f", Infinity]], []],
    [[[1, 5], ["a"], ["a", 1, 2], "a", null, { 0: "a", 1: 5 }], []],
    [[["x".repeat(FOLDER_MEMORY.key + 1), 5], ["ok", 5]], [["ok", 5]]],
    [{ Holiday: 700 }, []],
    ["700", []],
    [null, []],
  ];
  for (const [value, want] of cases) assert.deepEqual(readScrolls(value), want, JSON.stringify(value));
  const many = Array.from({ length: 5000 }, (_, i) => ["f" + i, i]);
  assert.deepEqual(readScrolls(many), many.slice(-FOLDER_MEMORY.folders), "the folders left last");
});

test("the filters kept for the session are taken only as text of a length the page keeps", () => {
  const cases = [
    [{ Holiday: "beach", "": "top" }, [["Holiday", "beach"], ["", "top"]]],
    [JSON.parse('{"__proto__": "beach"}'), [["__proto__", "beach"]]],
    [{ a: ["beach"], b: 5, c: "", d: null, e: { toString: "x" } }, []],
    [{ a: "x".repeat(FOLDER_MEMORY.filter + 1), b: "x".repeat(FOLDER_MEMORY.filter) }, [["b", "x".repeat(FOLDER_MEMORY.filter)]]],
    [[["Holiday", "beach"]], []],
    ["beach", []],
    [null, []],
  ];
  for (const [value, want] of cases) assert.deepEqual(readFilters(value), want, JSON.stringify(value));
});
