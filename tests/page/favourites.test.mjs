// Favourites: the star on a tile and in the viewer, kept over a reload; the favourites view by
// folder, with the viewer over it; pictures gone from their folders; export and import: files
// that would bring nothing, entries that are no pictures beneath the Desktop, the most kept, and
// a replace undone; the view's buttons on a phone.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, artifactFile, motionEnded } from "./support/harness.mjs";
import { exported, importFile } from "./support/page-files.mjs";

const session = galleryForFile(() => makeProfile({
  "Holiday/": {
    "Day1/": { "IMG_1.jpg": ["jpeg", 160, 120, 200], "IMG_2.jpg": ["jpeg", 160, 120, 20], "IMG_10.jpg": ["jpeg", 120, 160, 120] },
    "beach.png": ["png", 240, 160, 190],
    "sunset.jpg": ["jpeg", 96, 64, 30],
  },
  "Old/": { "a.png": ["png", 80, 60, 260], "b.png": ["png", 80, 60, 300] },
  "Moved/": { "c.png": ["png", 80, 60, 90] },
  "Trips/": { "x.png": ["png", 80, 60, 10], "y.png": ["png", 80, 60, 50], "z.png": ["png", 80, 60, 150] },
  "top.png": ["png", 120, 90, 45],
  "notes.txt": "not a picture",
}));
const desktop = () => path.join(session.profile, "Desktop");

const favouritesShown = (page) => page.waitForFunction(() => {
  const s = document.getElementById("main").dataset.favourites;
  return document.getElementById("main").dataset.state === "favourites" && (s === "checked" || s === "unchecked");
});
// The favourites view as it reads: each folder's heading and its pictures, gone ones marked.
const groups = (page) => page.$$eval("#favs-groups .fav-group", (secs) => secs.map((s) => [
  s.querySelector(".fav-folder a").textContent.replace(/\u00a0/g, " "),
  [...s.querySelectorAll(".tile")].sort((a, b) => a.dataset.index - b.dataset.index)
    .map((t) => t.title + (t.classList.contains("gone") ? " (gone)" : "") + (t.querySelector(".star.on") ? "" : " (unstarred)")),
]));
// The full paths kept in the browser.
const kept = (page) => page.evaluate(() => {
  const t = localStorage.getItem("gallery.favourites");
  return t ? JSON.parse(t).favourites.map((f) => f.path) : [];
});
// The pointer over the middle of an element.
async function pointAt(page, sel) {
  const [x, y] = await page.$eval(sel, (e) => { const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
  await page.mouse.move(x, y);
}
const starOn = (page, sel) => page.$eval(sel, (t) => t.querySelector(".star")?.classList.contains("on") ?? null);

async function starTiles(page, folderKey, names) {
  await page.evaluate((h) => { location.hash = h; }, "#/" + folderKey.split("/").filter(Boolean).map(encodeURIComponent).join("/"));
  await shown(page, folderKey);
  for (const n of names) {
    await page.focus(`#pics .tile[title="${n}"]`);
    await page.keyboard.press("f");
    assert.equal(await starOn(page, `#pics .tile[title="${n}"]`), true, n);
  }
}

test("a star on a tile and in the viewer, and f; the favourites outlast a reload", async () => {
  const { context, page } = await openGallery(session.browser, "#/Holiday");
  await shown(page, "Holiday");
  const tile = "#pics .tile[title='beach.png']";
  // Where the pointer can hover (not on touch screens, nor in a headless Firefox), the star waits for it.
  if (await page.evaluate(() => matchMedia("(hover: hover)").matches)) {
    assert.equal(await page.$eval(`${tile} .star`, (s) => getComputedStyle(s).opacity), "0", "no star until the pointer is over the tile");
  }
  await pointAt(page, tile);
  await page.waitForFunction((t) => getComputedStyle(document.querySelector(`${t} .star`)).opacity === "1", tile);
  await page.click(`${tile} .star`);
  assert.equal(await starOn(page, tile), true);
  assert.equal(await page.evaluate(() => document.getElementById("viewer").open), false, "the star opens no viewer");
  assert.equal(await page.evaluate(() => location.hash), "#/Holiday");
  await page.focus("#pics .tile[title='sunset.jpg']");
  await page.keyboard.press("f");
  assert.equal(await starOn(page, "#pics .tile[title='sunset.jpg']"), true, "f on a focused tile");
  // In the viewer: the button and f; Shift+F stays fullscreen.
  await page.evaluate(() => { location.hash = "#/Holiday/Day1?view=IMG_2.jpg"; });
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_2.jpg");
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "false");
  await page.keyboard.press("f");
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "true");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_10.jpg");
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "false", "the next picture is none");
  await page.click("#v-fav");
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "true");
  await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_2.jpg");
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "true", "and the one before still is");
  await page.keyboard.press("Escape");
  await shown(page, "Holiday/Day1");
  assert.equal(await starOn(page, "#pics .tile[title='IMG_2.jpg']"), true, "the tile shows what the viewer did");
  assert.equal(await starOn(page, "#pics .tile[title='IMG_1.jpg']"), false);

  await page.reload();
  await shown(page, "Holiday/Day1");
  assert.equal(await starOn(page, "#pics .tile[title='IMG_10.jpg']"), true, "after a reload");
  await page.click("#favs-btn");
  await favouritesShown(page);
  assert.equal(await page.evaluate(() => location.hash), "#/?favourites");
  assert.deepEqual(await groups(page), [
    ["Desktop › Holiday", ["beach.png", "sunset.jpg"]],
    ["Desktop › Holiday › Day1", ["IMG_2.jpg", "IMG_10.jpg"]],
  ]);
  assert.equal(await page.textContent("#title"), "Favourites");
  assert.equal(await page.textContent("#counts"), "4 pictures in 2 folders");
  await closeGallery({ context, page });
});

test("on a touch screen the star is always on the tile, and a tap on it keeps the picture", async () => {
  const { context, page } = await openGallery(session.browser, "#/Holiday", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  await shown(page, "Holiday");
  const tile = "#pics .tile[title='sunset.jpg']";
  assert.equal(await page.$eval(`${tile} .star`, (s) => getComputedStyle(s).opacity), "1");
  const [x, y] = await page.$eval(`${tile} .star`, (e) => { const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
  // A finger down and up on the star.
  await page.touchscreen.tap(x, y);
  await page.waitForFunction((t) => document.querySelector(`${t} .star`).classList.contains("on"), tile);
  assert.equal(await page.evaluate(() => document.getElementById("viewer").open), false, "the tap opens no viewer");
  assert.equal((await kept(page)).length, 1);
  await closeGallery({ context, page });
});

test("the viewer pages through the favourites, in the address like a folder", async () => {
  const { context, page } = await openGallery(session.browser, "#/Holiday");
  await starTiles(page, "Holiday", ["beach.png", "sunset.jpg"]);
  await starTiles(page, "Holiday/Day1", ["IMG_2.jpg", "IMG_10.jpg"]);
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await favouritesShown(page);
  await page.click("#favs-groups .tile[title='sunset.jpg']");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "sunset.jpg");
  const where = () => page.evaluate(() => [document.getElementById("v-count").textContent, decodeURIComponent(location.hash),
    document.getElementById("v-i-folder").textContent]);
  assert.deepEqual(await where(), ["2 / 4", "#/?favourites&view=Holiday/sunset.jpg", "Desktop › Holiday"]);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_2.jpg");
  assert.deepEqual(await where(), ["3 / 4", "#/?favourites&view=Holiday/Day1/IMG_2.jpg", "Desktop › Holiday › Day1"]);
  await page.reload();
  await page.waitForFunction(() => document.getElementById("viewer").open && document.getElementById("v-name").textContent === "IMG_2.jpg");
  assert.equal(await page.textContent("#v-count"), "3 / 4", "a reload opens the same picture over the favourites");
  // Unstarred in the viewer, the picture stays in the view until it is opened again.
  await page.keyboard.press("f");
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "false");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  assert.equal(await page.evaluate(() => decodeURIComponent(location.hash)), "#/?favourites");
  assert.equal(await page.evaluate(() => document.activeElement.title), "IMG_2.jpg", "focus back on its tile");
  assert.deepEqual((await groups(page))[1], ["Desktop › Holiday › Day1", ["IMG_2.jpg (unstarred)", "IMG_10.jpg"]]);
  // Back and forward: to the folder before and to the favourites again, drawn afresh.
  await page.goBack();
  await page.goBack();
  await shown(page, "Holiday/Day1");
  await page.goForward();
  await favouritesShown(page);
  assert.deepEqual((await groups(page))[1], ["Desktop › Holiday › Day1", ["IMG_10.jpg"]]);
  // A folder's heading opens it; Backspace goes back to the Desktop.
  await page.click("#favs-groups .fav-folder a[href='#/Holiday']");
  await shown(page, "Holiday");
  assert.equal(await page.evaluate(() => document.getElementById("favs").hidden), true);
  await page.keyboard.press("*");
  await favouritesShown(page);
  await page.keyboard.press("Backspace");
  await shown(page, "");
  await closeGallery({ context, page });
});

test("a favourite whose picture is gone is shown as gone, and can be removed", async () => {
  const { context, page } = await openGallery(session.browser, "#/Old");
  await shown(page, "Old");
  await starTiles(page, "Old", ["a.png", "b.png"]);
  await starTiles(page, "Moved", ["c.png"]);
  fs.rmSync(path.join(desktop(), "Old", "a.png"));
  fs.renameSync(path.join(desktop(), "Moved"), path.join(desktop(), "Moved away"));
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await favouritesShown(page);
  const all = await groups(page);
  assert.deepEqual(all.filter(([h]) => !h.includes("Holiday")), [
    ["Desktop › Moved", ["c.png (gone)"]],
    ["Desktop › Old", ["a.png (gone)", "b.png"]],
  ]);
  // Each folder's heading counts its favourites and those gone; each gone tile says why.
  const heads = await page.$$eval("#favs-groups .fav-group", (s) => s.map((g) => {
    const c = g.querySelector(".fav-count");
    return [g.querySelector(".fav-folder a").textContent.replace(/\u00a0/g, " "), c.textContent, c.title,
      [...g.querySelectorAll(".tile.gone")].map((t) => t.querySelector(".oops span").textContent)];
  }));
  assert.deepEqual(heads.filter(([h]) => !h.includes("Holiday")), [
    ["Desktop › Moved", "1 · folder gone", "This folder is gone, or it can't be read: its favourites are shown as gone.", ["Its folder is gone, or it can't be read"]],
    ["Desktop › Old", "2 · 1 gone", "1 favourite is gone from this folder.", ["Gone from its folder"]],
  ]);
  assert.match(await page.textContent("#counts"), /· 2 gone$/);
  assert.equal(await page.textContent("#favs-remove-gone"), "Remove 2 gone");
  await page.click("#favs-remove-gone");
  assert.deepEqual((await groups(page)).filter(([h]) => !h.includes("Holiday")), [["Desktop › Old", ["b.png"]]]);
  const paths = await kept(page);
  assert.ok(!paths.some((p) => p.endsWith("a.png") || p.endsWith("c.png")), paths.join(" "));
  assert.equal(await page.isVisible("#favs-remove-gone"), false);
  await closeGallery({ context, page });
});

const said = (page, re) => page.waitForFunction((src) => new RegExp(src).test(document.getElementById("favs-said").textContent), re.source);

test("export, clear, import: the same favourites come back; a bad file changes nothing", async () => {
  const { context, page } = await openGallery(session.browser, "#/Trips");
  await shown(page, "Trips");
  await starTiles(page, "Trips", ["x.png", "y.png"]);
  await starTiles(page, "Holiday", ["beach.png", "sunset.jpg"]);
  await starTiles(page, "", ["top.png"]);
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await favouritesShown(page);
  const before = await kept(page), shownBefore = await groups(page);
  assert.equal(before.length, 5, before.join(" "));
  const file = await exported(page, () => page.click("#favs-export"));
  assert.match(file.name, /^gallery-favourites-\d{4}-\d\d-\d\d\.json$/);
  const doc = JSON.parse(file.text);
  assert.equal(doc.format, "gallery-favourites");
  assert.deepEqual(doc.favourites.map((f) => f.path), before);
  assert.deepEqual(doc.favourites.find((f) => f.name === "x.png").folder, ["Trips"]);

  // The browser's storage is lost.
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await favouritesShown(page);
  assert.equal(await page.isVisible("#favs-none"), true);
  assert.deepEqual(await groups(page), []);

  // Files that are none, or that a person edited badly, are refused or read in part.
  for (const [text, why] of [
    ["{ not json", /can't be imported\. It is not a favourites file: it holds no JSON\./],
    [JSON.stringify({ format: "gallery-favourites", version: 9, favourites: [] }), /It was written by a newer gallery\./],
    [JSON.stringify([{ path: "/etc/passwd" }]), /It is not a favourites file of the gallery\./],
  ]) {
    await importFile(page, "bad.json", text);
    await said(page, why);
    assert.deepEqual(await kept(page), [], why.source);
  }
  // Into an empty browser the file's favourites come as they are.
  await importFile(page, file.name, file.text);
  await said(page, /^Imported 5 new favourites from “gallery-favourites-/);
  assert.deepEqual(await kept(page), before);
  await favouritesShown(page);
  assert.deepEqual(await groups(page), shownBefore);

  // Favourites kept here and others in a file: add the new ones, or replace.
  const z = { path: before.find((p) => p.endsWith("x.png")).replace(/x\.png$/, "z.png"), folder: ["Trips"], name: "z.png", added: 1 };
  const theirs = JSON.stringify({ format: "gallery-favourites", version: 1, favourites: [doc.favourites[0], z, { path: "../../x", folder: [".."], name: "x" }] });
  await importFile(page, "more.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  assert.match(await page.textContent("#favs-dlg-text"), /holds 2 favourites, 1 of them new here\. This browser keeps 5 favourites\. Left out: 1 entry that could not be read\.$/);
  await page.click("#favs-add");
  await said(page, /^Imported 1 new favourite from “more\.json”\.$/);
  assert.deepEqual(await kept(page), before.concat(z.path));
  await importFile(page, "more.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("favs-dlg").open);
  assert.equal((await kept(page)).length, 6, "Esc imports nothing");
  // Six kept now, one of which the file lacks: it asks again, and Replace takes the file's.
  await importFile(page, "more.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  await page.click("#favs-replace");
  await said(page, /^Favourites replaced by the 2 of “more\.json”\./);
  assert.deepEqual(await kept(page), [doc.favourites[0].path, z.path]);
  await favouritesShown(page);
  await closeGallery({ context, page });
});

// A favourites file as Export writes it.
const favouritesFile = (favourites) => JSON.stringify({ format: "gallery-favourites", version: 1, favourites });
const entry = (segs, name, added = 1) => ({ path: path.join(desktop(), ...segs, name), folder: segs, name, added });

test("a file with no favourite that can be taken is refused; a replace can be undone until the page is left", async () => {
  const { context, page } = await openGallery(session.browser, "#/Trips");
  await shown(page, "Trips");
  await starTiles(page, "Trips", ["x.png", "y.png", "z.png"]);
  await starTiles(page, "Holiday", ["beach.png"]);
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await favouritesShown(page);
  const before = await kept(page);
  assert.equal(before.length, 4);
  // One entry that cannot be read (an array nested 100,000 deep), or none at all: nothing to
  // import, and so no question whether to replace.
  const deep = "[".repeat(100000) + "]".repeat(100000);
  for (const [name, text, why] of [
    ["deep.json", `{"format": "gallery-favourites", "version": 1, "favourites": [${deep}]}`, "only 1 entry that could not be read"],
    ["outside.json", favouritesFile([{ path: "/etc/shadow.jpg", folder: [], name: "shadow.jpg", added: 1 }]), "only 1 entry that is not a picture beneath your Desktop"],
  ]) {
    await importFile(page, name, text);
    await said(page, new RegExp(`^“${name.replace(".", "\\.")}” can't be imported\\. It holds no favourite the gallery can take, ${why}\\.$`));
    assert.equal(await page.evaluate(() => document.getElementById("favs-dlg").open), false, name);
    assert.deepEqual(await kept(page), before, name);
  }
  await importFile(page, "empty.json", favouritesFile([]));
  await said(page, /^“empty\.json” can't be imported\. It holds no favourites\.$/);
  assert.deepEqual(await kept(page), before);

  // A file that lacks some kept here asks; Replace takes the file's, and Undo brings them back,
  // with what was starred since.
  const theirs = favouritesFile([entry(["Trips"], "x.png"), entry([], "top.png")]);
  await importFile(page, "theirs.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  assert.equal(await page.isVisible("#favs-undo"), false);
  await page.click("#favs-replace");
  await said(page, /^Favourites replaced by the 2 of “theirs\.json”\.$/);
  assert.deepEqual((await kept(page)).map((p) => path.basename(p)), ["x.png", "top.png"]);
  assert.equal(await page.isVisible("#favs-undo"), true);
  // Away from the view and back, with one more star meanwhile: the Undo is still there.
  await starTiles(page, "Holiday", ["sunset.jpg"]);
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await favouritesShown(page);
  assert.equal(await page.isVisible("#favs-undo"), true);
  await page.click("#favs-undo");
  await said(page, /^The 4 favourites kept before “theirs\.json” replaced them are back\.$/);
  assert.deepEqual(await kept(page), before.concat(path.join(desktop(), "Holiday", "sunset.jpg")));
  assert.equal(await page.isVisible("#favs-undo"), false);
  await favouritesShown(page);
  assert.equal((await groups(page)).flatMap(([, tiles]) => tiles).length, 5);
  // The page left and opened again keeps no Undo.
  await importFile(page, "theirs.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  await page.click("#favs-replace");
  await said(page, /^Favourites replaced/);
  await page.reload();
  await favouritesShown(page);
  assert.equal(await page.isVisible("#favs-undo"), false);
  await closeGallery({ context, page });
});

test("only pictures beneath the Desktop are imported; the most kept is counted and said; no star goes past it", async () => {
  const { context, page } = await openGallery(session.browser, "#/?favourites");
  await favouritesShown(page);
  const home = session.profile;
  const odd = [
    entry(["Trips"], "x.png"),
    { path: "/etc/passwd", folder: [], name: "passwd", added: 1 },
    { path: "/etc/shadow.jpg", folder: [], name: "shadow.jpg", added: 1 },
    entry([], "notes.txt"),
    { path: "\\\\server\\share\\x.jpg", folder: ["server", "share"], name: "x.jpg", added: 1 },
    { path: path.join(desktop(), "..", "outside.jpg"), folder: [], name: "outside.jpg", added: 1 },
    { path: path.join(home, "outside.jpg"), folder: [], name: "outside.jpg", added: 1 },
    // A folder named Desktop, but not this one.
    { path: path.join(home, "Other", "Desktop", "top.png"), folder: [], name: "top.png", added: 1 },
  ];
  await importFile(page, "odd.json", favouritesFile(odd));
  await said(page, /^Imported 1 new favourite from “odd\.json”\. Left out: 7 entries that are not pictures beneath your Desktop\.$/);
  assert.deepEqual(await kept(page), [odd[0].path]);

  // 10 kept, 3 of them in a file of 10,000: 9,997 are new, and 9,990 fit.
  const many = Array.from({ length: 10000 }, (_, i) => entry(["Many"], `IMG_${i}.jpg`, i));
  const mine = many.slice(0, 3).concat(Array.from({ length: 7 }, (_, i) => entry(["Mine"], `IMG_${i}.jpg`, i)));
  await page.evaluate((t) => localStorage.setItem("gallery.favourites", t), favouritesFile(mine));
  await page.reload();
  await favouritesShown(page);
  await importFile(page, "many.json", favouritesFile(many));
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  assert.equal(await page.textContent("#favs-dlg-text"), "“many.json” holds 10,000 favourites, 9,997 of them new here. This browser keeps 10 favourites. " +
    "The gallery keeps at most 10,000, so adding takes 9,990 of the new ones.");
  await page.click("#favs-add");
  await said(page, /^Imported 9,990 new favourites from “many\.json”\.$/);
  assert.equal((await kept(page)).length, 10000);
  await favouritesShown(page);
  assert.match(await page.textContent("#counts"), /^10,000 pictures in 2 folders/);

  // A star past the most is refused, on a tile and in the viewer, and says so.
  const full = "The gallery keeps at most 10,000 favourites: take the star off some to keep this one.";
  await page.evaluate(() => { location.hash = "#/Holiday"; });
  await shown(page, "Holiday");
  await page.focus("#pics .tile[title='sunset.jpg']");
  await page.keyboard.press("f");
  await page.waitForFunction((t) => document.getElementById("note").textContent === t, full);
  assert.equal(await starOn(page, "#pics .tile[title='sunset.jpg']"), false);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "sunset.jpg");
  await page.click("#v-fav");
  assert.equal(await page.textContent("#v-said"), full);
  assert.equal(await page.getAttribute("#v-fav", "aria-pressed"), "false");
  assert.equal((await kept(page)).length, 10000);
  await closeGallery({ context, page });
});

test("on a phone the favourites' buttons keep together, with and without a line of status", async () => {
  const { context, page } = await openGallery(session.browser, "#/?favourites", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  await favouritesShown(page);
  assert.equal(await page.isVisible("#favs-none"), true);
  const boxes = () => page.evaluate(() => ["favs-export", "favs-import"].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { top: Math.round(r.top), left: r.left, right: r.right };
  }));
  for (const state of ["none", "a line of status"]) {
    if (state !== "none") {
      await importFile(page, "bad.json", "{");
      await said(page, /can't be imported/);
    }
    const [exp, imp] = await boxes();
    assert.equal(exp.top, imp.top, `${state}: Export and Import on one line`);
    assert.ok(imp.left > exp.right && imp.right <= 390, `${state}: side by side, on screen: ${JSON.stringify([exp, imp])}`);
  }
  await closeGallery({ context, page });
});

test("screenshots of the favourites: the view with a gone picture, a tile's star, the import, the viewer", async () => {
  const seed = await (async () => {
    const { context, page } = await openGallery(session.browser, "#/Holiday");
    await shown(page, "Holiday");
    await starTiles(page, "Holiday", ["beach.png", "sunset.jpg"]);
    await starTiles(page, "Old", ["b.png"]);
    await starTiles(page, "Holiday/Day1", ["IMG_1.jpg", "IMG_2.jpg"]);
    const text = await page.evaluate(() => localStorage.getItem("gallery.favourites"));
    await closeGallery({ context, page });
    return JSON.parse(text);
  })();
  // One more that is gone.
  const one = seed.favourites.find((f) => f.name === "b.png");
  seed.favourites.push({ ...one, path: one.path.replace(/b\.png$/, "lost.png"), name: "lost.png" });
  const stored = JSON.stringify(seed);
  for (const [w, h, phone] of [[1440, 900], [900, 800], [390, 844, true]]) {
    for (const scheme of ["light", "dark"]) {
      const options = { viewport: { width: w, height: h }, colorScheme: scheme, ...(phone ? { isMobile: true, hasTouch: true } : {}) };
      const opened = await openGallery(session.browser, "#/Holiday", options);
      const { page } = opened;
      await page.evaluate((t) => localStorage.setItem("gallery.favourites", t), stored);
      await page.reload();
      await shown(page, "Holiday");
      if (!phone) await pointAt(page, "#pics .tile[title='sunset.jpg']");
      await motionEnded(page);
      await page.screenshot({ path: artifactFile(`${w}-${scheme}-favourite-stars.png`) });
      await page.evaluate(() => { location.hash = "#/?favourites"; });
      await favouritesShown(page);
      await page.waitForFunction(() => [...document.querySelectorAll("#favs-groups .tile")].every((t) => t.matches(".ok, .bad, .gone")));
      await motionEnded(page);
      await page.screenshot({ path: artifactFile(`${w}-${scheme}-favourites.png`) });
      await importFile(page, "more.json", JSON.stringify({ format: "gallery-favourites", version: 1, favourites: seed.favourites.slice(0, 2) }));
      await page.waitForFunction(() => document.getElementById("favs-dlg").open);
      await page.screenshot({ path: artifactFile(`${w}-${scheme}-favourites-import.png`) });
      await page.keyboard.press("Escape");
      await page.click("#favs-groups .tile[title='IMG_2.jpg']");
      await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
      await motionEnded(page);
      await page.screenshot({ path: artifactFile(`${w}-${scheme}-favourites-viewer.png`) });
      await closeGallery(opened);
    }
  }
  assert.ok(fs.existsSync(artifactFile("390-dark-favourites.png")));
});

test("a favourite's picture is loaded only once its folder lists it", async () => {
  // A picture outside the Desktop, beneath a folder of the same name elsewhere, kept as if it
  // were on the Desktop.
  const outside = path.join(session.profile, "Other", "Desktop", "outside.png");
  fs.mkdirSync(path.dirname(outside), { recursive: true });
  fs.copyFileSync(path.join(desktop(), "top.png"), outside);
  const inside = path.join(desktop(), "top.png");
  const stored = JSON.stringify({ format: "gallery-favourites", version: 1, favourites: [
    { path: inside, folder: [], name: "top.png", added: 1 },
    { path: outside, folder: [], name: "outside.png", added: 2 },
  ] });
  const { context, page } = await openGallery(session.browser, "#/");
  await shown(page, "");
  await page.evaluate((t) => { localStorage.setItem("gallery.favourites", t); location.hash = "#/?favourites"; }, stored);
  await page.reload();
  await favouritesShown(page);
  const tiles = () => page.$$eval("#favs-groups .tile", (ts) => ts.map((t) => [t.title, t.className.split(" ").filter((c) => c !== "tile").sort().join(" "),
    t.querySelector("img").getAttribute("src") || t.querySelector("img").dataset.src || ""]));
  await page.waitForFunction(() => document.querySelector("#favs-groups .tile[title='top.png']")?.classList.contains("ok"));
  const seen = await tiles();
  assert.deepEqual(seen.map(([n, c, src]) => [n, c, src.endsWith(n)]), [["outside.png", "gone", false], ["top.png", "ok", true]]);
  await closeGallery({ context, page });

  // Without the service nothing is confirmed, and nothing is loaded.
  await session.server.stop();
  session.server = null;
  const again = await openGallery(session.browser, "#/?favourites");
  await again.page.evaluate((t) => { localStorage.setItem("gallery.favourites", t); }, stored);
  await again.page.reload();
  await again.page.waitForFunction(() => document.getElementById("main").dataset.favourites === "unchecked", null, { timeout: 20000 });
  const down = await again.page.$$eval("#favs-groups .tile", (ts) => ts.map((t) => [t.classList.contains("unchecked"), t.querySelector("img").getAttribute("src")]));
  assert.deepEqual(down, [[true, null], [true, null]]);
  assert.match(await again.page.textContent("#counts"), /the gallery program is not running/);
  await closeGallery(again);
});
