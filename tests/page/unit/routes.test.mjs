import { test } from "node:test";
import assert from "node:assert/strict";
import { parseHash, hashFor, foundHashFor, keyOf, isFavouritesHash, favouritesHashFor, beneathHashFor, viewKeyOf, listIn, withList, listFits, ADDRESS_LIST_MOST, pictureAt, pictureId } from "../../../page/scripts/logic/routes.js";

test("folder and picture names survive the trip through the hash", () => {
  const cases = [
    [["Holiday", "Day1"], null, "#/Holiday/Day1"],
    [[], null, "#/"],
    [["Holiday"], "IMG_1.JPG", "#/Holiday?view=IMG_1.JPG"],
    [["a?b", "c#d", "100%", "ä ö"], "x?view=y&z.png", "#/a%3Fb/c%23d/100%25/%C3%A4%20%C3%B6?view=x%3Fview%3Dy%26z.png"],
    [["&view=no"], "plus+sign.png", "#/%26view%3Dno?view=plus%2Bsign.png"],
    [["a/b"], "c/d.png", "#/a%2Fb?view=c%2Fd.png"],
    [["bad\uD800name"], null, "#/bad%EF%BF%BDname"],
    // names holding bytes that are not UTF-8 (as the service writes them on Linux) come back whole
    [["caf\uDCE9"], "pic\uDCFE.png", "#/caf%E9?view=pic%FE.png"],
  ];
  for (const [segs, view, hash] of cases) {
    assert.equal(hashFor(segs, view), hash);
    if (!segs.some((s) => /[\uD800-\uDBFF]/.test(s))) assert.deepEqual(parseHash(hash), { segs, view, find: null, subfolders: false }, hash);
  }
});

test("a hash is read leniently: what cannot lead anywhere is dropped", () => {
  const cases = [
    ["", { segs: [], view: null, find: null, subfolders: false }],
    ["#", { segs: [], view: null, find: null, subfolders: false }],
    ["#Holiday", { segs: ["Holiday"], view: null, find: null, subfolders: false }],
    ["#//Holiday//Day1/", { segs: ["Holiday", "Day1"], view: null, find: null, subfolders: false }],
    ["#/../Holiday/./..", { segs: ["Holiday"], view: null, find: null, subfolders: false }],
    ["#/%2E%2E/x", { segs: ["x"], view: null, find: null, subfolders: false }],           // no way above the Desktop
    ["#/100%/a%zz", { segs: ["100%", "a%zz"], view: null, find: null, subfolders: false }], // malformed escapes kept
    ["#/a?view=", { segs: ["a"], view: "", find: null, subfolders: false }],
    ["#/a?=x&view", { segs: ["a"], view: null, find: null, subfolders: false }],
    ["#/a?other=1&view=b.png&view=c.png", { segs: ["a"], view: "c.png", find: null, subfolders: false }],
    ["#/a b", { segs: ["a b"], view: null, find: null, subfolders: false }],
  ];
  for (const [hash, want] of cases) assert.deepEqual(parseHash(hash), want, hash);
});

test("search addresses carry the text and the picture open over the results", () => {
  assert.equal(foundHashFor(["Holiday"], "beach"), "#/Holiday?find=beach");
  assert.equal(foundHashFor([], "Ärger & co", "Day1/IMG_1.JPG"), "#/?find=%C3%84rger%20%26%20co&view=Day1%2FIMG_1.JPG");
  const cases = [
    ["#/Holiday?find=beach", { segs: ["Holiday"], view: null, find: "beach", subfolders: false }],
    ["#/?find=%C3%84rger%20%26%20co&view=Day1%2FIMG_1.JPG", { segs: [], view: "Day1/IMG_1.JPG", find: "Ärger & co", subfolders: false }],
    ["#/?view=a.png&find=x%3Dy", { segs: [], view: "a.png", find: "x=y", subfolders: false }],
  ];
  for (const [hash, want] of cases) assert.deepEqual(parseHash(hash), want, hash);
});

test("a folder's key is its path below the Desktop as the service is asked for it", () => {
  assert.equal(keyOf([]), "");
  assert.equal(keyOf(["Holiday", "Day 1"]), "Holiday/Day 1");
});

test("every picture beneath a folder has its address, with the picture open over them", () => {
  assert.equal(beneathHashFor(["Holiday"]), "#/Holiday?subfolders=1");
  assert.equal(beneathHashFor([], "Day 1/IMG_1.JPG"), "#/?subfolders=1&view=Day%201%2FIMG_1.JPG");
  const cases = [
    ["#/Holiday?subfolders=1", { segs: ["Holiday"], view: null, find: null, subfolders: true }],
    ["#/?subfolders=1&view=Day%201%2FIMG_1.JPG", { segs: [], view: "Day 1/IMG_1.JPG", find: null, subfolders: true }],
    ["#/Holiday?subfolders=0", { segs: ["Holiday"], view: null, find: null, subfolders: false }],
    ["#/Holiday?subfolders", { segs: ["Holiday"], view: null, find: null, subfolders: false }],
  ];
  for (const [hash, want] of cases) assert.deepEqual(parseHash(hash), want, hash);
});

test("the favourites' address, with the picture open over them named by its path", () => {
  assert.equal(favouritesHashFor(null), "#/?favourites");
  assert.equal(favouritesHashFor("Holiday/Day 1/IMG_1.JPG"), "#/?favourites&view=Holiday%2FDay%201%2FIMG_1.JPG");
  const cases = [
    // hash -> favourites?, what parseHash reads
    ["#/?favourites", true, { segs: [], view: null, find: null, subfolders: false }],
    ["#/?favourites&view=Holiday%2FDay%201%2FIMG_1.JPG", true, { segs: [], view: "Holiday/Day 1/IMG_1.JPG", find: null, subfolders: false }],
    ["#/?find=x&favourites", true, { segs: [], view: null, find: null, subfolders: false }], // the favourites, not a search
    ["#/favourites", false, { segs: ["favourites"], view: null, find: null, subfolders: false }], // a folder of that name
    ["#/?favourites=1", false, { segs: [], view: null, find: null, subfolders: false }],
    ["#/?find=favourites", false, { segs: [], view: null, find: "favourites", subfolders: false }],
    ["", false, { segs: [], view: null, find: null, subfolders: false }],
  ];
  for (const [hash, favs, want] of cases) {
    assert.equal(isFavouritesHash(hash), favs, hash);
    assert.deepEqual(parseHash(hash), want, hash);
  }
});

test("a list of pictures rides in the address beside what it names, each name encoded", () => {
  const cases = [
    // hash, list set (null: taken out), the address that makes, what listIn reads back
    ["#/Holiday", ["IMG_1.JPG", "IMG_2.JPG"], "#/Holiday?compare=IMG_1.JPG,IMG_2.JPG", ["IMG_1.JPG", "IMG_2.JPG"]],
    ["", ["a b.png"], "#/?compare=a%20b.png", ["a b.png"]],
    ["#", [], "#/?compare=", []],
    ["#/?favourites", ["Holiday/Day 1/x,y.jpg"], "#/?favourites&compare=Holiday%2FDay%201%2Fx%2Cy.jpg", ["Holiday/Day 1/x,y.jpg"]],
    ["#/Holiday?view=a.png", ["a.png", "b.png"], "#/Holiday?view=a.png&compare=a.png,b.png", ["a.png", "b.png"]],
    ["#/Holiday?compare=old.png&view=a.png", ["new.png"], "#/Holiday?view=a.png&compare=new.png", ["new.png"]],
    ["#/Holiday?compare=old.png&view=a.png", null, "#/Holiday?view=a.png", null],
    ["#/Holiday?compare=a.png", null, "#/Holiday", null],
    ["#/Holiday?find=beach&compare=a.png", ["Day1/a.png", "a.png"], "#/Holiday?find=beach&compare=Day1%2Fa.png,a.png", ["Day1/a.png", "a.png"]],
  ];
  for (const [hash, ids, want, back] of cases) {
    const made = withList(hash, "compare", ids);
    assert.equal(made, want, hash);
    assert.deepEqual(listIn(made, "compare"), back, made);
  }
  // The other lists and the route itself are left as they were.
  const both = withList(withList("#/Holiday?find=beach", "select", ["a.png", "b.png"]), "compare", ["a.png"]);
  assert.deepEqual([listIn(both, "select"), listIn(both, "compare")], [["a.png", "b.png"], ["a.png"]]);
  assert.deepEqual(parseHash(both), { segs: ["Holiday"], view: null, find: "beach", subfolders: false });
  assert.equal(isFavouritesHash(withList("#/?favourites", "select", ["Holiday/a.png"])), true);
});

test("a list read from an address keeps what can name a picture below the folder, as it stands", () => {
  const cases = [
    ["#/Holiday", null],
    ["#/Holiday?view=a.png", null],
    ["#/Holiday?select=", []],
    ["#/Holiday?select=a.png,,b.png", ["a.png", "b.png"]],
    ["#/Holiday?select=..%2F..%2Fetc%2Fpasswd,.,Day1%2F.%2Fx.png,Day1%2F%2Fx.png,ok.png", ["ok.png"]],
    ["#/Holiday?select=a.png,a.png", ["a.png", "a.png"]],
    ["#/Holiday?select=a.png&select=b.png", ["b.png"]],
    ["#/Holiday?select=100%25,%zz.png", ["100%", "%zz.png"]],
    ["#/Holiday?selected=a.png", null],
  ];
  for (const [hash, want] of cases) assert.deepEqual(listIn(hash, "select"), want, hash);
});

test("what fits in the address, and the view an address shows whatever lists it holds", () => {
  assert.equal(listFits([]), true);
  assert.equal(listFits(["x".repeat(ADDRESS_LIST_MOST)]), true);
  assert.equal(listFits(["x".repeat(ADDRESS_LIST_MOST + 1)]), false);
  // Encoded: each "ä" takes six characters, and a comma between two names one more.
  const full = "ä".repeat(Math.floor(ADDRESS_LIST_MOST / 6)) + "x".repeat(ADDRESS_LIST_MOST % 6);
  assert.equal(listFits([full]), true);
  assert.equal(listFits([full.slice(1), "x"]), true);
  assert.equal(listFits([full, "x"]), false);
  assert.equal(listFits(Array.from({ length: 100 }, (_, i) => `IMG_${1000 + i}.JPG`)), true);
  assert.equal(listFits(Array.from({ length: 300 }, (_, i) => `IMG_${1000 + i}.JPG`)), false);
  const cases = [
    ["", "folder\n"],
    ["#/Holiday/Day1?view=a.png&select=a.png", "folder\nHoliday/Day1"],
    ["#/Holiday?find=%20beach%20&compare=a.png", "find\nHoliday\nbeach"],
    ["#/Holiday?find=%20&subfolders=1", "all\nHoliday"],
    ["#/Holiday?subfolders=1&view=Day1%2Fa.png", "all\nHoliday"],
    ["#/?favourites&select=Holiday%2Fa.png", "favourites"],
    ["#/?find=x&favourites", "favourites"],
  ];
  for (const [hash, key] of cases) assert.equal(viewKeyOf(hash), key, hash);
  assert.notEqual(viewKeyOf("#/Holiday"), viewKeyOf("#/Holiday?subfolders=1"));
  assert.notEqual(viewKeyOf("#/Holiday?find=a"), viewKeyOf("#/Holiday?find=b"));
});

test("a picture in a list is its path below the folder the address names", () => {
  const cases = [
    [["Holiday"], "IMG_1.JPG", { segs: ["Holiday"], name: "IMG_1.JPG" }],
    [["Holiday"], "Day1/Morning/IMG_1.JPG", { segs: ["Holiday", "Day1", "Morning"], name: "IMG_1.JPG" }],
    [[], "Holiday/Day 1/x.png", { segs: ["Holiday", "Day 1"], name: "x.png" }],
  ];
  for (const [base, id, at] of cases) {
    assert.deepEqual(pictureAt(base, id), at, id);
    assert.equal(pictureId(base, at.segs, at.name), id);
  }
});
