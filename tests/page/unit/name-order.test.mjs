import { test } from "node:test";
import assert from "node:assert/strict";
import { load } from "./load.mjs";

const { sortEntries, matchText, matching, fold, nameHolds } = load("logic/name-order.js");

// Entries as the listing gives them: in disk order, with their names in lower case.
const entries = (names) => names.map((name, order) => ({ name, order, low: name.toLocaleLowerCase() }));
const names = (list) => list.map((x) => x.name);

test("sorting by name: natural or not, either way round, case and accents aside, or as on disk", () => {
  const cases = [
    [["IMG_10.jpg", "beach.png", "IMG_2.jpg", "IMG_1.jpg"], "asc", true, ["beach.png", "IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg"]],
    [["IMG_10.jpg", "beach.png", "IMG_2.jpg", "IMG_1.jpg"], "desc", true, ["IMG_10.jpg", "IMG_2.jpg", "IMG_1.jpg", "beach.png"]],
    [["IMG_10.jpg", "beach.png", "IMG_2.jpg", "IMG_1.jpg"], "asc", false, ["beach.png", "IMG_1.jpg", "IMG_10.jpg", "IMG_2.jpg"]],
    [["IMG_10.jpg", "beach.png", "IMG_2.jpg", "IMG_1.jpg"], "disk", true, ["IMG_10.jpg", "beach.png", "IMG_2.jpg", "IMG_1.jpg"]],
    [["b", "Ärger", "a", "Zebra", "apfel"], "asc", true, ["a", "apfel", "Ärger", "b", "Zebra"]],
    [["2020-12", "2020-2", "2020-10"], "asc", true, ["2020-2", "2020-10", "2020-12"]],
    [["file 007", "file 7", "file 07"], "asc", true, ["file 007", "file 07", "file 7"]],
    // Names equal but for case or accents keep one fixed order, by their code units.
    [["b", "B", "á", "a", "A"], "asc", true, ["A", "a", "á", "B", "b"]],
    [["b", "B", "á", "a", "A"], "desc", true, ["b", "B", "á", "a", "A"]],
    [[], "asc", true, []],
  ];
  for (const [given, mode, natural, want] of cases) {
    assert.deepEqual(names(sortEntries(entries(given), mode, natural)), want, `${mode} ${natural}: ${given}`);
  }
});

test("sorting leaves the listing itself as it was", () => {
  const list = entries(["b", "a"]);
  sortEntries(list, "asc", true);
  assert.deepEqual(names(list), ["b", "a"]);
});

test("the filter: trimmed text found anywhere in a name, letter case aside", () => {
  const list = entries(["IMG_1.jpg", "IMG_10.jpg", "beach.png", "Ärger.png", "STRASSE.jpg"]);
  const cases = [
    ["", names(list)],
    ["   ", names(list)],
    ["img_1", ["IMG_1.jpg", "IMG_10.jpg"]],
    ["  .PNG ", ["beach.png", "Ärger.png"]],
    ["ärg", ["Ärger.png"]],
    ["strasse", ["STRASSE.jpg"]],
    ["nothing", []],
  ];
  for (const [typed, want] of cases) assert.deepEqual(names(matching(list, matchText(typed))), want, JSON.stringify(typed));
});

test("the search: letter case and accents aside", () => {
  const cases = [
    ["Ärger.png", "arger", true],
    ["Ärger.png", "ARGER", true],
    ["arger.png", "Ärger", true],
    ["Crème brûlée.jpg", "creme brulee", true],
    ["Ｆｕｌｌ.jpg", "full", false], // full-width letters are other letters
    ["Ångström.png", "angstrom", true],
    ["beach.png", "each.p", true],
    ["beach.png", "beaches", false],
    ["e\u0301clair.jpg", "éclair", true],  // a combining accent as the name's own
  ];
  for (const [name, text, want] of cases) assert.equal(nameHolds(name, fold(text)), want, `${name} ~ ${text}`);
});
