// Screenshots of the main views for a person to look at, written to the build's page-artifacts/
// as chromium-….png or firefox-….png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { startGallery, launchBrowser, makeProfile, removeDir, openGallery, closeGallery, shown, artifactFile, motionEnded } from "./support/harness.mjs";

let profile, server, browser;

// A Desktop that looks like someone's: a few albums and loose pictures in both formats.
function showcaseTree() {
  const album = (hue, n) => {
    const t = {};
    for (let i = 1; i <= n; i++) {
      const wide = i % 3 !== 0;
      t[`IMG_${1000 + i}.${i % 2 ? "jpg" : "png"}`] = [i % 2 ? "jpeg" : "png", wide ? 480 : 320, wide ? 320 : 480, hue + i * 23];
    }
    return t;
  };
  return {
    "Summer in Lisbon/": { ...album(10, 14), "IMG_1099.jpg": ["jpeg", 1200, 300, 40], "Day trip to Sintra/": album(120, 5) },
    "Holiday 2023 Côte d'Azur/": album(60, 4),
    "Thumbs/": { ".thumb.jpg": ["jpeg", 120, 90, 280] },
    "Family/": album(200, 9),
    "Mountains 2024/": album(160, 7),
    "Scans/": {},
    "Garden.png": ["png", 1600, 1000, 95],
    "Harbour at dusk.jpg": ["jpeg", 640, 400, 230],
    "Old notes.png.txt": "a text file with a picture-like name",
    "Portrait.png": ["png", 400, 560, 300],
  };
}

before(async () => {
  profile = makeProfile(showcaseTree());
  server = await startGallery(profile);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  removeDir(profile);
});

async function settled(page) {
  // The tiles on screen; those further down may wait until scrolled near.
  await page.waitForFunction(() => [...document.querySelectorAll("#pics .tile, #folders .card.has-img")]
    .filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < window.innerHeight; })
    .every((t) => t.classList.contains("ok") || t.classList.contains("bad")));
  await page.evaluate(() => document.fonts.ready);
  await motionEnded(page); // fade-in of the tiles
}

async function shot(page, name) {
  const file = artifactFile(name);
  await page.screenshot({ path: file });
  assert.ok(fs.statSync(file).size > 5000, `${name} was written`);
}

// The main views at a wide, a middling and a phone width, light and dark.
const WIDTHS = [{ w: 1440, h: 900 }, { w: 900, h: 800 }, { w: 390, h: 844, phone: true }];
const MAIN = [
  { name: "desktop", hash: "", key: "" },
  { name: "album", hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon" },
  { name: "album-whole", hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon", whole: true },
  { name: "album-rows", hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon", shape: "rows" },
  { name: "deep", hash: "#/Summer%20in%20Lisbon/Day%20trip%20to%20Sintra", key: "Summer in Lisbon/Day trip to Sintra" },
  { name: "filtered", hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon", filter: "IMG_100" },
];
for (const { w, h, phone } of WIDTHS) {
  for (const scheme of ["light", "dark"]) {
    test(`screenshots at ${w} px, ${scheme}`, async () => {
      const options = { viewport: { width: w, height: h }, colorScheme: scheme, ...(phone ? { isMobile: true, hasTouch: true } : {}) };
      for (const v of MAIN) {
        const { context, page } = await openGallery(browser, v.hash, options);
        await shown(page, v.key);
        if (v.whole) {
          await page.click("#view-btn");
          await page.check("input[name=tile-shape][value=whole]");
          await motionEnded(page);
          await shot(page, `${w}-${scheme}-view-options.png`);
          await page.keyboard.press("Escape");
          await shot(page, `${w}-${scheme}-view-options-closed.png`); // focus back on View, with its ring
        }
        if (v.shape) {
          await page.click("#view-btn");
          await page.check(`input[name=tile-shape][value=${v.shape}]`);
          await page.keyboard.press("Escape");
          // Rows in view are drawn once their pictures' sizes are known.
          await page.waitForFunction(() => [...document.querySelectorAll("#pics .tile")]
            .filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; })
            .every((t) => !t.classList.contains("pending")));
        }
        if (v.filter) {
          await page.fill("#filter", v.filter);
          await page.waitForFunction(() => document.getElementById("counts").textContent.includes("match"));
        }
        await settled(page);
        await shot(page, `${w}-${scheme}-${v.name}.png`);
        await closeGallery({ context, page });
      }
      const { context, page } = await openGallery(browser, "#/Summer%20in%20Lisbon?view=IMG_1003.jpg", options);
      await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-viewer.png`);
      await page.click("#v-info-btn");
      await motionEnded(page);
      await shot(page, `${w}-${scheme}-viewer-info.png`);
      await closeGallery({ context, page });
    });
  }
}

const views = [
  { name: "desktop-light.png", scheme: "light", viewport: { width: 1280, height: 800 }, hash: "" , key: "" },
  { name: "desktop-dark.png", scheme: "dark", viewport: { width: 1280, height: 800 }, hash: "", key: "" },
  { name: "album-light.png", scheme: "light", viewport: { width: 1280, height: 800 }, hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon" },
  { name: "album-dark-wide.png", scheme: "dark", viewport: { width: 1920, height: 1080 }, hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon" },
  { name: "phone-light.png", scheme: "light", viewport: { width: 390, height: 844 }, hash: "#/Summer%20in%20Lisbon", key: "Summer in Lisbon" },
  { name: "phone-dark.png", scheme: "dark", viewport: { width: 390, height: 844 }, hash: "", key: "" },
];

for (const v of views) {
  test(`screenshot ${v.name}`, async () => {
    const { context, page } = await openGallery(browser, v.hash, { viewport: v.viewport, colorScheme: v.scheme });
    await shown(page, v.key);
    await settled(page);
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dark")), v.scheme === "dark");
    await shot(page, v.name);
    await closeGallery({ context, page });
  });
}

test("screenshots of the viewer, the help and the messages", async () => {
  const { context, page } = await openGallery(browser, "#/?view=Garden.png", { viewport: { width: 1280, height: 800 } });
  await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
  await motionEnded(page);
  await shot(page, "viewer.png");
  await page.keyboard.press("1");
  await motionEnded(page);
  await shot(page, "viewer-actual-size.png");
  await page.keyboard.press("?");
  await shot(page, "help.png");
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await page.evaluate(() => { location.hash = "#/Gone"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "refused");
  await shot(page, "cannot-show.png");
  await page.evaluate(() => { location.hash = "#/Scans"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "empty");
  await shot(page, "empty.png");
  await closeGallery({ context, page });
  await server.stop();
  server = null;
  const down = await openGallery(browser, "", { viewport: { width: 1280, height: 800 }, colorScheme: "dark" });
  await down.page.waitForFunction(() => document.getElementById("main").dataset.state === "down");
  await shot(down.page, "service-down.png");
  await closeGallery(down);
});

test("screenshot of the viewer at phone width", async () => {
  server ??= await startGallery(profile);
  const { context, page } = await openGallery(browser, "#/Summer%20in%20Lisbon?view=IMG_1003.jpg",
    { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, colorScheme: "dark" });
  await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
  await motionEnded(page);
  await shot(page, "viewer-phone.png");
  await closeGallery({ context, page });
});
