// Names a page must not trip over: Hebrew and Arabic laid out in their own direction, a name that
// is not valid UTF-8 on disk (Linux), and a folder whose name holds the service's marker.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, makeProfile } from "./support/harness.mjs";
import { png, paint } from "./support/pictures.mjs";

const pic = (hue) => ["png", 48, 36, hue];
const HEBREW = "תמונות 2019", HEBREW_PIC = "חופשה 1.png", ARABIC_PIC = "صورة 2.png";
const MARKED = "a gallery: b";

const session = galleryForFile(() => {
  const profile = makeProfile({
    [`${HEBREW}/`]: { [HEBREW_PIC]: pic(20), [ARABIC_PIC]: pic(60), "IMG_1.png": pic(100), "Sub/": {} },
    [`${MARKED}/`]: { "in.png": pic(140), "gallery:/": { "deep.png": pic(180) } },
    "Odd/": { "plain.png": pic(220) },
  });
  // Names that are bytes, not UTF-8: a picture "pic\xFE.png" and a folder "caf\xE9" with a picture.
  const odd = Buffer.from(path.join(profile, "Desktop", "Odd") + "/");
  fs.writeFileSync(Buffer.concat([odd, Buffer.from("pic"), Buffer.from([0xfe]), Buffer.from(".png")]), png(40, 30, paint(250, 40, 30)));
  const cafe = Buffer.concat([odd, Buffer.from("caf"), Buffer.from([0xe9])]);
  fs.mkdirSync(cafe);
  fs.writeFileSync(Buffer.concat([cafe, Buffer.from("/x.png")]), png(40, 30, paint(280, 40, 30)));
  return profile;
});

const searchDone = (page) => page.waitForFunction(() => document.getElementById("main").dataset.search === "done");

// How the page lays out each element that shows a name: { text: direction }.
const directions = (page, selector) => page.$$eval(selector, (els) =>
  Object.fromEntries(els.map((e) => [e.textContent.trim(), getComputedStyle(e).direction])));

test("Hebrew and Arabic names run right to left wherever a name is shown, the others left to right", async () => {
  const g = await openGallery(session.browser, "#/");
  const { page } = g;
  await shown(page, "");
  assert.equal((await directions(page, "#folders .card .name span"))[HEBREW], "rtl", "a folder's card");
  await page.evaluate((h) => { location.hash = h; }, "#/" + encodeURIComponent(HEBREW));
  await shown(page, HEBREW);
  assert.deepEqual(await directions(page, "#crumbs .label"), { Desktop: "ltr", [HEBREW]: "rtl" }, "the path");
  assert.deepEqual(await directions(page, "#title"), { [HEBREW]: "rtl" }, "the heading");
  assert.deepEqual(await directions(page, "#pics .tile .cap"), { [HEBREW_PIC]: "rtl", [ARABIC_PIC]: "rtl", "IMG_1.png": "ltr" }, "the captions");
  assert.deepEqual(await directions(page, "#pics .tile .oops b"), { [HEBREW_PIC]: "rtl", [ARABIC_PIC]: "rtl", "IMG_1.png": "ltr" }, "a picture that can't be shown");
  // The search: each hit's name, and each name in its folder's path.
  await page.fill("#filter", "png");
  await page.press("#filter", "Enter");
  await searchDone(page);
  assert.deepEqual(await directions(page, "#found-pics .hit-name"), { [HEBREW_PIC]: "rtl", [ARABIC_PIC]: "rtl", "IMG_1.png": "ltr" }, "a hit");
  assert.deepEqual(await directions(page, "#found-pics .where-tail span"), { [HEBREW]: "rtl" }, "a hit's folder");
  // The viewer and its info.
  await page.click(`#found-pics .hit:has-text("${ARABIC_PIC}") .tile`);
  await page.waitForFunction(() => document.getElementById("viewer").open);
  assert.deepEqual(await directions(page, "#v-name"), { [ARABIC_PIC]: "rtl" }, "the viewer");
  assert.deepEqual(await directions(page, "#v-i-name"), { [ARABIC_PIC]: "rtl" }, "the viewer's info");
  assert.deepEqual(await directions(page, "#v-i-folder span"), { Desktop: "ltr", [HEBREW]: "rtl" }, "the viewer's folder");
  await closeGallery(g);
});

test("a folder whose name holds the service's marker opens, and is searched", async () => {
  const g = await openGallery(session.browser, "#/");
  const { page } = g;
  await shown(page, "");
  const mark = session.server.stdout.length;
  await page.click(`#folders .card[title="${MARKED}"]`);
  await shown(page, MARKED);
  assert.equal(await page.evaluate(() => document.getElementById("main").dataset.state), "ready");
  assert.deepEqual(await page.$$eval("#pics .tile", (els) => els.map((e) => e.title)), ["in.png"]);
  assert.ok(session.server.stdout.slice(mark).split("\n").includes("gallery:a gallgallery:ery: b"), session.server.stdout.slice(mark));
  // The folder "gallery:" inside it, by its card and by a search from the Desktop.
  await page.click('#folders .card[title="gallery:"]');
  await shown(page, `${MARKED}/gallery:`);
  assert.deepEqual(await page.$$eval("#pics .tile", (els) => els.map((e) => e.title)), ["deep.png"]);
  await page.evaluate(() => { location.hash = "#/?find=deep"; });
  await searchDone(page);
  assert.deepEqual(await page.$$eval("#found-pics .hit .hit-where", (els) => els.map((e) => e.title)), [`${MARKED} / gallery:`]);
  // Every folder was read but the one no request can name.
  assert.deepEqual(await page.$$eval("#found-notes li a", (els) => els.map((a) => a.textContent.replace(/[\uD800-\uDFFF]/g, "?"))), ["Odd / caf?"]);
  await closeGallery(g);
});

// The tile of the picture whose name holds the byte 0xFE, once it has loaded or failed.
const oddTile = (page, selector) => page.waitForFunction((sel) => {
  const t = [...document.querySelectorAll(sel)].find((e) => e.title.includes("\uDCFE"));
  const state = t && (t.classList.contains("ok") || t.querySelector(".ok") ? "ok" : t.classList.contains("bad") || t.querySelector(".bad") ? "bad" : null);
  return state && { state, natural: t.querySelector("img").naturalWidth };
}, selector).then((h) => h.jsonValue());

test("a picture whose name is not UTF-8 shows in the grid, in rows, in a search, in the viewer and in the favourites", async () => {
  const g = await openGallery(session.browser, "#/Odd");
  const { page } = g;
  await shown(page, "Odd");
  assert.deepEqual(await oddTile(page, "#pics .tile"), { state: "ok", natural: 40 }, "square tiles");
  // The viewer, and its address read back.
  await page.evaluate(() => [...document.querySelectorAll("#pics .tile")].find((e) => e.title.includes("\uDCFE")).click());
  await page.waitForFunction(() => document.getElementById("viewer").open && document.getElementById("v-img").classList.contains("ok"));
  assert.equal(await page.evaluate(() => document.getElementById("v-name").textContent === "pic\uDCFE.png"), true);
  assert.equal(await page.evaluate(() => location.hash), "#/Odd?view=pic%FE.png");
  await page.reload();
  await page.waitForFunction(() => document.getElementById("viewer").open && document.getElementById("v-img").classList.contains("ok"));
  assert.equal(await page.evaluate(() => document.getElementById("v-name").textContent === "pic\uDCFE.png"), true, "after a reload");
  // Starred in the viewer.
  await page.keyboard.press("f");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  await page.evaluate(() => { localStorage.setItem("gallery.tiles", "rows"); });
  await page.reload();
  await shown(page, "Odd");
  assert.deepEqual(await oddTile(page, "#pics .tile"), { state: "ok", natural: 40 }, "rows");
  await page.evaluate(() => { localStorage.removeItem("gallery.tiles"); location.hash = "#/Odd?find=pic"; });
  await searchDone(page);
  assert.deepEqual(await oddTile(page, "#found-pics .hit"), { state: "ok", natural: 40 }, "a search");
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
  assert.deepEqual(await oddTile(page, "#favs-groups .tile"), { state: "ok", natural: 40 }, "the favourites");
  await page.evaluate(() => localStorage.removeItem("gallery.favourites"));
  await closeGallery(g);
});

test("a folder whose name is not UTF-8 is a card that says it can't be opened, not a link that fails", async () => {
  const g = await openGallery(session.browser, "#/Odd");
  const { page } = g;
  await shown(page, "Odd");
  const card = (grid) => page.evaluate((sel) => {
    const a = [...document.querySelectorAll(sel + " .card")].find((e) => e.title.includes("\uDCE9"));
    return a && { link: a.hasAttribute("href"), says: a.querySelector(".cant") ? a.querySelector(".cant").textContent : null,
      shown: !!a.querySelector(".cant") && a.querySelector(".cant").getBoundingClientRect().height > 0 };
  }, grid);
  const cant = { link: false, says: "Can't be opened: its name isn't valid text", shown: true };
  assert.deepEqual(await card("#folders"), cant, "in the folder");
  // Its preview loads all the same.
  await page.waitForFunction(() => [...document.querySelectorAll("#folders .card")].some((e) => e.title.includes("\uDCE9") && e.classList.contains("ok")));
  // Clicked, it stays where it is.
  await page.evaluate(() => [...document.querySelectorAll("#folders .card")].find((e) => e.title.includes("\uDCE9")).click());
  assert.equal(await page.evaluate(() => location.hash), "#/Odd");
  await page.evaluate(() => { location.hash = "#/?find=caf"; });
  await searchDone(page);
  assert.deepEqual(await card("#found-folders"), cant, "among a search's folders");
  await closeGallery(g);
});
