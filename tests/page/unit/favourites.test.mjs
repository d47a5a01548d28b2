import { test } from "node:test";
import assert from "node:assert/strict";
import * as F from "../../../page/scripts/logic/favourites.js";
import { nameKeys } from "../../../page/scripts/logic/name-order.js";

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

test("a favourite is taken only as a picture beneath the Desktop: its own path where known, else a folder named Desktop", () => {
  const D = "/home/ann/Desktop";
  const cases = [
    // favourite, the Desktop's path known -> taken
    [fav(D + "/Holiday/IMG_1.jpg", ["Holiday"], "IMG_1.jpg"), D, true],
    [fav(D + "/Holiday/IMG_1.jpg", ["Holiday"], "IMG_1.jpg"), null, true],
    [fav(D + "/x.PNG", [], "x.PNG"), D, true],
    [fav(D + "/scan.png.txt", [], "scan.png.txt"), D, true],           // the service's rule: the pattern anywhere
    [fav("C:\\Users\\ann\\Desktop\\Holiday/Day1\\a.png", ["Holiday", "Day1"], "a.png"), "C:\\Users\\ann\\Desktop", true],
    [fav("C:\\Users\\ann\\Desktop\\a.png", [], "a.png"), null, true],
    [fav("Desktop/a.png", [], "a.png"), null, true],                  // a profile folder given as a relative path
    [fav("/etc/passwd", [], "passwd"), null, false],                   // no picture
    [fav(D + "/notes.txt", [], "notes.txt"), D, false],
    [fav(D + "/IMG_1.Jpg", [], "IMG_1.Jpg"), D, false],                // letter case as the service tests it
    [fav("/etc/shadow.jpg", [], "shadow.jpg"), null, false],           // not beneath a Desktop
    [fav("/etc/shadow.jpg", [], "shadow.jpg"), D, false],
    [fav("\\\\server\\share\\x.jpg", ["server", "share"], "x.jpg"), null, false],
    [fav(D + "/../outside.jpg", [], "outside.jpg"), null, false],
    [fav(D + "/../outside.jpg", [], "outside.jpg"), D, false],
    [fav("/home/ann/outside.jpg", [], "outside.jpg"), D, false],
    [fav("/home/ann/outside.jpg", [], "outside.jpg"), null, false],
    [fav("/tmp/Desktop/x.jpg", [], "x.jpg"), null, true],             // a Desktop, if not known to be another
    [fav("/tmp/Desktop/x.jpg", [], "x.jpg"), D, false],
  ];
  for (const [f, desktop, want] of cases) assert.equal(F.onDesktop(f, desktop), want, `${f.path} on ${desktop}`);
  // The Desktop's path in what the service lists.
  const roots = [
    [[D + "/Holiday/Day1/x.jpg", ["Holiday", "Day1"], "x.jpg"], D],
    [[D + "/x.jpg", [], "x.jpg"], D],
    [["C:\\Users\\ann\\Desktop\\Holiday/Day1\\x.jpg", ["Holiday", "Day1"], "x.jpg"], "C:\\Users\\ann\\Desktop"],
    [["Desktop/x.jpg", [], "x.jpg"], "Desktop"],
    [["x.jpg", [], "x.jpg"], null],
    [["/x.jpg", [], "x.jpg"], null],
    [[D + "/Day1x.jpg", ["Day1"], "x.jpg"], null],
  ];
  for (const [[p, folder, name], want] of roots) assert.equal(F.favouriteRoot(p, folder, name), want, p);
});

test("a favourites file: what passes, what is left out, and files that are none", () => {
  const good = [fav("/d/Desktop/A/1.jpg", ["A"], "1.jpg"), fav("/d/Desktop/2.jpg", [], "2.jpg")];
  const outside = fav("/d/x.jpg", [], "x.jpg"), text = fav("/d/Desktop/notes.txt", [], "notes.txt");
  const file = (doc) => JSON.stringify(doc);
  const base = { format: "gallery-favourites", version: 1 };
  let deep = "[]";
  for (let i = 0; i < 100000; i++) deep = "[" + deep + "]";
  const cases = [
    // text, the Desktop's path -> result
    [F.favouritesText(good, true), null, { ok: true, favourites: good, skipped: 0, outside: 0 }],
    [F.favouritesText(good, false), "/d/Desktop", { ok: true, favourites: good, skipped: 0, outside: 0 }],
    [F.favouritesText(good, false), "/e/Desktop", { ok: false, error: "It holds no favourite the gallery can take, only 2 entries that are not pictures beneath your Desktop." }],
    [file({ ...base, favourites: [good[0], { path: "x" }, good[0], 7, good[1], outside, text] }), null, { ok: true, favourites: good, skipped: 2, outside: 2 }],
    // Members a later gallery may add beside these are left alone.
    [file({ ...base, rotations: { a: 90 }, favourites: [{ ...good[0], turn: 90 }] }), null, { ok: true, favourites: [good[0]], skipped: 0, outside: 0 }],
    // A file that would bring nothing is refused, as one that is no favourites file.
    [file({ ...base, favourites: [] }), null, { ok: false, error: "It holds no favourites." }],
    ['{"format": "gallery-favourites", "version": 1, "favourites": [' + deep + "]}", null,
      { ok: false, error: "It holds no favourite the gallery can take, only 1 entry that could not be read." }],
    [file({ ...base, favourites: [7, outside] }), null, { ok: false, error: "It holds no favourite the gallery can take, only 1 entry that could not be read and 1 that is not a picture beneath your Desktop." }],
    [file({ ...base, favourites: [outside, text, 7, 8] }), null, { ok: false, error: "It holds no favourite the gallery can take, only 2 entries that could not be read and 2 that are not pictures beneath your Desktop." }],
    ["not json {", null, { ok: false, error: "It is not a favourites file: it holds no JSON." }],
    ["", null, { ok: false, error: "It is not a favourites file: it holds no JSON." }],
    [file([good]), null, { ok: false, error: "It is not a favourites file of the gallery." }],
    [file({ favourites: good }), null, { ok: false, error: "It is not a favourites file of the gallery." }],
    [file(null), null, { ok: false, error: "It is not a favourites file of the gallery." }],
    [file({ ...base, version: 2, favourites: good }), null, { ok: false, error: "It was written by a newer gallery." }],
    [file({ ...base, version: "1", favourites: good }), null, { ok: false, error: "Its version is not one the gallery knows." }],
    [file({ ...base, version: 0, favourites: good }), null, { ok: false, error: "Its version is not one the gallery knows." }],
    [file({ ...base, favourites: { 0: good[0] } }), null, { ok: false, error: "It holds no list of favourites." }],
    [file({ ...base, favourites: Array(10001).fill(good[0]) }), null, { ok: false, error: "It holds more favourites than the gallery keeps." }],
    [" ".repeat((4 << 20) + 1), null, { ok: false, error: "It is too large to be a favourites file." }],
  ];
  for (const [text, desktop, want] of cases) assert.deepEqual(F.parseFavouritesFile(text, desktop), want, text.slice(0, 80));
  // What the browser kept is read the same way, but an empty list is no fault there; a damaged
  // text is no favourites at all.
  assert.deepEqual(F.readFavourites(F.favouritesText(good)), good);
  assert.deepEqual(F.readFavourites(F.favouritesText(good.concat(outside))), good);
  assert.deepEqual(F.readFavourites(F.favouritesText([])), []);
  assert.deepEqual(F.readFavourites("{"), []);
  assert.deepEqual(F.readFavourites(null), []);
});

test("importing: what adding and replacing would keep, whether to ask, and the most kept counted once", () => {
  const a = fav("/d/Desktop/a.jpg", [], "a.jpg", 1), b = fav("/d/Desktop/b.jpg", [], "b.jpg", 2);
  const b2 = fav("/d/Desktop/b.jpg", [], "b.jpg", 9), c = fav("/d/Desktop/c.jpg", [], "c.jpg", 3);
  const cases = [
    // kept, read -> fresh, add { list, added, over }, replace list, ask
    [[a, b], [b2, c], 1, [a, b, c], 1, 0, [b2, c], true],   // b stays as it was kept
    [[], [a, b], 2, [a, b], 2, 0, [a, b], false],          // nothing kept: adding is replacing
    [[a], [a, c], 1, [a, c], 1, 0, [a, c], false],         // the file holds all kept here
    [[a, b], [a, b], 0, [a, b], 0, 0, [a, b], false],
    [[a, b], [a], 0, [a, b], 0, 0, [a], true],             // nothing new, but replacing drops b
  ];
  for (const [mine, theirs, fresh, list, added, over, replace, ask] of cases) {
    assert.deepEqual(F.planImport(mine, theirs), { fresh, add: { list, added, over }, replace: { list: replace }, ask },
      `${mine.map((f) => f.name)} + ${theirs.map((f) => f.name)}`);
  }
  // 10,000 in a file, 10 kept here of which 3 are in it: 9,997 are new, 9,990 fit, 7 do not.
  const many = Array.from({ length: 10000 }, (_, i) => fav(`/d/Desktop/${i}.jpg`, [], `${i}.jpg`));
  const ten = many.slice(0, 3).concat(Array.from({ length: 7 }, (_, i) => fav(`/d/Desktop/mine${i}.jpg`, [], `mine${i}.jpg`)));
  const plan = F.planImport(ten, many);
  assert.deepEqual([plan.fresh, plan.add.list.length, plan.add.added, plan.add.over, plan.replace.list.length, plan.ask], [9997, 10000, 9990, 7, 10000, true]);
  const full = F.planImport(many, [a]);
  assert.deepEqual([full.fresh, full.add.list.length, full.add.added, full.add.over], [1, 10000, 0, 1]);
});

test("undoing a replace brings back what was kept, takes away what the file brought, keeps what was starred since", () => {
  const [a, b, c, d, e] = ["a", "b", "c", "d", "e"].map((n) => fav(`/d/Desktop/${n}.jpg`, [], `${n}.jpg`));
  const cases = [
    // kept before, brought by the file, kept now -> after the undo
    [[a, b], [c], [c], [a, b]],
    [[a, b], [b, c], [b, c], [a, b]],
    [[a, b], [c], [c, d], [a, b, d]],           // d starred since the replace
    [[a, b], [c, e], [e], [a, b]],              // c unstarred since: it goes all the same
    [[], [c], [c, a], [a]],
  ];
  for (const [before, brought, now, want] of cases) {
    assert.deepEqual(F.undoReplace(before, brought, now), want, `${before.map((f) => f.name)} / ${brought.map((f) => f.name)} / ${now.map((f) => f.name)}`);
  }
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
  // With each name's key the order is the same.
  assert.deepEqual(F.groupFavourites(list, names.compare, nameKeys(true)).map((g) => [g.key, g.items.map((f) => f.name)]),
    groups.map((g) => [g.key, g.items.map((f) => f.name)]));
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
