import { test } from "node:test";
import assert from "node:assert/strict";
import { parseHash, hashFor, foundHashFor, keyOf, isFavouritesHash, favouritesHashFor, beneathHashFor } from "../../../page/scripts/logic/routes.js";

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
