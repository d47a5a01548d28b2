// The viewer on large pictures: each is shown only once loaded, whole, no more than two
// neighbours are held beside it however far one pages, and at actual size the original's own
// pixels are on screen.
import { test } from "node:test";
import assert from "node:assert/strict";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, framesDrawn } from "./support/harness.mjs";

const COUNT = 7;
const W = 1800, H = 1350; // larger than the window, so that fit and actual size differ
const tree = { "Big/": Object.fromEntries([...Array(COUNT)].map((_, i) => [`big${i + 1}.jpg`, ["jpeg", W, H, i * 50]])) };
const session = galleryForFile(() => makeProfile(tree));

// Watches every picture the page loads off screen, and each picture the stage shows.
function watchPictures() {
  window.__made = new Set();
  window.__shownUnloaded = [];
  const Picture = window.Image;
  window.Image = function (...args) { const im = new Picture(...args); window.__made.add(im); return im; };
  new MutationObserver((records) => {
    for (const r of records) {
      const im = r.target;
      if (im.id === "v-img" && im.classList.contains("ok") && !(im.complete && im.naturalWidth > 0)) window.__shownUnloaded.push(im.src);
    }
  }).observe(document, { attributes: true, attributeFilter: ["class"], subtree: true });
}

// Pictures the page still holds beside the one on the stage.
const heldBeside = (page) => page.evaluate(() => {
  const img = document.getElementById("v-img");
  return [...window.__made].filter((im) => im !== img && im.getAttribute("src")).length;
});

const settledOn = (page, name) => page.waitForFunction((n) => {
  const img = document.getElementById("v-img");
  return document.getElementById("v-name").textContent === n && img.classList.contains("ok");
}, name);

test("paging on: each picture is loaded before it shows, at most two neighbours are held", async () => {
  const { context, page } = await openGallery(session.browser, "#/Big");
  await page.evaluate(watchPictures);
  await shown(page, "Big");
  await page.click("#pics .tile[title='big1.jpg']");
  await settledOn(page, "big1.jpg");
  const held = [];
  const order = [2, 3, 4, 5, 6, 7, 1, 2];
  for (const i of order) {
    await page.keyboard.press("ArrowRight");
    await settledOn(page, `big${i}.jpg`);
    await framesDrawn(page);
    held.push(await heldBeside(page));
  }
  // Quick steps without waiting, then back: still no more than two.
  for (let k = 0; k < 5; k++) await page.keyboard.press("ArrowLeft");
  await settledOn(page, "big4.jpg");
  held.push(await heldBeside(page));
  assert.ok(held.every((h) => h <= 2), held.join(" "));
  assert.ok(held.some((h) => h === 2), `the neighbours are loaded ahead: ${held.join(" ")}`);
  assert.deepEqual(await page.evaluate(() => window.__shownUnloaded), []);
  await closeGallery({ context, page });
});

test("at actual size the original's pixels are shown one to one", async () => {
  const { context, page } = await openGallery(session.browser, "#/Big?view=big3.jpg");
  await settledOn(page, "big3.jpg");
  const fit = await page.evaluate(() => document.getElementById("v-img").getBoundingClientRect().width);
  assert.ok(fit < W, `fitted to the window first: ${fit}`);
  await page.keyboard.press("1");
  await page.waitForFunction(() => document.getElementById("v-zoom").textContent === "100%");
  await framesDrawn(page);
  const s = await page.evaluate(() => {
    const img = document.getElementById("v-img");
    const r = img.getBoundingClientRect();
    return { nw: img.naturalWidth, nh: img.naturalHeight, w: r.width, h: r.height, dpr: devicePixelRatio,
      file: decodeURIComponent(img.src).endsWith("/Big/big3.jpg"), rendering: getComputedStyle(img).imageRendering };
  });
  assert.deepEqual(s, { nw: W, nh: H, w: W, h: H, dpr: 1, file: true, rendering: "auto" });
  await closeGallery({ context, page });
});
