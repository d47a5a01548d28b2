// A second search in the same folders during the same visit answers at once from the listings
// the page holds, says that it is reading the folders again, and then brings what changed.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, closeGallery, makeProfile, openGallery, pageUrl } from "./support/harness.mjs";

const pic = ["png", 40, 40, 120];
const session = galleryForFile(() => makeProfile({
  "Trips/": {
    "Alps/": { "summit view.jpg": ["jpeg", 40, 40, 10], "hut.png": pic },
    "Coast/": { "beach.png": pic },
    "Zermatt/": { "Deep/": { "summit last.png": pic } },
  },
  "Peaks/": { "Summit camp/": { "tent.png": pic }, "Ridge/": {} },
}));
const trips = () => path.join(session.profile, "Desktop", "Trips");

const results = (page) => page.$$eval("#found-pics .hit", (els) => els
  .sort((a, b) => a.dataset.index - b.dataset.index).map((e) => e.querySelector(".hit-name").textContent));
const searchIs = (page, want) => page.waitForFunction((w) => document.getElementById("main").dataset.search === w, want);

// Requests wait while held: the page's messages to the gallery go out only once released.
const HOLD = () => {
  const send = WebSocket.prototype.send, held = [];
  window.__hold = (on) => {
    WebSocket.prototype.send = on ? function (m) { held.push(() => send.call(this, m)); } : send;
    if (!on) held.splice(0).forEach((f) => f());
  };
};

test("a refined search shows its hits from the listings held, while it reads the folders again, and then what changed", async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(HOLD);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  const g = { context, page };
  await page.goto(pageUrl("#/Trips?find=sum"));
  await searchIs(page, "done");
  assert.deepEqual(await results(page), ["summit view.jpg", "summit last.png"]);

  // Meanwhile on disk: a hit goes, and two come, one in a new folder.
  fs.rmSync(path.join(trips(), "Alps", "summit view.jpg"));
  fs.mkdirSync(path.join(trips(), "Alps", "Beyond"));
  fs.writeFileSync(path.join(trips(), "Alps", "Beyond", "summit new.png"), "");
  fs.writeFileSync(path.join(trips(), "Zermatt", "Deep", "summit later.png"), "");

  const mark = session.server.stdout.length;
  await page.evaluate(() => window.__hold(true));
  await page.fill("#filter", "summit");
  await page.press("#filter", "Enter");
  // Nothing has reached the gallery, yet the hits are there, the last folder's among them.
  await page.waitForFunction(() => document.querySelectorAll("#found-pics .hit").length === 2);
  assert.deepEqual(await results(page), ["summit view.jpg", "summit last.png"]);
  assert.equal(await page.evaluate(() => document.getElementById("main").dataset.search), "rechecking");
  assert.match(await page.textContent("#found-status"), /^Checking for changes… 0 of 5 folders · 2 pictures found$/);
  assert.equal(session.server.stdout.length, mark, "no request answered yet");

  await page.evaluate(() => window.__hold(false));
  await searchIs(page, "done");
  assert.deepEqual(await results(page), ["summit new.png", "summit last.png", "summit later.png"]); // by folder
  assert.equal(await page.textContent("#found-status"), "Done · 6 folders searched · 3 pictures found · since read before: 1 gone, 2 new");
  const asked = session.server.stdout.slice(mark).split("\n").filter(Boolean);
  assert.equal(asked.length, 6);
  assert.equal(new Set(asked).size, 6, "each folder read once again");

  // The same again, with r: nothing changed.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("r");
  await searchIs(page, "done");
  assert.match(await page.textContent("#found-status"), / · up to date$/);
  await closeGallery(g);
});

test("a folder found before and found again is no change, though the folder it is in changed", async () => {
  const { context, page } = await openGallery(session.browser, "#/Peaks?find=summit");
  await searchIs(page, "done");
  assert.deepEqual(await page.$$eval("#found-folders .card", (c) => c.map((x) => x.title)), ["Peaks / Summit camp"]);
  fs.writeFileSync(path.join(session.profile, "Desktop", "Peaks", "map.png"), ""); // no hit
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("r");
  await searchIs(page, "done");
  assert.match(await page.textContent("#found-status"), / · up to date$/);
  await closeGallery({ context, page });
});
