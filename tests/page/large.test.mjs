// A folder of 20,000 pictures: the page renders only what is near the viewport.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, tempDir } from "./support/harness.mjs";
import { png, paint } from "./support/pictures.mjs";

const COUNT = 20000;
const session = galleryForFile(() => {
  const profile = tempDir("profile");
  const big = path.join(profile, "Desktop", "Big");
  fs.mkdirSync(big, { recursive: true });
  const variants = Array.from({ length: 12 }, (_, i) => png(32, 32, paint(i * 30, 32, 32)));
  for (let i = 1; i <= COUNT; i++) fs.writeFileSync(path.join(big, `IMG_${i}.png`), variants[i % 12]);
  return profile;
});

const imgCount = (page) => page.evaluate(() => document.images.length);

// Waits until the tile with this index shows its picture, and returns its name.
const loadedTile = (page, index) => page.waitForFunction((i) => {
  const t = document.querySelector(`#pics .tile[data-index="${i}"]`);
  return t && t.classList.contains("ok") && t.querySelector("img").naturalWidth > 0 ? t.title : false;
}, index).then((h) => h.jsonValue());

test("20,000 pictures: the first ones show quickly and the number of img elements stays bounded", async () => {
  const { context, page } = await openGallery(session.browser);
  await shown(page, "");
  // From the click on the folder to the first row of pictures on screen.
  const timing = await page.evaluate(() => new Promise((resolve) => {
    const t0 = performance.now();
    let firstTile = 0;
    document.querySelector("#folders .card[title='Big']").click();
    const poll = () => {
      const tiles = [...document.querySelectorAll("#pics .tile")];
      if (!firstTile && tiles.length) firstTile = performance.now() - t0;
      const firstRow = tiles.filter((t) => t.getBoundingClientRect().top < 400);
      if (firstRow.length && firstRow.every((t) => t.classList.contains("ok"))) {
        resolve({ listingAndLayout: firstTile, firstPictures: performance.now() - t0, reply: +document.getElementById("main").dataset.loadMs });
      } else requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  }));
  console.log(`# 20,000 pictures: reply after ${timing.reply} ms, first tiles after ${timing.listingAndLayout.toFixed(0)} ms, ` +
    `first pictures shown after ${timing.firstPictures.toFixed(0)} ms`);
  await shown(page, "Big");
  assert.equal(await page.textContent("#counts"), "20,000 pictures");
  assert.equal(await loadedTile(page, 0), "IMG_1.png");
  assert.equal(await loadedTile(page, 1), "IMG_2.png");
  const atTop = await imgCount(page);
  assert.ok(atTop > 0 && atTop < 400, `img elements at the top: ${atTop}`);

  // Scroll through a stretch of the folder and note how long the frames take.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    let last = performance.now(), n = 0;
    const stepFrame = () => {
      const now = performance.now();
      times.push(now - last);
      last = now;
      window.scrollBy(0, 240);
      if (++n < 120) requestAnimationFrame(stepFrame);
      else resolve(times.slice(1));
    };
    requestAnimationFrame(stepFrame);
  }));
  frames.sort((a, b) => a - b);
  console.log(`# scrolling 120 frames: median ${frames[frames.length >> 1].toFixed(1)} ms, ` +
    `95th percentile ${frames[Math.floor(frames.length * 0.95)].toFixed(1)} ms, worst ${frames[frames.length - 1].toFixed(1)} ms`);
  assert.ok((await imgCount(page)) < 400);

  // Straight to the end, as with the scroll bar.
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  assert.equal(await loadedTile(page, COUNT - 1), "IMG_20000.png");
  assert.equal(await loadedTile(page, COUNT - 2), "IMG_19999.png");
  const atEnd = await page.evaluate(() => ({
    imgs: document.images.length,
    // The focused tile stays, wherever it is; all others far above are gone.
    lowest: Math.min(...[...document.querySelectorAll("#pics .tile")].filter((t) => t !== document.activeElement).map((t) => +t.dataset.index)),
    // Pictures still holding a src, and how far the farthest lies from the viewport.
    withSrc: [...document.querySelectorAll("#pics img[src]")].length,
    farthest: Math.max(...[...document.querySelectorAll("#pics .tile")].filter((t) => t !== document.activeElement && t.querySelector("img[src]"))
      .map((t) => { const r = t.getBoundingClientRect(); return r.bottom < 0 ? -r.bottom : Math.max(0, r.top - innerHeight); })),
    viewport: innerHeight,
  }));
  assert.ok(atEnd.imgs < 400, `img elements at the end: ${atEnd.imgs}`);
  assert.ok(atEnd.lowest > COUNT - 400, `tiles far above are gone; lowest index ${atEnd.lowest}`);
  assert.ok(atEnd.withSrc > 0);
  assert.ok(atEnd.farthest <= atEnd.viewport, `a src is kept ${atEnd.farthest} px away from the viewport`);

  // The middle, and the keyboard's End.
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight / 2));
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const middle = await page.evaluate(() => {
    const t = [...document.querySelectorAll("#pics .tile")].find((x) => x.getBoundingClientRect().top > 100);
    return +t.dataset.index;
  });
  assert.equal(await loadedTile(page, middle), `IMG_${middle + 1}.png`);
  assert.ok(Math.abs(middle - COUNT / 2) < 200, `middle index ${middle}`);
  await page.focus(`#pics .tile[data-index="${middle}"]`);
  await page.keyboard.press("End");
  assert.equal(await page.evaluate(() => document.activeElement.title), "IMG_20000.png");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("v-count").textContent === "20,000 / 20,000");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_1.png");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.activeElement.title === "IMG_1.png");
  assert.equal(await page.evaluate(() => Math.round(window.scrollY)), 0);
  assert.ok((await imgCount(page)) < 400);
  await closeGallery({ context, page });
});

test("the filter narrows 20,000 pictures as you type", async () => {
  const { context, page } = await openGallery(session.browser, "#/Big");
  await shown(page, "Big");
  await page.fill("#filter", "IMG_1999");
  await page.waitForFunction(() => document.getElementById("pics-title").textContent === "Pictures · 11");
  const names = await page.$$eval("#pics .tile", (els) => els.sort((a, b) => a.dataset.index - b.dataset.index).map((e) => e.title));
  assert.deepEqual(names, ["IMG_1999.png", ...Array.from({ length: 10 }, (_, i) => `IMG_1999${i}.png`)]);
  await closeGallery({ context, page });
});

test("scrolling back shows the pictures loaded before, without loading them again", async () => {
  const { context, page } = await openGallery(session.browser, "#/Big");
  await shown(page, "Big");
  assert.equal(await loadedTile(page, 0), "IMG_1.png");
  const back = await page.evaluate(async () => {
    const settle = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const before = [...document.querySelectorAll("#pics .tile")].filter((t) => t.classList.contains("ok") && +t.dataset.index < 16)
      .map((t) => [+t.dataset.index, t.querySelector("img")]);
    window.scrollTo(0, 30000);
    await settle();
    const away = before.every(([i]) => !document.querySelector(`#pics .tile[data-index="${i}"]`));
    window.scrollTo(0, 0);
    await settle();
    // In the frames right after coming back, before any picture could load anew.
    const again = before.map(([i, img]) => {
      const t = document.querySelector(`#pics .tile[data-index="${i}"]`);
      return { same: t.querySelector("img") === img, ok: t.classList.contains("ok") };
    });
    return { count: before.length, away, again };
  });
  assert.ok(back.count >= 8, `${back.count} pictures loaded at the top`);
  assert.equal(back.away, true, "the tiles at the top were gone while scrolled away");
  assert.deepEqual(back.again, Array.from({ length: back.count }, () => ({ same: true, ok: true })));
  await closeGallery({ context, page });
});
