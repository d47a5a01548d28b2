import { test } from "node:test";
import assert from "node:assert/strict";
import { isDateOrder, timelineUnit, MONTHS_PAST, whenOrder, sortByDate, groupRuns, timeRuns } from "../../../page/scripts/logic/timeline.js";

const items = (...whens) => whens.map((when, i) => ({ name: "p" + i, when }));
const names = (list) => list.map((x) => x.name);

test("pictures by the dates in their names, newest or oldest first, those without last, the same dates by name", () => {
  const list = items("2023-08-15 14:30:22", null, "2019-07-14", "2023-08-15", "2023-08-15 14:30:22", null, "2023-08-15 09:00:00");
  // By name here: the other way round from the order given, so that it shows.
  const runs = [];
  const byName = (run) => { runs.push(names(run)); return run.slice().sort((a, b) => (a.name < b.name ? 1 : -1)); };
  assert.deepEqual(names(sortByDate(list, "date-desc", byName)), ["p4", "p0", "p6", "p3", "p2", "p5", "p1"]);
  assert.deepEqual(names(sortByDate(list, "date-asc", byName)), ["p2", "p3", "p6", "p4", "p0", "p5", "p1"]);
  // Only the runs of one date are sorted by name.
  assert.deepEqual(runs, [["p0", "p4"], ["p1", "p5"], ["p0", "p4"], ["p1", "p5"]]);
  assert.deepEqual(names(list), ["p0", "p1", "p2", "p3", "p4", "p5", "p6"], "the list itself stays");
  const cases = [
    ["date-desc", "2023-01-01", "2022-12-31", -1], ["date-asc", "2023-01-01", "2022-12-31", 1],
    ["date-desc", null, "2022-12-31", 1], ["date-asc", null, "2022-12-31", 1], ["date-asc", "2022-12-31", null, -1],
    ["date-desc", null, null, 0], ["date-asc", "2023-01-01", "2023-01-01", 0],
  ];
  for (const [mode, a, b, want] of cases) assert.equal(Math.sign(whenOrder(mode)(a, b)), want, `${mode} ${a} ${b}`);
  assert.deepEqual(["asc", "desc", "disk", "folder", "date-desc", "date-asc"].map(isDateOrder), [false, false, false, false, true, true]);
});

test("a heading for each day, or each month once there are many pictures, and one for those without a date", () => {
  const list = items("2023-08-15 14:30:22", "2023-08-15", "2023-08-02", "2023-07-30 10:00:00", "2022-07-30", null, null);
  assert.deepEqual(timeRuns(list, "day"), [
    { start: 0, end: 2, key: "2023-08-15" }, { start: 2, end: 3, key: "2023-08-02" }, { start: 3, end: 4, key: "2023-07-30" },
    { start: 4, end: 5, key: "2022-07-30" }, { start: 5, end: 7, key: "" }]);
  assert.deepEqual(timeRuns(list, "month"), [
    { start: 0, end: 3, key: "2023-08" }, { start: 3, end: 4, key: "2023-07" }, { start: 4, end: 5, key: "2022-07" }, { start: 5, end: 7, key: "" }]);
  assert.deepEqual(timeRuns([], "day"), []);
  assert.deepEqual(groupRuns(["a", "a", "b", "a"], (x) => x), [{ start: 0, end: 2, key: "a" }, { start: 2, end: 3, key: "b" }, { start: 3, end: 4, key: "a" }]);
  assert.deepEqual([1, MONTHS_PAST, MONTHS_PAST + 1, 20000].map(timelineUnit), ["day", "day", "month", "month"]);
});
