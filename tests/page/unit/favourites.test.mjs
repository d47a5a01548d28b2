import { test } from "node:test";
import assert from "node:assert/strict";
import * as F from "../../../page/scripts/logic/favourites.js";

const fav = (path, folder, name, added = 5) => ({ path, folder, name, added });
const names = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

test("a favourite read from outside passes only with a path that ends in its folder and name", () => {
  const cases = [
    // what is read -> what is kept, or null
    [fav("/home/ann/Desktop/Holiday/Day1/IMG_1.jpg", ["Holiday", "Day1"], "IMG_1.jpg"), "same"],
    [fav("C:\\Users\\ann\\Desktop\\Holiday\\IMG_1.JPG", ["Holiday"], "IMG_1.JPG"), "same"],
    [fav("C:\\Users\\ann\\Desktop\\Holiday/Day1\\a.png", ["Holiday", "Day1"], "a.png"), "same"], // the service's mixed separators
    [fav("/home/ann/Desktop/top.png", [], "top.png"), "same"],
    [fav("/home/ann/Desktop/a\\b/x.png", ["a\\b"], "x.png"), "same"], // a backslash in a Linux name
    [{ ...fav("/d/Desktop/x.png", [], "x.png"), extra: "<b>", added: -1 }, fav("/d/Desktop/x.png", [], "x.png", 0)],
    [{ path: "/d/Desktop/x.png", folder: [], name: "x.png" }, fav("/d/Desktop/x.png", [], "x.png", 0)],
    [fav("/home/ann/Desktop/Holiday/IMG_1.jpg", ["Holiday", "Day1"], "IMG_1.jpg"), null], // folder and path disagree
    [fav("/home/ann/Desktop/Holiday/Day1x.jpg", ["Holiday", "Day1"], "x.jpg"), null],     // no separator before the name
    [fav("Holiday/x.jpg", ["Holiday"], "x.jpg"), null],                                   // no Desktop before the folder
    [fav("/d/Desktop/../x.jpg", [".."], "x.jpg"), null],
    [fav("/d/Desktop/./x.jpg", ["."], "x.jpg"), null],
    [fav("/d/Desktop//x.jpg", [""], "x.jpg"), null],
    [fav("/d/Desktop/a/b.jpg", [], "a/b.jpg"), null],
    [fav("/d/Desktop/x.jpg\0", [], "x.jpg\0"), null],
    [fav("/d/Desktop/x.jpg", "Desktop", "x.jpg"), null],
    [fav("/d/Desktop/1", [], 1), null],
    [fav(42, [], "x.jpg"), null],
    [fav("/d/Desktop/" + "a/".repeat(65) + "x.jpg", Array(65).fill("a"), "x.jpg"), null], // deeper than any folder listed
    [["/d/Desktop/x.jpg", [], "x.jpg"], null],
    [null, null],
    ["/d/Desktop/x.jpg", null],
  ];
  for (const [x, want] of cases) {
    assert.deepEqual(F.checkFavourite(x), want === "same" ? x : want, JSON.stringify(x));
  }
});

test("a favourites file: what passes, what is left out, and files that are none", () => {
  const good = [fav("/d/Desktop/A/1.jpg", ["A"], "1.jpg"), fav("/d/Desktop/2.jpg", [], "2.jpg")];
  const file = (doc) => JSON.stringify(doc);
  const base = { format: "gallery-favourites", version: 1 };
  const cases = [
    // text -> result
    [F.favouritesText(good, true), { ok: true, favourites: good, skipped: 0 }],
    [F.favouritesText(good, false), { ok: true, favourites: good, skipped: 0 }],
    [file({ ...base, favourites: [good[0], { path: "x" }, good[0], 7, good[1]] }), { ok: true, favourites: good, skipped: 2 }],
    [file({ ...base, favourites: [] }), { ok: true, favourites: [], skipped: 0 }],
    ["not json {", { ok: false, error: "It is not a favourites file: it holds no JSON." }],
    ["", { ok: false, error: "It is not a favourites file: it holds no JSON." }],
    [file([good]), { ok: false, error: "It is not a favourites file of the gallery." }],
    [file({ favourites: good }), { ok: false, error: "It is not a favourites file of the gallery." }],
    [file(null), { ok: false, error: "It is not a favourites file of the gallery." }],
    [file({ ...base, version: 2, favourites: good }), { ok: false, error: "It was written by a newer gallery." }],
    [file({ ...base, version: "1", favourites: good }), { ok: false, error: "Its version is not one the gallery knows." }],
    [file({ ...base, version: 0, favourites: good }), { ok: false, error: "Its version is not one the gallery knows." }],
    [file({ ...base, favourites: { 0: good[0] } }), { ok: false, error: "It holds no list of favourites." }],
    [file({ ...base, favourites: Array(10001).fill(good[0]) }), { ok: false, error: "It holds more favourites than the gallery keeps." }],
    [" ".repeat((4 << 20) + 1), { ok: false, error: "It is too large to be a favourites file." }],
  ];
  for (const [text, want] of cases) assert.deepEqual(F.parseFavouritesFile(text), want, text.slice(0, 80));
  // What the browser kept is read the same way; a damaged text is no favourites at all.
  assert.deepEqual(F.readFavourites(F.favouritesText(good)), good);
  assert.deepEqual(F.readFavourites("{"), []);
  assert.deepEqual(F.readFavourites(null), []);
});

test("importing adds the new favourites to those kept, or replaces them", () => {
  const a = fav("/d/Desktop/a.jpg", [], "a.jpg", 1), b = fav("/d/Desktop/b.jpg", [], "b.jpg", 2);
  const b2 = fav("/d/Desktop/b.jpg", [], "b.jpg", 9), c = fav("/d/Desktop/c.jpg", [], "c.jpg", 3);
  const cases = [
    // kept, read, how -> list, added
    [[a, b], [b2, c], "add", [a, b, c], 1],   // b stays as it was kept
    [[a, b], [b2, c], "replace", [b2, c], 1],
    [[], [a, b], "add", [a, b], 2],
    [[a], [], "replace", [], 0],
    [[a, b], [a, b], "add", [a, b], 0],
  ];
  for (const [mine, theirs, how, list, added] of cases) {
    assert.deepEqual(F.mergeFavourites(mine, theirs, how), { list, added }, `${how} ${theirs.length}`);
  }
  const many = Array.from({ length: 10000 }, (_, i) => fav(`/d/Desktop/${i}.jpg`, [], `${i}.jpg`));
  const more = F.mergeFavourites(many, [a, b], "add");
  assert.equal(more.list.length, 10000, "no more than the gallery keeps");
  assert.equal(more.added, 0);
});

test("favourites by folder: the Desktop's first, then folders by path, names in natural order", () => {
  const list = [
    fav("/d/Desktop/Trips/Alps/IMG_10.jpg", ["Trips", "Alps"], "IMG_10.jpg"),
    fav("/d/Desktop/trips b/x.jpg", ["trips b"], "x.jpg"),
    fav("/d/Desktop/Trips/IMG_1.jpg", ["Trips"], "IMG_1.jpg"),
    fav("/d/Desktop/Trips/Alps/IMG_2.jpg", ["Trips", "Alps"], "IMG_2.jpg"),
    fav("/d/Desktop/top.png", [], "top.png"),
    fav("/d/Desktop/Day 10/a.png", ["Day 10"], "a.png"),
    fav("/d/Desktop/Day 9/a.png", ["Day 9"], "a.png"),
  ];
  const groups = F.groupFavourites(list, names.compare);
  assert.deepEqual(groups.map((g) => [g.key, g.items.map((f) => f.name)]), [
    ["", ["top.png"]],
    ["Day 9", ["a.png"]],
    ["Day 10", ["a.png"]],
    ["Trips", ["IMG_1.jpg"]],
    ["Trips/Alps", ["IMG_2.jpg", "IMG_10.jpg"]],
    ["trips b", ["x.jpg"]],
  ]);
  assert.deepEqual(groups[4].folder, ["Trips", "Alps"]);
  assert.equal(F.favouriteRel(list[0]), "Trips/Alps/IMG_10.jpg");
  assert.equal(F.favouriteRel(list[4]), "top.png");
});

test("a folder's favourites are gone when its listing holds no picture at their paths", () => {
  const items = [fav("/d/Desktop/A/1.jpg", ["A"], "1.jpg"), fav("/d/Desktop/A/2.jpg", ["A"], "2.jpg"), fav("/d/Desktop/A/3.jpg", ["A"], "3.jpg")];
  const cases = [
    // pictures listed -> paths gone
    [[{ name: "1.jpg", fullpath: "/d/Desktop/A/1.jpg" }, { name: "2.jpg", fullpath: "/d/Desktop/A/2.jpg" }, { name: "3.jpg", fullpath: "/d/Desktop/A/3.jpg" }], []],
    [[{ name: "2.jpg", fullpath: "/d/Desktop/A/2.jpg" }], ["/d/Desktop/A/1.jpg", "/d/Desktop/A/3.jpg"]],
    [[{ name: "1.JPG", fullpath: "/d/Desktop/A/1.JPG" }], items.map((f) => f.path)], // renamed, if only in case
    [[], items.map((f) => f.path)],
  ];
  for (const [images, want] of cases) assert.deepEqual(F.goneFavourites(items, images), want, images.map((x) => x.name).join());
});
