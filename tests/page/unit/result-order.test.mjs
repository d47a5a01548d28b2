import { test } from "node:test";
import assert from "node:assert/strict";
import { RESULT_ORDERS, resultOrder, hitWhen, insertInOrder, mergeInto } from "../../../page/scripts/logic/result-order.js";


// Results as "Folder/Sub/name", each folder's items sharing one path array as the crawl makes them.
function results(paths) {
  const wheres = new Map();
  return paths.map((p) => {
    const parts = p.split("/"), name = parts.pop(), key = parts.join("/");
    if (!wheres.has(key)) wheres.set(key, parts);
    return { name, where: wheres.get(key) };
  });
}
const show = (list) => list.map((x) => x.where.concat(x.name).join("/"));

test("results by name either way round, or by folder with a folder before those inside it", () => {
  assert.deepEqual(RESULT_ORDERS, ["asc", "desc", "folder"]);
  const given = ["B/IMG_10.jpg", "A/z.jpg", "A/Sub/a.jpg", "B/IMG_2.jpg", "A/IMG_2.jpg", "Ä/b.jpg", "a.jpg", "A b/c.jpg"];
  const cases = [
    ["asc", true, ["a.jpg", "A/Sub/a.jpg", "Ä/b.jpg", "A b/c.jpg", "A/IMG_2.jpg", "B/IMG_2.jpg", "B/IMG_10.jpg", "A/z.jpg"]],
    ["asc", false, ["a.jpg", "A/Sub/a.jpg", "Ä/b.jpg", "A b/c.jpg", "B/IMG_10.jpg", "A/IMG_2.jpg", "B/IMG_2.jpg", "A/z.jpg"]],
    ["desc", true, ["A/z.jpg", "B/IMG_10.jpg", "A/IMG_2.jpg", "B/IMG_2.jpg", "A b/c.jpg", "Ä/b.jpg", "a.jpg", "A/Sub/a.jpg"]],
    ["folder", true, ["a.jpg", "A/IMG_2.jpg", "A/z.jpg", "A/Sub/a.jpg", "Ä/b.jpg", "A b/c.jpg", "B/IMG_2.jpg", "B/IMG_10.jpg"]],
  ];
  for (const [mode, natural, want] of cases) {
    assert.deepEqual(show(results(given).sort(resultOrder(mode, natural))), want, `${mode} ${natural}`);
  }
});

test("results by the date in their names, or their folder's, newest or oldest first, the undated last by name", () => {
  const given = ["2019-07-14 Beach/DSC_2.jpg", "Phone/IMG_20230815_143022.jpg", "Phone/b.jpg", "2019-07-14 Beach/IMG_20180101_000000.jpg",
    "a.jpg", "Chat/IMG-20230815-WA0001.jpg", "2019-07-14 Beach/DSC_10.jpg"];
  const cases = [
    ["date-desc", ["Phone/IMG_20230815_143022.jpg", "Chat/IMG-20230815-WA0001.jpg", "2019-07-14 Beach/DSC_2.jpg", "2019-07-14 Beach/DSC_10.jpg",
      "2019-07-14 Beach/IMG_20180101_000000.jpg", "a.jpg", "Phone/b.jpg"]],
    ["date-asc", ["2019-07-14 Beach/IMG_20180101_000000.jpg", "2019-07-14 Beach/DSC_2.jpg", "2019-07-14 Beach/DSC_10.jpg",
      "Chat/IMG-20230815-WA0001.jpg", "Phone/IMG_20230815_143022.jpg", "a.jpg", "Phone/b.jpg"]],
  ];
  for (const [mode, want] of cases) assert.deepEqual(show(results(given).sort(resultOrder(mode, true))), want, mode);
  // A folder found carries its own name's date, not that of the folder it is in.
  const folder = { name: "Day one", segs: ["2019-07-14 Beach", "Day one"], where: ["2019-07-14 Beach"] };
  assert.equal(hitWhen(folder), null);
  assert.equal(hitWhen({ name: "x.jpg", where: ["2019-07-14 Beach"] }), "2019-07-14");
});

test("results put into their place one at a time come out as sorted", () => {
  const given = results(["B/IMG_10.jpg", "A/z.jpg", "A/Sub/a.jpg", "B/IMG_2.jpg", "A/IMG_2.jpg", "a.jpg", "A/z.jpg"]);
  for (const mode of ["asc", "desc", "folder", "date-desc", "date-asc"]) {
    const cmp = resultOrder(mode, true), list = [];
    const at = given.map((x) => insertInOrder(list, x, cmp));
    assert.deepEqual(show(list), show(given.slice().sort(cmp)), mode);
    assert.equal(at[0], 0);
  }
  const list = [];
  const cmp = resultOrder("asc", true);
  assert.deepEqual(results(["A/x.jpg", "B/x.jpg"]).map((x) => insertInOrder(list, x, cmp)), [0, 1], "equal items keep their coming");
});

test("results merged into a sorted list: one at a time when few, else with one sort; where it changed", () => {
  const cmp = resultOrder("asc", true);
  const named = (names) => names.map((name) => ({ name, where: [] }));
  const big = named(Array.from({ length: 40 }, (_, i) => `m${String(i).padStart(2, "0")}`));
  const cases = [
    [[], ["b", "a"], 0],
    [big.map((x) => x.name), ["z1"], 40],           // after the end: nothing before it moved
    [big.map((x) => x.name), ["a", "z"], 0],
    [big.map((x) => x.name), ["m05x"], 6],
    [["c", "d"], ["a", "b", "e"], 0],                // many beside it: one sort
    [["c"], [], 1],
  ];
  for (const [had, more, at] of cases) {
    const list = named(had);
    assert.equal(mergeInto(list, named(more), cmp), at, more.join());
    assert.deepEqual(list.map((x) => x.name), had.concat(more).sort((a, b) => cmp({ name: a, where: [] }, { name: b, where: [] })));
  }
});
