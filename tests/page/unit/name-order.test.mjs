import { test } from "node:test";
import assert from "node:assert/strict";
import { sortEntries, nameKeys, matchText, matching, fold, nameHolds } from "../../../page/scripts/logic/name-order.js";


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

test("the keys of plain ASCII names order them as the collator does, natural or not", () => {
  // Random names of printable ASCII, digits and zeros more often, against the collator itself.
  let printable = "";
  for (let c = 32; c < 127; c++) printable += String.fromCharCode(c);
  const alphabet = printable + "000111999";
  let seed = 7;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  const name = () => Array.from({ length: random(14) }, () => alphabet[random(alphabet.length)]).join("");
  for (const natural of [false, true]) {
    const coll = new Intl.Collator(undefined, { numeric: natural, sensitivity: "base" });
    const keyOf = nameKeys(natural);
    const pairs = [["IMG_0012.JPG", "IMG_12.JPG"], ["IMG_9.jpg", "IMG_10.jpg"], ["a b", "a_b"], ["A-1", "a1"], ["", " "],
      ["x" + "9".repeat(30), "x1" + "0".repeat(30)]];
    for (let k = 0; k < 20000; k++) pairs.push([name(), name()]);
    for (const [a, b] of pairs) {
      const ka = keyOf(a), kb = keyOf(b);
      assert.equal(ka < kb ? -1 : ka > kb ? 1 : 0, Math.sign(coll.compare(a, b)), `${JSON.stringify(a)} ${JSON.stringify(b)} natural ${natural}`);
    }
    assert.equal(keyOf("Ärger.jpg"), null);
    assert.equal(keyOf("tab\there.jpg"), null);
  }
});

test("a folder with any name outside plain ASCII is sorted by the collator, the same way", () => {
  const list = ["IMG_10.jpg", "Ärger.jpg", "img_2.jpg", "beach.png", "Zoo.png"];
  assert.deepEqual(names(sortEntries(entries(list), "asc", true)), ["Ärger.jpg", "beach.png", "img_2.jpg", "IMG_10.jpg", "Zoo.png"]);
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
