// The search across folders: the real page in Chromium crawls real folders through the real
// gallery, which runs as an unprivileged user so that a locked folder cannot be read.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, makeProfile, pageUrl } from "./support/harness.mjs";

const WIDE = 5100; // more folders than one search lists
const CHAIN = 40;  // levels, more than one search goes down

const session = galleryForFile(() => {
  const pic = ["png", 40, 40, 200];
  const profile = makeProfile({
    "Holiday/": {
      "Day1/": { "Deep/": { "Deeper/": { "beach.png": pic, "hut.png": pic } }, "IMG_1.jpg": ["jpeg", 32, 32, 20] },
      "Ärger.png": pic,
      "Beach towels/": { "towel.png": pic },
      "sunny beach.jpg": ["jpeg", 32, 32, 90],
      // Trip holds a folder nobody may read: Trip is listed, Locked cannot be.
      "Trip/": { "Locked/": { "beach hidden.png": pic } },
    },
    "Loop/": { "loop beach.png": pic },
  });
  const desktop = path.join(profile, "Desktop");
  // A link from Loop back to Loop itself.
  fs.symlinkSync(path.join(desktop, "Loop"), path.join(desktop, "Loop", "back"));
  let dir = path.join(desktop, "Chain");
  for (let i = 1; i <= CHAIN; i++) dir = path.join(dir, `L${i}`);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "bottom.png"), "not reached");
  for (let i = 1; i <= WIDE; i++) fs.mkdirSync(path.join(desktop, "Wide", `F${i}`), { recursive: true });
  fs.chmodSync(path.join(desktop, "Holiday", "Trip", "Locked"), 0o000);
  // The gallery runs as another user: it may go through every folder above the Desktop.
  for (let d = desktop; d !== path.dirname(d); d = path.dirname(d)) {
    if (d.startsWith(path.dirname(profile) + path.sep) || d === profile) fs.chmodSync(d, 0o755);
  }
  return profile;
}, { unprivileged: true });

// The folders the gallery was asked for since mark, in the order of its echo lines.
const requestsSince = (mark) => session.server.stdout.slice(mark).split("\n").filter(Boolean)
  .map((line) => line.replace(/^gallery:/, ""));

const searchState = (page) => page.evaluate(() => document.getElementById("main").dataset.search);
const searchEnded = (page) => page.waitForFunction(() =>
  ["done", "cancelled"].includes(document.getElementById("main").dataset.search), null, { timeout: 120000 });
const results = (page) => page.$$eval("#found-pics .hit", (els) => els
  .sort((a, b) => a.dataset.index - b.dataset.index)
  .map((e) => ({ name: e.querySelector(".hit-name").textContent, where: e.querySelector(".hit-where").textContent })));

test("a search finds pictures and folders at any depth, ignoring case and accents, and counts what it cannot read", async () => {
  const cases = [
    { find: "beach", pics: ["sunny beach.jpg", "beach.png"], folders: ["Beach towels"] },
    { find: "arger", pics: ["Ärger.png"], folders: [] },
    { find: "ARGER", pics: ["Ärger.png"], folders: [] },
    { find: "img_1", pics: ["IMG_1.jpg"], folders: [] },
  ];
  const g = await openGallery(session.browser, "#/Holiday");
  const { page } = g;
  await shown(page, "Holiday");
  for (const c of cases) {
    await page.fill("#filter", c.find);
    await page.press("#filter", "Enter");
    await searchEnded(page);
    assert.equal(await page.evaluate(() => location.hash), "#/Holiday?find=" + encodeURIComponent(c.find));
    assert.deepEqual((await results(page)).map((r) => r.name), c.pics, c.find);
    assert.deepEqual(await page.$$eval("#found-folders .card", (els) => els.map((e) => e.querySelector(".name span").textContent)), c.folders, c.find);
    assert.match(await page.textContent("#found-status"), /^Done · 7 folders searched/);
    assert.equal(await page.textContent("#found-notes"), "1 folder could not be read.");
  }
  await closeGallery(g);
});

test("a picture's folder path opens that folder, and Back returns to the results", async () => {
  const g = await openGallery(session.browser, "#/Holiday?find=beach");
  const { page } = g;
  await searchEnded(page);
  const deep = (await results(page)).find((r) => r.name === "beach.png");
  assert.equal(deep.where, "Holiday / Day1 / Deep / Deeper");
  await page.click("#found-pics .hit:has-text('beach.png') .hit-where");
  await shown(page, "Holiday/Day1/Deep/Deeper");
  assert.equal(await page.isHidden("#found"), true);
  assert.equal(await page.evaluate(() => document.querySelectorAll("#pics .tile").length), 2);
  // Back returns to the results.
  await page.goBack();
  await searchEnded(page);
  assert.deepEqual((await results(page)).map((r) => r.name), ["sunny beach.jpg", "beach.png"]);
  await closeGallery(g);
});

test("a search stays within its bounds: a link back to a folder above, 32 levels, 5,000 folders", async () => {
  const cases = [
    // Loop, then its link back, listed once and recognised as Loop again.
    { root: "Loop", find: "beach", requests: ["Loop", "Loop/back"], pics: ["loop beach.png"], note: "" },
    { root: "Chain", find: "bottom", requests: 33, pics: [], note: "Folders more than 32 levels deep were left out." },
    { root: "Wide", find: "F7", requests: 5000, pics: [], note: "The search stopped at 5,000 folders." },
  ];
  for (const c of cases) {
    const mark = session.server.stdout.length;
    const context = await session.browser.newContext({ viewport: { width: 1280, height: 800 } });
    // Counts the page's connections that are open at the same time.
    await context.addInitScript(() => {
      const Real = window.WebSocket;
      window.__sockets = { open: 0, most: 0 };
      window.WebSocket = function (...args) {
        const ws = new Real(...args);
        const s = window.__sockets;
        s.most = Math.max(s.most, ++s.open);
        ws.addEventListener("close", () => s.open--);
        return ws;
      };
    });
    const page = await context.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(String(e)));
    await page.goto(pageUrl(`#/${c.root}?find=${c.find}`));
    const g = { context, page };
    await searchEnded(page);
    const most = await page.evaluate(() => window.__sockets.most);
    assert.ok(most >= 1 && most <= 4, `${c.root}: ${most} connections at once`);
    if (c.root === "Wide") assert.equal(most, 4, "a wide folder is searched four folders at a time");
    const asked = requestsSince(mark);
    if (Array.isArray(c.requests)) assert.deepEqual(asked.sort(), c.requests, c.root);
    else assert.equal(asked.length, c.requests, c.root);
    assert.equal(new Set(asked).size, asked.length, `${c.root}: a folder was asked for twice`);
    assert.equal(await searchState(page), "done");
    assert.deepEqual((await results(page)).map((r) => r.name), c.pics, c.root);
    assert.equal(await page.textContent("#found-notes"), c.note, c.root);
    if (c.root === "Wide") assert.ok((await page.$$("#found-folders .card")).length > 0);
    await closeGallery(g);
  }
});

test("Esc and the Cancel button stop a search: no further requests, and the results so far stay", async () => {
  for (const how of ["Escape", "button"]) {
    const mark = session.server.stdout.length;
    const g = await openGallery(session.browser, "#/Wide?find=F1");
    const { page } = g;
    await page.waitForFunction(() => /Searching… ([2-9]\d|\d{3,}) folders searched/.test(document.getElementById("found-status").textContent));
    if (how === "Escape") await page.keyboard.press("Escape");
    else await page.click("#found-cancel");
    await searchEnded(page);
    assert.equal(await searchState(page), "cancelled");
    assert.match(await page.textContent("#found-status"), /^Search cancelled · [\d,]+ folders searched/);
    assert.equal(await page.isHidden("#found-cancel"), true);
    const atCancel = requestsSince(mark).length;
    await page.waitForTimeout(600);
    const later = requestsSince(mark).length;
    // Requests already on their way when it stopped may still arrive: at most four.
    assert.ok(later <= atCancel + 4 && later < 1000, `${how}: ${atCancel} then ${later} requests`);
    assert.ok((await page.$$("#found-folders .card")).length > 0, how);
    await closeGallery(g);
  }
});

test("the viewer pages through the results in order, and a search address survives a reload", async () => {
  const g = await openGallery(session.browser, "#/Holiday?find=a");
  const { page } = g;
  await searchEnded(page);
  const names = (await results(page)).map((r) => r.name);
  assert.deepEqual(names, ["Ärger.png", "sunny beach.jpg", "beach.png"]);
  await page.click("#found-pics .hit[data-index='0'] .tile");
  await page.waitForFunction(() => document.getElementById("viewer").open);
  const seen = [];
  for (let i = 0; i < names.length; i++) {
    seen.push({ name: await page.textContent("#v-name"), count: await page.textContent("#v-count") });
    await page.keyboard.press("ArrowRight");
  }
  assert.deepEqual(seen, names.map((n, i) => ({ name: n, count: `${i + 1} / 3` })));
  assert.equal(await page.textContent("#v-name"), "Ärger.png"); // round again
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.evaluate(() => location.hash), "#/Holiday?find=a&view=" + encodeURIComponent("sunny beach.jpg"));
  await page.keyboard.press("ArrowRight");
  const deepHash = "#/Holiday?find=a&view=" + encodeURIComponent("Day1/Deep/Deeper/beach.png");
  assert.equal(await page.evaluate(() => location.hash), deepHash);

  // Reload: the search runs again and the viewer opens on the same picture.
  await page.reload();
  await searchEnded(page);
  await page.waitForFunction(() => document.getElementById("viewer").open);
  assert.equal(await page.textContent("#v-name"), "beach.png");
  assert.equal(await page.textContent("#v-count"), "3 / 3");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  assert.equal(await page.evaluate(() => location.hash), "#/Holiday?find=a");
  assert.deepEqual((await results(page)).map((r) => r.name), names);
  assert.equal(page.url(), pageUrl("#/Holiday?find=a"));
  await closeGallery(g);
});
