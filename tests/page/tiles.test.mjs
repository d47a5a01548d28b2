// The grid's tiles and cards: which entries are pictures, a folder's preview, long folder names
// on a phone, and pictures still loading when their folder is left.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, tileNames } from "./support/harness.mjs";
import { png, paint } from "./support/pictures.mjs";

const LONG = "Holiday 2023 Côte d'Azur";
const ROLL = 2000;

const session = galleryForFile(() => {
  const next = {};
  for (let i = 1; i <= 12; i++) next[`N_${i}.png`] = ["png", 60, 40, i * 25];
  const profile = makeProfile({
    "Scans.jpg/": { "readme.txt": "not a picture", "page1.jpg": ["jpeg", 80, 60, 30], "Sub/": {} },
    "Thumbs/": { ".thumb.jpg": ["jpeg", 60, 60, 200] },
    [`${LONG}/`]: { "x.png": ["png", 40, 40, 100] },
    "Roll/": {},
    "Next/": next,
  });
  const variants = Array.from({ length: 8 }, (_, i) => png(48, 36, paint(i * 45, 48, 36)));
  for (let i = 1; i <= ROLL; i++) fs.writeFileSync(path.join(profile, "Desktop", "Roll", `R_${i}.png`), variants[i % 8]);
  return profile;
});

const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

test("inside a folder named like a picture, only names that look like pictures get tiles", async () => {
  const { context, page } = await openGallery(session.browser, "#/Scans.jpg");
  await shown(page, "Scans.jpg");
  assert.deepEqual(await tileNames(page), ["page1.jpg"]);
  await page.waitForSelector("#pics .tile.ok");
  assert.equal(await page.$$eval("#pics .tile.bad", (t) => t.length), 0);
  assert.deepEqual(await page.$$eval("#folders .card", (c) => c.map((x) => x.title)), ["Sub"]);
  assert.equal(await page.textContent("#counts"), "1 folder · 1 picture");
  await closeGallery({ context, page });
});

test("a hidden file is no folder's preview while hidden files are hidden", async () => {
  const { context, page } = await openGallery(session.browser);
  await shown(page, "");
  const card = (p) => p.$eval("#folders .card[title='Thumbs']", (a) => ({
    preview: a.classList.contains("has-img"), src: a.querySelector("img").getAttribute("src"),
    folderIcon: getComputedStyle(a.querySelector(".none")).display !== "none",
  }));
  assert.deepEqual(await card(page), { preview: false, src: null, folderIcon: true });
  await page.click("#view-btn");
  await page.click("#hidden-btn");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#folders .card[title='Thumbs'].ok");
  const shownHidden = await card(page);
  assert.equal(shownHidden.preview, true);
  assert.match(shownHidden.src, /\.thumb\.jpg$/);
  await page.click("#view-btn");
  await page.click("#hidden-btn");
  await closeGallery({ context, page });
});

test("on a phone a long folder name shows whole on its card", async () => {
  const { context, page } = await openGallery(session.browser, "", PHONE);
  await shown(page, "");
  const label = await page.$eval(`#folders .card[title="${LONG}"] .name span`, (s) => ({
    text: s.textContent, cut: s.scrollWidth > s.clientWidth + 1 || s.scrollHeight > s.clientHeight + 1,
    inCard: s.getBoundingClientRect().bottom <= s.closest(".card").getBoundingClientRect().bottom + 0.5,
  }));
  assert.deepEqual(label, { text: LONG, cut: false, inCard: true });
  await closeGallery({ context, page });
});

test("pictures still loading when their folder is left do not keep the next folder's tiles blank", async () => {
  const { context, page } = await openGallery(session.browser, "#/Roll");
  await shown(page, "Roll");
  // Jump through the folder so that pictures are asked for and left at once, again and again:
  // each time the view moves on in the very frame the page asked for the pictures it came to,
  // before the browser has so much as begun to read them.
  await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    for (let k = 1; k <= 8; k++) {
      window.scrollTo(0, k * 8 * innerHeight);
      // This frame callback runs after the page's own for the same scroll.
      await new Promise((r) => addEventListener("scroll", () => requestAnimationFrame(r), { once: true }));
      window.scrollTo(0, (k * 8 + 4) * innerHeight);
      await frame();
      await frame();
    }
  });
  const t0 = Date.now();
  await page.evaluate(() => { location.hash = "#/Next"; });
  await shown(page, "Next");
  await page.waitForFunction(() => {
    const tiles = [...document.querySelectorAll("#pics .tile")];
    return tiles.length === 12 && tiles.every((t) => t.classList.contains("ok"));
  }, null, { timeout: 5000 });
  console.log(`# the next folder's 12 tiles shown ${Date.now() - t0} ms after leaving`);
  await closeGallery({ context, page });
});
