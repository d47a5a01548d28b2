// Screenshots of the albums and the timeline for a person to look at, in the build's
// page-artifacts/ as chromium-….png or firefox-….png: a Desktop of years (each card with its
// cover and count, a locked one among them), a year's months, a phone's folder and every
// picture beneath the Desktop in the order of their dates with the date scrubber, and "Include
// subfolders" by folder, at 1440, 900 and 390 px wide in light and dark.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, artifactFile, motionEnded } from "./support/harness.mjs";
import { yearsTree, PHONE_NAMES } from "./support/fixtures.mjs";

const session = galleryForFile(() => {
  const photo = (hue) => ["jpeg", 480, 320, hue];
  const phone = Object.fromEntries(Object.keys(PHONE_NAMES).map((n, i) => [n, [n.endsWith(".png") ? "png" : "jpeg", i % 3 ? 320 : 480, i % 3 ? 480 : 320, 20 + i * 41]]));
  const profile = makeProfile({
    ...yearsTree({ from: 2019, years: 5, months: [1, 4, 7, 10], events: 2, pictures: 3, picture: photo }),
    "Archive/": { "Old/": { "Scans/": { "1998 Wedding/": { "scan 01.jpg": photo(35), "scan 02.jpg": photo(75) } } } },
    "Phone/": phone,
    "Locked/": { "secret.jpg": photo(300) },
    "Empty/": {},
  });
  fs.chmodSync(path.join(profile, "Desktop", "Locked"), 0o000);
  for (let d = path.join(profile, "Desktop"); d !== path.dirname(d); d = path.dirname(d)) {
    if (d.startsWith(path.dirname(profile) + path.sep) || d === profile) fs.chmodSync(d, 0o755);
  }
  return profile;
}, { unprivileged: true });

const WIDTHS = [{ w: 1440, h: 900 }, { w: 900, h: 800 }, { w: 390, h: 844, phone: true }];

// Every card on screen with its count, and its picture where it has one; every tile in view
// loaded or failed; the fonts and the fade-in done.
async function settled(page) {
  await page.waitForFunction(() => {
    const inView = (t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; };
    const cards = [...document.querySelectorAll("#folders .card")].filter(inView);
    const tiles = [...document.querySelectorAll("#pics .tile, #found-pics .tile, #folders .card.has-img")].filter(inView);
    return cards.every((c) => c.querySelector(".count").textContent) &&
      tiles.every((t) => t.classList.contains("ok") || t.classList.contains("bad"));
  });
  await page.evaluate(() => document.fonts.ready);
  await motionEnded(page);
}

async function shot(page, name) {
  const file = artifactFile(name);
  await page.screenshot({ path: file });
  assert.ok(fs.statSync(file).size > 5000, `${name} was written`);
}

const VIEWS = [
  { name: "years", hash: "#/", key: "" },
  { name: "year", hash: "#/2023", key: "2023" },
  { name: "timeline-folder", hash: "#/Phone", key: "Phone", sort: "date-desc" },
  { name: "timeline", hash: "#/?subfolders=1", crawl: true, sort: "date-desc", scroll: 0.35 },
  { name: "by-folder", hash: "#/2023?subfolders=1", crawl: true },
];
for (const { w, h, phone } of WIDTHS) {
  for (const scheme of ["light", "dark"]) {
    test(`albums and timeline screenshots at ${w} px, ${scheme}`, async () => {
      const options = { viewport: { width: w, height: h }, colorScheme: scheme, ...(phone ? { isMobile: true, hasTouch: true } : {}) };
      for (const v of VIEWS) {
        const { context, page } = await openGallery(session.browser, v.hash, options);
        if (v.crawl) await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
        else await shown(page, v.key);
        if (v.sort) {
          await page.selectOption("#sort", v.sort);
          await page.waitForSelector(`${v.crawl ? "#found-pics" : "#pics"} .group-head`);
        }
        if (v.scroll) {
          await page.evaluate((f) => window.scrollTo(0, (document.documentElement.scrollHeight - innerHeight) * f), v.scroll);
          await page.waitForFunction(() => document.querySelector(".scrubber").classList.contains("moving"));
        }
        await settled(page);
        await shot(page, `${w}-${scheme}-${v.name}.png`);
        await closeGallery({ context, page });
      }
    });
  }
}
