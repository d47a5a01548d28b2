// Turning a picture in the viewer by quarter turns: shown turned in the viewer, on its tile, in
// rows, in the viewer's strip, side by side, in a search's results, among the favourites and as
// a folder's preview; kept in this browser by full path over a reload and in other tabs, and in
// the favourites' file; the file itself untouched; and on a touch screen.
import { test } from "node:test";
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, touchscreen } from "./support/harness.mjs";
import { exported, importFile } from "./support/page-files.mjs";

// An album of landscapes and portraits, with a folder above its pictures.
function album() {
  const t = { "Day trip/": { "IMG_2001.jpg": ["jpeg", 480, 320, 140] } };
  for (let i = 1; i <= 14; i++) t[`IMG_${1000 + i}.png`] = ["png", i % 3 ? 480 : 320, i % 3 ? 320 : 480, 10 + i * 23];
  return t;
}
const session = galleryForFile(() => makeProfile({
  "Shots/": { "wide.png": ["png", 400, 200, 20], "other.png": ["png", 300, 200, 200], "third.png": ["png", 200, 200, 90] },
  "Cover/": { "only.png": ["png", 400, 200, 140] },
  "Album/": album(),
}));
const desktop = () => path.join(session.profile, "Desktop");
const wide = () => path.join(desktop(), "Shots", "wide.png");
const digest = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");

const settled = (page, name) => page.waitForFunction((n) => document.getElementById("v-name").textContent === n &&
  document.getElementById("v-img").classList.contains("ok"), name);
// The open picture as shown: its box on screen, width over height, and whether it lies whole
// within the stage.
const stagePicture = (page) => page.evaluate(() => {
  const r = document.getElementById("v-img").getBoundingClientRect(), s = document.getElementById("stage").getBoundingClientRect();
  return { ratio: Math.round((r.width / r.height) * 100) / 100, w: Math.round(r.width), h: Math.round(r.height),
    inside: r.left >= s.left - 0.5 && r.right <= s.right + 0.5 && r.top >= s.top - 0.5 && r.bottom <= s.bottom + 0.5 };
});
// The turns kept in this browser, by file name.
const kept = (page) => page.evaluate(() => {
  const t = localStorage.getItem("gallery.rotations");
  return t ? Object.fromEntries(JSON.parse(t).rotations.map((r) => [r.path.split(/[\\/]/).pop(), r.turn])) : {};
});
const turnOn = (page, sel) => page.$eval(sel, (e) => e.dataset.turn || "0");
// The angle an element is turned by as drawn.
const angle = (page, sel) => page.$eval(sel, (e) => getComputedStyle(e).rotate);

test("the viewer turns a picture by quarter turns with r, Shift+R and its button, fitted as turned; the file stays as it is", async () => {
  const before = { sum: digest(wide()), mtime: fs.statSync(wide()).mtimeMs };
  const { context, page } = await openGallery(session.browser, "#/Shots?view=wide.png");
  await settled(page, "wide.png");
  assert.deepEqual(await stagePicture(page), { ratio: 2, w: 400, h: 200, inside: true });
  await page.keyboard.press("r");
  await page.waitForFunction(() => document.getElementById("v-img").style.transform.includes("rotate(90deg)"));
  assert.deepEqual(await stagePicture(page), { ratio: 0.5, w: 200, h: 400, inside: true }, "a quarter turn right");
  assert.equal(await page.textContent("#v-said"), "Shown turned a quarter right; the file is not changed");
  assert.deepEqual(await kept(page), { "wide.png": 1 });
  await page.click("#v-rotate");
  await page.waitForFunction(() => document.getElementById("v-img").style.transform.includes("rotate(180deg)"));
  assert.equal((await stagePicture(page)).ratio, 2);
  await page.keyboard.press("Shift+R");
  await page.keyboard.press("Shift+R");
  await page.waitForFunction(() => !document.getElementById("v-img").style.transform.includes("rotate"));
  assert.deepEqual(await kept(page), {}, "back as the file is: nothing kept");
  await page.keyboard.press("Shift+R");
  await page.waitForFunction(() => document.getElementById("v-img").style.transform.includes("rotate(270deg)"));
  assert.deepEqual(await kept(page), { "wide.png": 3 });
  // Another picture is shown as its own file is.
  await page.keyboard.press("ArrowRight");
  await settled(page, "other.png");
  assert.equal((await stagePicture(page)).ratio, 1.5);
  await page.keyboard.press("ArrowLeft");
  await settled(page, "wide.png");
  assert.equal((await stagePicture(page)).ratio, 0.5);
  await closeGallery({ context, page });
  // In a short window the tall picture it becomes is fitted whole, and at actual size pans up
  // and down.
  const short = await openGallery(session.browser, "#/Shots?view=wide.png", { viewport: { width: 900, height: 300 } });
  await settled(short.page, "wide.png");
  await short.page.keyboard.press("r");
  await short.page.waitForFunction(() => document.getElementById("v-img").style.transform.includes("rotate(90deg)"));
  assert.equal((await stagePicture(short.page)).inside, true, "fitted whole as turned");
  assert.ok((await stagePicture(short.page)).h < 300);
  await short.page.keyboard.press("1");
  await short.page.waitForFunction(() => Math.round(document.getElementById("v-img").getBoundingClientRect().height) === 400);
  const y0 = await short.page.evaluate(() => Math.round(document.getElementById("v-img").getBoundingClientRect().top));
  await short.page.keyboard.press("Shift+ArrowUp");
  await short.page.waitForFunction((y) => Math.round(document.getElementById("v-img").getBoundingClientRect().top) > y, y0);
  await closeGallery(short);
  assert.deepEqual({ sum: digest(wide()), mtime: fs.statSync(wide()).mtimeMs }, before, "the file is not changed");
});

test("shown turned wherever the picture appears, over a reload and in another tab", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shots?view=wide.png");
  await settled(page, "wide.png");
  await page.keyboard.press("r");
  // The strip of nearby pictures shows it turned.
  assert.equal(await turnOn(page, '#v-strip .vthumb[aria-label="wide.png"]'), "1");
  assert.equal(await angle(page, '#v-strip .vthumb[aria-label="wide.png"] img'), "90deg");
  await page.keyboard.press("Escape");
  await shown(page, "Shots");
  const tile = '#pics .tile[title="wide.png"]';
  assert.equal(await turnOn(page, tile), "1");
  assert.equal(await angle(page, `${tile} img`), "90deg");
  assert.equal(await angle(page, '#pics .tile[title="other.png"] img'), "none");
  // In rows its tile takes the turned shape: a tall one.
  const shapes = () => page.$$eval("#pics .tile", (ts) => Object.fromEntries(ts.map((t) => [t.title, Math.round((t.offsetWidth / t.offsetHeight) * 10) / 10])));
  await page.evaluate(() => localStorage.setItem("gallery.tiles", "rows"));
  await page.reload();
  await shown(page, "Shots");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile:not(.pending)").length === 3);
  assert.deepEqual(await shapes(), { "other.png": 1.5, "third.png": 1, "wide.png": 0.5 });
  const img = await page.$eval(`${tile} img`, (i) => { const r = i.getBoundingClientRect(), t = i.parentNode.getBoundingClientRect(); return [r.width, r.height, t.width, t.height].map(Math.round); });
  assert.deepEqual([img[0], img[1]], [img[2], img[3]], "the turned picture fills its tile");
  // Turned back in the viewer, its row takes its own shape again.
  await page.click(tile);
  await settled(page, "wide.png");
  await page.keyboard.press("Shift+R");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  await page.waitForFunction(() => { const t = document.querySelector('#pics .tile[title="wide.png"]'); return t && !t.dataset.turn && Math.round(t.offsetWidth / t.offsetHeight) === 2; });
  assert.deepEqual(await kept(page), {});
  await page.evaluate(() => localStorage.setItem("gallery.tiles", "square"));

  // Another tab turns it: this one follows.
  const other = await context.newPage();
  await other.goto(page.url().replace(/#.*$/, "#/Shots?view=wide.png"));
  await settled(other, "wide.png");
  await other.keyboard.press("r");
  await page.waitForFunction((t) => document.querySelector(t).dataset.turn === "1", tile);
  await other.close();
  // Side by side, in the search's results, among the favourites, as a folder's preview.
  await page.evaluate(() => { location.hash = "#/Shots?compare=wide.png,other.png"; });
  await page.waitForFunction(() => document.querySelectorAll("#c-panes img.ok").length === 2);
  const pane = await page.$eval("#c-panes .c-pane img", (i) => { const r = i.getBoundingClientRect(); return Math.round((r.width / r.height) * 10) / 10; });
  assert.equal(pane, 0.5, "turned in its pane");
  await page.keyboard.press("r");
  await page.waitForFunction(() => document.querySelector("#c-panes .c-pane img").style.transform.includes("rotate(180deg)"));
  assert.deepEqual(await kept(page), { "wide.png": 2 }, "r in the comparison turns the pane picked");
  await page.keyboard.press("Shift+R");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("compare").open);
  await page.evaluate(() => { location.hash = "#/?find=wide"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
  assert.equal(await turnOn(page, '#found-pics .hit[title="wide.png"] .tile'), "1");
  await page.evaluate(() => { location.hash = "#/Shots"; });
  await shown(page, "Shots");
  await page.focus(tile);
  await page.keyboard.press("f");
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
  assert.equal(await turnOn(page, '#favs-groups .tile[title="wide.png"]'), "1");
  await page.evaluate(() => { location.hash = "#/Cover?view=only.png"; });
  await settled(page, "only.png");
  await page.keyboard.press("r");
  await page.keyboard.press("Escape");
  await page.evaluate(() => { location.hash = "#/"; });
  await shown(page, "");
  assert.equal(await turnOn(page, '#folders .card[title="Cover"] .thumb'), "1");
  assert.equal(await angle(page, '#folders .card[title="Cover"] .thumb img'), "90deg");
  await page.reload();
  await shown(page, "");
  assert.equal(await turnOn(page, '#folders .card[title="Cover"] .thumb'), "1", "after a reload");
  await closeGallery({ context, page });
});

test("in rows a turned picture takes its turned shape, and every picture the rows move into view loads", async () => {
  const { context, page } = await openGallery(session.browser, "#/Album?view=IMG_1004.png", { viewport: { width: 900, height: 800 } });
  await settled(page, "IMG_1004.png");
  await page.keyboard.press("r");
  await page.keyboard.press("Escape");
  await page.evaluate(() => localStorage.setItem("gallery.tiles", "rows"));
  await page.reload();
  await shown(page, "Album");
  // The turned picture, a portrait now, makes room for a fourth in its row: the rows below move
  // up, and the pictures they bring into view load without the view moving.
  await page.waitForFunction(() => {
    const inView = [...document.querySelectorAll("#pics .tile")].filter((t) => { const r = t.getBoundingClientRect(); return r.top < innerHeight && r.bottom > 0; });
    return inView.length > 4 && inView.every((t) => t.classList.contains("ok") && !t.classList.contains("pending"));
  }, null, { timeout: 10000 });
  // The rows are drawn once the pictures' sizes are in: on a slow machine that is a frame or two
  // after they show.
  const firstRow = () => page.$$eval("#pics .tile", (ts) => ts.filter((t) => Math.abs(t.getBoundingClientRect().top - ts[0].getBoundingClientRect().top) < 1).map((t) => t.title));
  await page.waitForFunction(() => {
    const ts = [...document.querySelectorAll("#pics .tile")];
    return ts.filter((t) => Math.abs(t.getBoundingClientRect().top - ts[0].getBoundingClientRect().top) < 1).length >= 4;
  }, null, { timeout: 10000 }).catch(() => {});
  assert.deepEqual(await firstRow(), ["IMG_1001.png", "IMG_1002.png", "IMG_1003.png", "IMG_1004.png"]);
  const shape = await page.$eval('#pics .tile[title="IMG_1004.png"]', (t) => { const r = t.getBoundingClientRect(); return r.width / r.height; });
  assert.ok(Math.abs(shape - 2 / 3) < 0.02, `turned: ${shape}`);
  await closeGallery({ context, page });
});

const favsSaid = (page, re) => page.waitForFunction((src) => new RegExp(src).test(document.getElementById("favs-said").textContent), re.source);

test("the turns go with the favourites in their file: exported, imported into an empty browser, added or replaced", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shots?view=wide.png");
  await settled(page, "wide.png");
  await page.keyboard.press("r");
  await page.keyboard.press("f");
  await page.keyboard.press("ArrowRight");
  await settled(page, "other.png");
  await page.keyboard.press("Shift+R");
  await page.keyboard.press("Escape");
  await page.evaluate(() => { location.hash = "#/?favourites"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
  const file = await exported(page, () => page.click("#favs-export"));
  const doc = JSON.parse(file.text);
  assert.deepEqual(doc.favourites.map((f) => f.name), ["wide.png"]);
  assert.deepEqual(doc.rotations.map((r) => [path.basename(r.path), r.turn]).sort(), [["other.png", 3], ["wide.png", 1]],
    "every turn kept, a favourite's or not");
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
  assert.deepEqual(await kept(page), {});
  await importFile(page, file.name, file.text);
  await favsSaid(page, /^Imported 1 new favourite/);
  assert.deepEqual(await kept(page), { "other.png": 3, "wide.png": 1 });
  await page.waitForFunction(() => document.querySelector('#favs-groups .tile[title="wide.png"]')?.dataset.turn === "1");
  // Another file: its turns for pictures not turned here are added; Replace takes its own alone.
  const third = path.join(desktop(), "Shots", "third.png");
  const theirs = JSON.stringify({ ...doc, favourites: [{ path: third, folder: ["Shots"], name: "third.png", added: 1 }],
    rotations: [{ path: wide(), turn: 2 }, { path: third, turn: 1 }, { path: third, turn: 7 }] });
  await importFile(page, "more.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  await page.click("#favs-add");
  await favsSaid(page, /^Imported 1 new favourite from “more\.json”/);
  assert.deepEqual(await kept(page), { "other.png": 3, "wide.png": 1, "third.png": 1 }, "added: those turned here stay as they are");
  await importFile(page, "more.json", theirs);
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  await page.click("#favs-replace");
  await favsSaid(page, /^Favourites replaced/);
  assert.deepEqual(await kept(page), { "wide.png": 2, "third.png": 1 });
  // A file from before turns were kept changes none.
  const { rotations, ...old } = doc;
  assert.ok(rotations);
  await importFile(page, "old.json", JSON.stringify(old));
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  await page.click("#favs-add");
  await favsSaid(page, /^Imported 1 new favourite from “old\.json”/);
  assert.deepEqual(await kept(page), { "wide.png": 2, "third.png": 1 });
  // Undo brings back the turns kept before the replace, with the favourites.
  await page.click("#favs-undo");
  await favsSaid(page, /kept before “more\.json” replaced them are back/);
  assert.deepEqual(await kept(page), { "other.png": 3, "wide.png": 1, "third.png": 1 });
  await closeGallery({ context, page });
});

test("on a touch screen the viewer's button turns the picture", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shots?view=other.png", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  await settled(page, "other.png");
  const button = await page.$eval("#v-rotate", (b) => { const r = b.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2, size: Math.min(r.width, r.height) }; });
  assert.ok(button.size >= 44, `a finger's size: ${button.size}`);
  const finger = await touchscreen(context, page);
  await finger.start(button.x, button.y);
  await finger.end();
  await page.waitForFunction(() => document.getElementById("v-img").style.transform.includes("rotate(90deg)"));
  const shown90 = await stagePicture(page);
  assert.equal(shown90.ratio, 0.67);
  assert.equal(shown90.inside, true);
  assert.deepEqual(await kept(page), { "other.png": 1 });
  await closeGallery({ context, page });
});
