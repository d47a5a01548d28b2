// A favourites file of 2,000 folders, one favourite in each: the view draws only the folders near
// the screen, asks for every folder once, spread over the program's loopback addresses as the
// search's crawl is (at most eight at a time in all, two to one address), and the keys, the
// viewer and scrolling reach every folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startGallery, launchBrowser, makeProfile, removeDir, pageUrl } from "./support/harness.mjs";
import { RECORD_SOCKETS, importFile } from "./support/page-files.mjs";
import { png, paint } from "./support/pictures.mjs";

const V4 = "ws://127.0.0.1:6789/", V6 = "ws://[::1]:6789/";
const ALL = [V4, V6, ...[2, 3, 4, 5, 6, 7, 8].map((n) => `ws://127.0.0.${n}:6789/`)];
const FOLDERS = 2000, GONE = 1500;
const folderName = (i) => `F${String(i + 1).padStart(4, "0")}`;


test("2,000 folders of favourites: a screen of them drawn at a time, each folder asked for once, the keys and the viewer across them", async () => {
  const profile = makeProfile({});
  const root = path.join(profile, "Desktop", "Favs");
  fs.mkdirSync(root, { recursive: true });
  const picture = png(48, 36, paint(30, 48, 36));
  const favourites = [];
  for (let i = 0; i < FOLDERS; i++) {
    const dir = path.join(root, folderName(i));
    fs.mkdirSync(dir);
    // One folder no longer holds its picture.
    if (i !== GONE) fs.writeFileSync(path.join(dir, "IMG_1.png"), picture);
    favourites.push({ path: path.join(dir, "IMG_1.png"), folder: ["Favs", folderName(i)], name: "IMG_1.png", added: i });
  }
  const text = JSON.stringify({ format: "gallery-favourites", version: 1, favourites }, null, 1);
  const server = await startGallery(profile);
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(RECORD_SOCKETS);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(pageUrl("#/?favourites"));
    await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
    await importFile(page, "favourites.json", text);
    await page.waitForFunction(() => document.querySelectorAll("#favs-groups .tile").length > 0);
    const sections = () => page.$$eval("#favs-groups .fav-group", (s) => s.map((g) => +g.dataset.group));
    // While the folders are asked for, the page is drawn a screen at a time.
    const first = await sections();
    assert.ok(first.length > 3 && first.length < 40, `sections at the top: ${first.length}`);
    assert.deepEqual(first, first.map((_, i) => i), "the first folders, in order");
    await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked", null, { timeout: 120000 });
    assert.equal(await page.textContent("#counts"), "2,000 pictures in 2,000 folders · 1 gone");

    // Each folder once, and the Desktop once to know its path.
    const asked = server.stdout.split("\n").filter((l) => l.startsWith("gallery:Favs/"));
    assert.equal(asked.length, FOLDERS, "one request for each folder");
    assert.equal(new Set(asked).size, FOLDERS, "no folder asked for twice");
    const sockets = (await page.evaluate(() => window.__sockets)).filter((s) => s.opened);
    const inFlight = await page.evaluate(() => window.__inFlight);
    const over = (url) => sockets.filter((s) => s.url === url).length;
    assert.ok(ALL.reduce((n, url) => n + over(url), 0) >= FOLDERS, "every folder over a loopback address");
    // Eight of the nine carry a share (a system without IPv6 has no [::1]).
    const sharing = ALL.filter((url) => over(url) >= FOLDERS / 40);
    assert.ok(sharing.length >= 8, `spread: ${ALL.map((url) => over(url)).join(", ")}`);
    assert.ok(inFlight.most <= 8, `${inFlight.most} sockets at once`);
    assert.ok(inFlight.mostByUrl <= 2, `${inFlight.mostByUrl} sockets at once to one address`);

    // The arrows go from one folder's grid into the next, which is drawn as they come to it.
    await page.focus("#favs-groups .fav-group[data-group='0'] .tile");
    for (let k = 0; k < 4; k++) await page.keyboard.press("ArrowDown");
    const focusedGroup = () => page.evaluate(() => +document.activeElement.closest(".fav-group").dataset.group);
    assert.equal(await focusedGroup(), 4);
    await page.keyboard.press("ArrowUp");
    assert.equal(await focusedGroup(), 3);

    // At the bottom: the last folders, drawn with their pictures, and no more sections than at the top.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page.waitForFunction((n) => document.querySelector(`#favs-groups .fav-group[data-group='${n - 1}'] .tile.ok`), FOLDERS);
    const last = await sections();
    assert.ok(last.length < 40 && last.includes(FOLDERS - 1), `sections at the bottom: ${last.join()}`);
    assert.equal(await page.$eval(`#favs-groups .fav-group[data-group='${FOLDERS - 1}'] .fav-folder a`, (a) => a.textContent.replace(/\u00a0/g, " ")),
      "Desktop › Favs › F2000");

    // The viewer steps through the 1,999 that are there; Home goes to the first, and closing it
    // finds that one's tile at the top again.
    await page.click(`#favs-groups .fav-group[data-group='${FOLDERS - 1}'] .tile`);
    await page.waitForFunction(() => document.getElementById("viewer").open);
    assert.equal(await page.textContent("#v-count"), "1,999 / 1,999");
    await page.keyboard.press("Home");
    await page.waitForFunction(() => document.getElementById("v-count").textContent === "1 / 1,999");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.getElementById("viewer").open);
    await page.waitForFunction(() => document.activeElement.closest && document.activeElement.closest(".fav-group")?.dataset.group === "0");
    const top = await page.evaluate(() => document.activeElement.getBoundingClientRect().top);
    assert.ok(top >= 0 && top < 800, `the first tile on screen: ${top}`);

    // The one gone is removed; the rest are kept.
    await page.click("#favs-remove-gone");
    await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked", null, { timeout: 120000 });
    assert.equal(await page.textContent("#counts"), "1,999 pictures in 1,999 folders");
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
    removeDir(profile);
  }
});
