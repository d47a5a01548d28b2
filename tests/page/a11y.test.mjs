// axe-core in the page's main states, light and dark, at desktop and phone width. Any
// violation fails the test and is listed with the elements it concerns.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, pageUrl, motionEnded } from "./support/harness.mjs";

const require = createRequire(import.meta.url);
const axePath = require.resolve("axe-core/axe.min.js");

// A phone's pictures over three months, enough to scroll: a timeline with its scrubber.
const phone = {};
for (let i = 0; i < 40; i++) phone[`IMG_2023${String(6 + (i % 3)).padStart(2, "0")}${String(1 + (i % 28)).padStart(2, "0")}_120000.jpg`] = ["jpeg", 40, 30, i * 9];
const session = galleryForFile(() => {
  const profile = makeProfile({
    "Holiday/": {
      "Day 1/": { "IMG_1.jpg": ["jpeg", 160, 120, 200], "A folder with a long name/": { "and one below it with a long name too/": { "and a third, to fold the path at any width/": {} } } },
      "Empty/": {},
      "IMG_1.jpg": ["jpeg", 160, 120, 20],
      "IMG_2.png": ["png", 120, 160, 120],
      "beach with a rather long name that will not fit on one line.png": ["png", 240, 160, 190],
      "broken.png": "not a picture",
    },
    "Scans/": {},
    "Names/": { "תמונות 2019/": {}, "صورة 2.png": ["png", 120, 90, 300] },
    "Phone/": phone,
    // A folder that cannot be read: its card says so.
    "Locked/": { "secret.png": ["png", 40, 40, 10] },
    "top.png": ["png", 120, 90, 45],
  });
  const desktop = path.join(profile, "Desktop");
  // A folder whose name is a byte that is not UTF-8.
  fs.mkdirSync(Buffer.concat([Buffer.from(path.join(desktop, "Names") + "/caf"), Buffer.from([0xe9])]));
  fs.chmodSync(path.join(desktop, "Locked"), 0o000);
  for (let d = desktop; d !== path.dirname(d); d = path.dirname(d)) {
    if (d.startsWith(path.dirname(profile) + path.sep) || d === profile) fs.chmodSync(d, 0o755);
  }
  return profile;
}, { unprivileged: true });
const coversShown = (page) => page.waitForFunction(() => [...document.querySelectorAll("#folders .card")].every((c) => c.querySelector(".count").textContent));
const byDate = (where) => async (page) => {
  await page.evaluate((k) => { localStorage.setItem(k, "date-desc"); location.reload(); }, where === "folder" ? "gallery.sort" : "gallery.found-order");
  await page.waitForSelector(".scrubber", { state: "visible" });
};

const folderState = (want) => (page) => page.waitForFunction((w) => {
  const m = document.getElementById("main");
  return m.dataset.state === w && m.getAttribute("aria-busy") !== "true";
}, want);
const viewerLoaded = (page) => page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));

// The states a person meets. Each opens the page at `hash`, then `ready` waits until the state
// is on screen and does what it takes to get there. States that need the service stopped come
// last. A new state of the page (the results of a search, say) is one more row here.
const STATES = [
  { name: "Desktop, each card with its count, one that can't be read", hash: "", ready: async (page) => {
    await folderState("ready")(page);
    await coversShown(page);
  } },
  { name: "a timeline by the dates in the names, with its scrubber", hash: "#/Phone", ready: async (page) => {
    await folderState("ready")(page);
    await byDate("folder")(page);
    await folderState("ready")(page);
    await page.focus(".scrubber");
  } },
  { name: "folder", hash: "#/Holiday", ready: folderState("ready") },
  { name: "folder, view options open", hash: "#/Holiday", ready: async (page) => {
    await folderState("ready")(page);
    await page.click("#view-btn");
    await page.waitForSelector("#view-menu:popover-open");
  } },
  { name: "folder, whole tiles with names", hash: "#/Holiday", ready: async (page) => {
    await folderState("ready")(page);
    await page.evaluate(() => { localStorage.setItem("gallery.tiles", "whole"); localStorage.setItem("gallery.names", "1"); });
    await page.reload();
    await folderState("ready")(page);
  } },
  { name: "viewer", hash: "#/Holiday?view=IMG_1.jpg", ready: viewerLoaded },
  { name: "viewer with its info", hash: "#/Holiday?view=IMG_2.png", ready: async (page) => {
    await viewerLoaded(page);
    await page.click("#v-info-btn");
    await page.waitForSelector("#v-panel:not([hidden])");
  } },
  { name: "viewer, picture that can't be shown", hash: "#/Holiday?view=broken.png",
    ready: (page) => page.waitForSelector("#v-msg:not([hidden])") },
  { name: "help", hash: "#/Holiday", ready: async (page) => {
    await folderState("ready")(page);
    await page.evaluate(() => document.getElementById("help").showModal());
  } },
  { name: "empty folder", hash: "#/Scans", ready: folderState("empty") },
  { name: "nothing matches the filter", hash: "#/Holiday", ready: async (page) => {
    await folderState("ready")(page);
    await page.fill("#filter", "zzz");
    await folderState("nomatch")(page);
  } },
  { name: "folder that can't be shown", hash: "#/Gone", ready: folderState("refused") },
  { name: "search results", hash: "#/?find=IMG", ready: (page) =>
    page.waitForFunction(() => document.getElementById("main").dataset.search === "done") },
  { name: "search results with folders", hash: "#/?find=a", ready: (page) =>
    page.waitForFunction(() => document.getElementById("main").dataset.search === "done" &&
      document.querySelectorAll("#found-folders .card").length > 0 && document.querySelectorAll("#found-pics .hit").length > 0) },
  { name: "names in other scripts, and a folder whose name can't be asked for", hash: "#/Names", ready: async (page) => {
    await folderState("ready")(page);
    await page.waitForSelector("#folders .card.unaskable");
  } },
  { name: "every picture beneath a folder, a heading for each folder", hash: "#/?subfolders=1", ready: (page) =>
    page.waitForFunction(() => document.getElementById("main").dataset.search === "done") },
  { name: "every picture beneath a folder by date, with the scrubber", hash: "#/?subfolders=1", ready: async (page) => {
    await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
    await byDate("found")(page);
    await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
  } },
  { name: "favourites, one gone", hash: "#/Holiday", ready: async (page) => {
    await folderState("ready")(page);
    for (const name of ["IMG_1.jpg", "IMG_2.png"]) { await page.focus(`#pics .tile[title="${name}"]`); await page.keyboard.press("f"); }
    await page.evaluate(() => {
      const doc = JSON.parse(localStorage.getItem("gallery.favourites"));
      const f = doc.favourites[0];
      doc.favourites.push({ ...f, path: f.path.replace(/IMG_1\.jpg$/, "gone.jpg"), name: "gone.jpg" });
      localStorage.setItem("gallery.favourites", JSON.stringify(doc));
      location.hash = "#/?favourites";
    });
    await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
  } },
  { name: "no favourites", hash: "#/?favourites", ready: (page) =>
    page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked") },
  { name: "favourites, the import's question", hash: "#/Holiday", ready: (page) => importFavourites(page, false) },
  { name: "favourites replaced, with an Undo", hash: "#/Holiday", ready: (page) => importFavourites(page, true) },
  { name: "a long path folded, its menu open", hash: "#/Holiday/Day%201/A%20folder%20with%20a%20long%20name/and%20one%20below%20it%20with%20a%20long%20name%20too/and%20a%20third%2C%20to%20fold%20the%20path%20at%20any%20width",
    ready: async (page) => {
      await folderState("empty")(page);
      await page.click("nav.crumbs button");
      await page.waitForSelector("#crumb-menu:popover-open");
    } },
  { name: "select mode, two pictures picked", hash: "#/Holiday?select=IMG_1.jpg,IMG_2.png", ready: async (page) => {
    await folderState("ready")(page);
    await page.waitForSelector("#sel-bar:not([hidden])");
    await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 2);
  } },
  { name: "select mode in rows", hash: "#/Holiday?select=IMG_1.jpg", ready: async (page) => {
    await page.evaluate(() => localStorage.setItem("gallery.tiles", "rows"));
    await page.reload();
    await folderState("ready")(page);
    await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 1);
  } },
  { name: "search results in select mode", hash: "#/?find=IMG&select=Holiday%2FIMG_1.jpg", ready: async (page) => {
    await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
    await page.waitForFunction(() => document.querySelectorAll('#found-pics [aria-selected="true"]').length === 1);
  } },
  { name: "compare, one picture that can't be shown", hash: "#/Holiday?compare=IMG_1.jpg,IMG_2.png,broken.png", ready: (page) =>
    page.waitForFunction(() => document.querySelectorAll("#c-panes img.ok").length === 2 &&
      document.querySelector('#c-panes [data-status="bad"]')) },
  { name: "not running", hash: "#/Holiday", serviceDown: true, ready: folderState("down") },
];

// One favourite kept, and a file of another chosen: the question whether to add or replace,
// answered with Replace where `replace`.
async function importFavourites(page, replace) {
  await folderState("ready")(page);
  await page.focus('#pics .tile[title="IMG_1.jpg"]');
  await page.keyboard.press("f");
  await page.evaluate(() => {
    const f = JSON.parse(localStorage.getItem("gallery.favourites")).favourites[0];
    const other = { ...f, path: f.path.replace(/IMG_1\.jpg$/, "IMG_2.png"), name: "IMG_2.png" };
    location.hash = "#/?favourites";
    const input = document.getElementById("favs-file"), dt = new DataTransfer();
    dt.items.add(new File([JSON.stringify({ format: "gallery-favourites", version: 1, favourites: [other] })], "other.json", { type: "application/json" }));
    input.files = dt.files;
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await page.waitForFunction(() => document.getElementById("favs-dlg").open);
  if (!replace) return;
  await page.click("#favs-replace");
  await page.waitForFunction(() => !document.getElementById("favs-undo").hidden && document.getElementById("main").dataset.favourites === "checked");
}

const MODES = [
  { name: "light, desktop", colorScheme: "light", viewport: { width: 1280, height: 800 } },
  { name: "dark, desktop", colorScheme: "dark", viewport: { width: 1280, height: 800 } },
  { name: "light, phone", colorScheme: "light", viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true },
  { name: "dark, phone", colorScheme: "dark", viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true },
];

// An aria-label on an element whose role takes no name is read by some screen readers and not
// by others.
const REVIEWED_AS_FAULTS = ["aria-prohibited-attr"];

async function violations(page) {
  await page.addScriptTag({ path: axePath });
  // Let fades and transitions finish so that colours are read as they end up.
  await motionEnded(page);
  const result = await page.evaluate(() => window.axe.run(document));
  // axe leaves these for a person to review; each is a fault on this page all the same.
  const reviewed = result.incomplete.filter((v) => REVIEWED_AS_FAULTS.includes(v.id));
  return result.violations.concat(reviewed).map((v) => `${v.id} (${v.impact}): ${v.help}\n` +
    v.nodes.slice(0, 6).map((n) => `    ${n.target.join(" ")}: ${(n.failureSummary || "").split("\n").slice(1, 3).join(" ")}`).join("\n") +
    (v.nodes.length > 6 ? `\n    … and ${v.nodes.length - 6} more` : ""));
}

test("focus rings show for keyboard focus only", async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(pageUrl("#/Holiday"));
  await folderState("ready")(page);
  const ring = (sel) => page.$eval(sel, (e) => e === document.activeElement && getComputedStyle(e).outlineStyle !== "none");
  // Opened from the keyboard, the viewer focuses its stage without drawing a frame round the photo.
  await page.focus('#pics .tile[title="IMG_1.jpg"]');
  await page.keyboard.press("Enter");
  await viewerLoaded(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "stage");
  assert.equal(await ring("#stage"), false);
  // Tab puts a visible ring on the control it reaches.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle !== "none"), true);
  await page.keyboard.press("Escape");
  // Entering an empty folder from the keyboard, its heading takes focus, with no frame.
  await page.focus('#folders .card[title="Empty"]');
  await page.keyboard.press("Enter");
  await folderState("empty")(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "title");
  assert.equal(await ring("#title"), false);
  await context.close();
});

test("axe finds no violation in any main state, light and dark, desktop and phone", async () => {
  const found = [];
  for (const state of STATES) {
    if (state.serviceDown && session.server) { await session.server.stop(); session.server = null; }
    for (const mode of MODES) {
      const { name, ...options } = mode;
      const context = await session.browser.newContext(options);
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      await page.goto(pageUrl(state.hash));
      try {
        await state.ready(page);
      } catch (e) {
        throw new Error(`${state.name} (${name}) never came: ${e.message}`);
      }
      for (const v of await violations(page)) found.push(`${state.name} (${name}): ${v}`);
      await context.close();
      assert.deepEqual(errors, [], `${state.name} (${name}): the page threw`);
    }
  }
  assert.equal(found.length, 0, "axe violations:\n" + found.join("\n"));
});
