import { test } from "node:test";
import assert from "node:assert/strict";
import { load } from "./load.mjs";

const { parseHash, hashFor, foundHashFor, keyOf } = load("logic/url-parts.js", "logic/routes.js");

test("folder and picture names survive the trip through the hash", () => {
  const cases = [
    [["Holiday", "Day1"], null, "#/Holiday/Day1"],
    [[], null, "#/"],
    [["Holiday"], "IMG_1.JPG", "#/Holiday?view=IMG_1.JPG"],
    [["a?b", "c#d", "100%", "ä ö"], "x?view=y&z.png", "#/a%3Fb/c%23d/100%25/%C3%A4%20%C3%B6?view=x%3Fview%3Dy%26z.png"],
    [["&view=no"], "plus+sign.png", "#/%26view%3Dno?view=plus%2Bsign.png"],
    [["a/b"], "c/d.png", "#/a%2Fb?view=c%2Fd.png"],
    [["bad\uD800name"], null, "#/bad%EF%BF%BDname"],
  ];
  for (const [segs, view, hash] of cases) {
    assert.equal(hashFor(segs, view), hash);
    if (!segs.some((s) => /[\uD800-\uDFFF]/.test(s))) assert.deepEqual(parseHash(hash), { segs, view, find: null }, hash);
  }
});

test("a hash is read leniently: what cannot lead anywhere is dropped", () => {
  const cases = [
    ["", { segs: [], view: null, find: null }],
    ["#", { segs: [], view: null, find: null }],
    ["#Holiday", { segs: ["Holiday"], view: null, find: null }],
    ["#//Holiday//Day1/", { segs: ["Holiday", "Day1"], view: null, find: null }],
    ["#/../Holiday/./..", { segs: ["Holiday"], view: null, find: null }],
    ["#/%2E%2E/x", { segs: ["x"], view: null, find: null }],           // no way above the Desktop
    ["#/100%/a%zz", { segs: ["100%", "a%zz"], view: null, find: null }], // malformed escapes kept
    ["#/a?view=", { segs: ["a"], view: "", find: null }],
    ["#/a?=x&view", { segs: ["a"], view: null, find: null }],
    ["#/a?other=1&view=b.png&view=c.png", { segs: ["a"], view: "c.png", find: null }],
    ["#/a b", { segs: ["a b"], view: null, find: null }],
  ];
  for (const [hash, want] of cases) assert.deepEqual(parseHash(hash), want, hash);
});

test("search addresses carry the text and the picture open over the results", () => {
  assert.equal(foundHashFor(["Holiday"], "beach"), "#/Holiday?find=beach");
  assert.equal(foundHashFor([], "Ärger & co", "Day1/IMG_1.JPG"), "#/?find=%C3%84rger%20%26%20co&view=Day1%2FIMG_1.JPG");
  const cases = [
    ["#/Holiday?find=beach", { segs: ["Holiday"], view: null, find: "beach" }],
    ["#/?find=%C3%84rger%20%26%20co&view=Day1%2FIMG_1.JPG", { segs: [], view: "Day1/IMG_1.JPG", find: "Ärger & co" }],
    ["#/?view=a.png&find=x%3Dy", { segs: [], view: "a.png", find: "x=y" }],
  ];
  for (const [hash, want] of cases) assert.deepEqual(parseHash(hash), want, hash);
});

test("a folder's key is its path below the Desktop as the service is asked for it", () => {
  assert.equal(keyOf([]), "");
  assert.equal(keyOf(["Holiday", "Day 1"]), "Holiday/Day 1");
});
