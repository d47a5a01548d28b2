// Screenshots of the crawl's views for a person to look at, in the build's page-artifacts/: a
// search of several words, its results read again, the folders it could not read, and every
// picture beneath a folder, at 1440, 900 and 390 px wide in light and dark, as chromium-….png
// or firefox-….png.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, artifactFile, framesDrawn, motionEnded } from "./support/harness.mjs";

const session = galleryForFile(() => {
  const album = (hue, names) => Object.fromEntries(names.map((n, i) => [n, [i % 2 ? "png" : "jpeg", i % 3 ? 480 : 320, i % 3 ? 320 : 480, hue + i * 29]]));
  const profile = makeProfile({
    "Holiday 2023 – Côte d'Azur/": {
      "Day 1 – Nice, the old town and the harbour/": album(20, ["beach 2019.jpg", "old town.png", "harbour.jpg", "IMG_2001.jpg"]),
      "Day 2 – Èze/": album(140, ["beach at dusk 2019.jpg", "village.png", "IMG_2002.jpg"]),
      "Drafts/": album(260, ["beach 2019 draft.jpg"]),
      "Old scans/": { "Locked/": {} },
      "beach 2019 panorama.png": ["png", 900, 300, 200],
    },
    "Trips/": { "Alps/": album(90, ["summit view.jpg", "summit at noon.png", "hut.jpg"]) },
  });
  fs.chmodSync(path.join(profile, "Desktop", "Holiday 2023 – Côte d'Azur", "Old scans", "Locked"), 0o000);
  for (let d = path.join(profile, "Desktop"); d !== path.dirname(d); d = path.dirname(d)) {
    if (d.startsWith(path.dirname(profile) + path.sep) || d === profile) fs.chmodSync(d, 0o755);
  }
  return profile;
}, { unprivileged: true });

const WIDTHS = [{ w: 1440, h: 900 }, { w: 900, h: 800 }, { w: 390, h: 844, phone: true }];
const HOLIDAY = "#/" + encodeURIComponent("Holiday 2023 – Côte d'Azur");

async function settled(page) {
  await page.waitForFunction(() => ["done", "cancelled"].includes(document.getElementById("main").dataset.search));
  await page.waitForFunction(() => [...document.querySelectorAll("#found .tile, #found .card.has-img")]
    .filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; })
    .every((t) => t.classList.contains("ok") || t.classList.contains("bad") || t.closest(".card")?.classList.contains("ok")));
  await motionEnded(page);
}
async function shot(page, name) {
  const file = artifactFile(name);
  await page.screenshot({ path: file });
  assert.ok(fs.statSync(file).size > 5000, `${name} was written`);
}

for (const { w, h, phone } of WIDTHS) {
  for (const scheme of ["light", "dark"]) {
    test(`screenshots of the search and of every picture beneath, at ${w} px, ${scheme}`, async () => {
      const options = { viewport: { width: w, height: h }, colorScheme: scheme, ...(phone ? { isMobile: true, hasTouch: true } : {}) };
      const g = await openGallery(session.browser, HOLIDAY, options);
      const { page } = g;
      await shown(page, "Holiday 2023 – Côte d'Azur");
      await page.fill("#filter", "beach");
      await framesDrawn(page);
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-filter-hint.png`);
      await page.fill("#filter", "beach 2019 -draft");
      await page.press("#filter", "Enter");
      await settled(page);
      await page.click("#found-notes summary");
      await page.evaluate(() => document.activeElement.blur());
      await shot(page, `${w}-${scheme}-search-words.png`);
      // The same search again: shown from what was read, while it is read again.
      await page.evaluate(() => {
        const Real = WebSocket.prototype.send;
        window.__held = [];
        WebSocket.prototype.send = function (m) { window.__held.push(() => Real.call(this, m)); };
        window.__release = () => { WebSocket.prototype.send = Real; for (const f of window.__held) f(); };
      });
      await page.keyboard.press("r");
      await page.waitForFunction(() => document.getElementById("main").dataset.search === "rechecking");
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-search-rechecking.png`);
      await page.evaluate(() => window.__release());
      await settled(page);
      await page.evaluate((hash) => { location.hash = hash + "?subfolders=1"; }, HOLIDAY);
      await settled(page);
      await shot(page, `${w}-${scheme}-subfolders.png`);
      await closeGallery(g);
    });
  }
}
