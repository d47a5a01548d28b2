// Screenshots of picking pictures and of pictures side by side, at 1440, 900 and 390 px wide in
// light and dark, for a person to look at, written to the build's page-artifacts/ as
// chromium-….png or firefox-….png: select mode with three picked and the pointer on another, in
// rows with a picture turned, a search's results picked, and three and two pictures compared,
// whole and zoomed in step.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, artifactFile, motionEnded } from "./support/harness.mjs";

const session = galleryForFile(() => {
  const album = {};
  for (let i = 1; i <= 14; i++) {
    const wide = i % 3 !== 0;
    album[`IMG_${1000 + i}.${i % 2 ? "jpg" : "png"}`] = [i % 2 ? "jpeg" : "png", wide ? 480 : 320, wide ? 320 : 480, 10 + i * 23];
  }
  return makeProfile({ "Summer in Lisbon/": { ...album, "Day trip to Sintra/": { "IMG_2001.jpg": ["jpeg", 480, 320, 140], "IMG_2002.png": ["png", 320, 480, 200] } } });
});

async function settled(page) {
  // The tiles on screen, and in rows drawn; those further down may wait until scrolled near.
  await page.waitForFunction(() => [...document.querySelectorAll("#pics .tile, #found-pics .hit .tile")]
    .filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < window.innerHeight; })
    .every((t) => (t.classList.contains("ok") || t.classList.contains("bad")) && !t.classList.contains("pending")));
  await page.evaluate(() => document.fonts.ready);
  await motionEnded(page); // the tiles' fade and the checks'
}
async function shot(page, name) {
  const file = artifactFile(name);
  await page.screenshot({ path: file });
  assert.ok(fs.statSync(file).size > 5000, `${name} was written`);
}
const compared = (page, n) => page.waitForFunction((k) => document.querySelectorAll("#c-panes img.ok").length === k, n);

const ALBUM = "#/Summer%20in%20Lisbon";
const WIDTHS = [{ w: 1440, h: 900 }, { w: 900, h: 800 }, { w: 390, h: 844, phone: true }];
for (const { w, h, phone } of WIDTHS) {
  for (const scheme of ["light", "dark"]) {
    test(`screenshots of select mode and of pictures compared at ${w} px, ${scheme}`, async () => {
      const options = { viewport: { width: w, height: h }, colorScheme: scheme, ...(phone ? { isMobile: true, hasTouch: true } : {}) };
      const { context, page } = await openGallery(session.browser, `${ALBUM}?select=IMG_1002.png,IMG_1003.jpg,IMG_1005.jpg`, options);
      await shown(page, "Summer in Lisbon");
      await settled(page);
      if (!phone) {
        const [x, y] = await page.$eval('#pics .tile[title="IMG_1001.jpg"]', (t) => { const r = t.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
        await page.mouse.move(x, y);
        await motionEnded(page);
      }
      await shot(page, `${w}-${scheme}-select.png`);

      // Rows, one picture turned a quarter right.
      await page.evaluate(() => {
        localStorage.setItem("gallery.tiles", "rows");
        const path = document.querySelector('#pics .tile[title="IMG_1004.png"]')._selItem.fullpath;
        localStorage.setItem("gallery.rotations", JSON.stringify({ format: "gallery-rotations", version: 1, rotations: [{ path, turn: 1 }] }));
      });
      await page.reload();
      await shown(page, "Summer in Lisbon");
      await settled(page);
      await shot(page, `${w}-${scheme}-select-rows.png`);
      await page.evaluate(() => localStorage.setItem("gallery.tiles", "square"));

      // A search's results, picked.
      await page.evaluate(() => { location.hash = "#/?find=IMG_200&select=Summer%20in%20Lisbon%2FDay%20trip%20to%20Sintra%2FIMG_2001.jpg"; });
      await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
      await settled(page);
      await shot(page, `${w}-${scheme}-select-search.png`);

      // Three compared, whole; then zoomed in step; two on a phone.
      await page.evaluate((a) => { location.hash = a + "?compare=IMG_1002.png,IMG_1003.jpg,IMG_1005.jpg"; }, ALBUM);
      await compared(page, 3);
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-compare.png`);
      await page.keyboard.press("+");
      await page.keyboard.press("+");
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-compare-zoomed.png`);
      await page.evaluate((a) => { location.hash = a + "?compare=IMG_1001.jpg,IMG_1004.png"; }, ALBUM);
      await compared(page, 2);
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-compare-two.png`);
      await closeGallery({ context, page });
    });
  }
}
