// The search across folders: the real page in Chromium crawls real folders through the real
// gallery, which runs as an unprivileged user so that a locked folder cannot be read.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, makeProfile, pageUrl, connectionsEnded, framesDrawn } from "./support/harness.mjs";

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
    "Trips/": {
      "2019 at the Beach.jpg": ["jpeg", 32, 32, 10],
      "beach 2019 draft.jpg": ["jpeg", 32, 32, 40],
      "beach.jpg": ["jpeg", 32, 32, 70],
      "Summer 2019/": { "beach day.png": pic, "IMG_1.png": pic },
      "Alps/": { "summit view.png": pic, "hut.png": pic },
      "Porto/": { "Old Town square.png": pic, "town old.png": pic },
      "Drafts/": { "beach 2019 b.png": pic },
    },
    "Empty/": {},
    "Long/": { "Holiday 2023 – Côte d'Azur, the whole coast/": { "Day 3/": { "IMG_1.png": pic } } },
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
  .map((e) => ({ name: e.querySelector(".hit-name").textContent, where: e.querySelector(".hit-where").title })));
const unreadable = (page) => page.$$eval("#found-notes .unreadable li a", (els) => els.map((a) => a.textContent));

const disabled = (page, selector) => page.$eval(selector, (e) => e.disabled);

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
    assert.equal(await page.textContent("#found-notes summary"), "1 folder could not be read.");
    assert.deepEqual(await unreadable(page), ["Holiday / Trip / Locked"]);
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
    assert.ok(most >= 1 && most <= 8, `${c.root}: ${most} connections at once`);
    if (c.root === "Wide") assert.equal(most, 8, "a wide folder is searched eight folders at a time");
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
    await connectionsEnded();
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

test("the viewer over the results is the search's: the tab's title while it is open and once it closes, each picture's own folder", async () => {
  const g = await openGallery(session.browser, "#/Holiday");
  const { page } = g;
  await shown(page, "Holiday");
  await page.fill("#filter", "beach");
  await page.press("#filter", "Enter");
  await searchEnded(page);
  assert.equal(await page.title(), "“beach” – Gallery");
  await page.click("#found-pics .hit:has-text('beach.png') .tile");
  await page.waitForFunction(() => document.getElementById("viewer").open);
  assert.equal(await page.title(), "beach.png – “beach” – Gallery");
  assert.equal(await page.textContent("#v-i-folder"), "Desktop › Holiday › Day1 › Deep › Deeper");
  // Starred in the viewer, it is kept under its own folder, where the favourites look for it.
  await page.keyboard.press("f");
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem("gallery.favourites")).favourites.map((f) => f.folder));
  assert.deepEqual(kept, [["Holiday", "Day1", "Deep", "Deeper"]]);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  assert.equal(await page.title(), "“beach” – Gallery");
  await page.evaluate(() => localStorage.removeItem("gallery.favourites"));
  await closeGallery(g);
});

test("searches of several words: each word in any order, a phrase, -words, a folder on the way; the page says what it understood", async () => {
  const cases = [
    { find: "beach 2019", pics: ["2019 at the Beach.jpg", "beach 2019 draft.jpg", "beach 2019 b.png", "beach day.png"],
      folders: [], says: "Names with “beach” and “2019”" },
    { find: "beach 2019 -draft", pics: ["2019 at the Beach.jpg", "beach day.png"], folders: [], says: "Names with “beach” and “2019”, without “draft”" },
    { find: '"old town"', pics: ["Old Town square.png"], folders: [], says: "Names with “old town”" },
    { find: "alps SUMMIT", pics: ["summit view.png"], folders: [], says: "Names with “alps” and “SUMMIT”" },
    { find: "2019 summer", pics: [], folders: ["Summer 2019"], says: "Names with “2019” and “summer”" },
    // -words alone: every name without them, said so
    { find: "-beach -town -hut -summit", pics: ["IMG_1.png"], folders: ["Alps", "Drafts", "Porto", "Summer 2019"],
      says: "Names without “beach”, “town”, “hut” or “summit”" },
    { find: '-"old town"', says: "Names without “old town”" },
    { find: '""', pics: [], folders: [], says: "No word to search for" },
  ];
  const g = await openGallery(session.browser, "#/Trips");
  const { page } = g;
  await shown(page, "Trips");
  for (const c of cases) {
    await page.fill("#filter", c.find);
    await page.press("#filter", "Enter");
    await searchEnded(page);
    if (c.pics) assert.deepEqual((await results(page)).map((r) => r.name), c.pics, c.find);
    if (c.folders) assert.deepEqual(await page.$$eval("#found-folders .card", (els) => els.map((e) => e.querySelector(".name span").textContent)), c.folders, c.find);
    assert.equal(await page.textContent("#counts"), `${c.says} · in Trips and every folder beneath`, c.find);
    assert.equal(await page.textContent("#title"), "Search: " + c.find);
  }
  await closeGallery(g);
});

// How one leaves a finished search, and where to.
test("a finished search can be left by its Close button, its folder's crumb, Esc, Backspace, an emptied box and g; r searches again", async () => {
  const ways = [
    { how: "the Close button", to: "Holiday", act: (page) => page.click("#found-close") },
    { how: "the crumb of the folder searched", to: "Holiday", act: (page) => page.click('#crumbs a[href="#/Holiday"]') },
    { how: "Esc", to: "Holiday", act: (page) => page.keyboard.press("Escape") },
    { how: "Backspace", to: "Holiday", act: (page) => page.keyboard.press("Backspace") },
    { how: "an emptied box", to: "Holiday", act: (page) => page.fill("#filter", "") },
    { how: "g", to: "", act: (page) => page.keyboard.press("g") },
  ];
  const g = await openGallery(session.browser, "#/Holiday");
  const { page } = g;
  await shown(page, "Holiday");
  for (const w of ways) {
    await page.fill("#filter", "beach");
    await page.press("#filter", "Enter");
    await searchEnded(page);
    if (w.how !== "an emptied box") await page.evaluate(() => document.activeElement.blur());
    await w.act(page);
    await shown(page, w.to);
    assert.equal(await page.isHidden("#found"), true, w.how);
    assert.equal(await page.inputValue("#filter"), "", w.how);
    if (w.to === "") { await page.evaluate(() => { location.hash = "#/Holiday"; }); await shown(page, "Holiday"); }
  }
  await page.fill("#filter", "beach");
  await page.press("#filter", "Enter");
  await searchEnded(page);
  await page.evaluate(() => document.activeElement.blur());
  const mark = session.server.stdout.length;
  await page.keyboard.press("r");
  await page.waitForFunction(() => document.getElementById("main").dataset.search === "done" &&
    /^Done · .* · up to date$/.test(document.getElementById("found-status").textContent));
  assert.ok(requestsSince(mark).includes("Holiday"), "r read the folders again");
  await closeGallery(g);
});

test("Close and Esc leave a search with focus on the folder's first card", async () => {
  const ways = [
    { how: "Esc on a result", act: async (page) => { await page.keyboard.press("ArrowDown"); await page.keyboard.press("Escape"); } },
    { how: "Esc with nothing focused", act: (page) => page.keyboard.press("Escape") },
    { how: "the Close button", act: (page) => page.click("#found-close") },
    { how: "the Close button from the keyboard", act: async (page) => { await page.focus("#found-close"); await page.keyboard.press("Enter"); } },
  ];
  const g = await openGallery(session.browser, "#/Holiday");
  const { page } = g;
  await shown(page, "Holiday");
  const first = await page.$eval("#folders .card[data-index='0']", (a) => a.title);
  for (const w of ways) {
    await page.fill("#filter", "beach");
    await page.press("#filter", "Enter");
    await searchEnded(page);
    await page.evaluate(() => document.activeElement.blur());
    await w.act(page);
    await shown(page, "Holiday");
    assert.deepEqual(await page.evaluate(() => ({ in: !!document.activeElement.closest("#folders"), title: document.activeElement.title })),
      { in: true, title: first }, w.how);
  }
  await closeGallery(g);
});

test("in the favourites the search is off, and the box says nothing cut short, at every width", async () => {
  for (const width of [1440, 900, 390]) {
    const g = await openGallery(session.browser, "#/Holiday", { viewport: { width, height: 800 } });
    const { page } = g;
    await shown(page, "Holiday");
    await page.fill("#filter", "beach");
    await page.press("#filter", "Enter");
    await searchEnded(page);
    await page.evaluate(() => { location.hash = "#/?favourites"; });
    await page.waitForFunction(() => document.getElementById("main").dataset.favourites);
    assert.equal(await disabled(page, "#search-btn"), true, `${width}: Search all`);
    assert.equal(await disabled(page, "#filter"), true, `${width}: the box`);
    const box = await page.$eval("#filter", (f) => {
      const cs = getComputedStyle(f), ctx = document.createElement("canvas").getContext("2d");
      ctx.font = cs.font;
      return { text: f.placeholder, needs: ctx.measureText(f.placeholder).width,
        room: f.getBoundingClientRect().width - ["borderLeftWidth", "paddingLeft", "paddingRight", "borderRightWidth"].reduce((n, k) => n + parseFloat(cs[k]), 0) };
    });
    assert.doesNotMatch(box.text, /search/i, `${width}: the search's words in a box that filters`);
    assert.ok(box.needs <= box.room, `${width}: "${box.text}" needs ${box.needs} px, the box has ${box.room}`);
    await closeGallery(g);
  }
});

test("a search address opened or reloaded leaves the box and sort working, and / reaches the box", async () => {
  const g = await openGallery(session.browser, "#/Holiday?find=beach");
  const { page } = g;
  await searchEnded(page);
  for (const round of ["opened", "reloaded"]) {
    assert.equal(await disabled(page, "#filter"), false, round);
    assert.equal(await disabled(page, "#sort"), false, round);
    assert.equal(await disabled(page, "#search-btn"), false, round);
    await page.keyboard.press("/");
    assert.equal(await page.evaluate(() => document.activeElement.id), "filter", round);
    await page.evaluate(() => document.activeElement.blur());
    await page.reload();
    await searchEnded(page);
  }
  await closeGallery(g);
});

test("Enter within a frame of the last key searches, with nothing of the folder's left above the results", async () => {
  const g = await openGallery(session.browser, "#/Holiday");
  const { page } = g;
  await shown(page, "Holiday");
  // A paste and Enter at once: the filter's frame has not come yet.
  await page.evaluate(() => {
    const box = document.getElementById("filter");
    box.focus();
    box.value = "zzz";
    box.dispatchEvent(new Event("input", { bubbles: true }));
    box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
  });
  await searchEnded(page);
  await framesDrawn(page);
  assert.equal(await page.isHidden("#state"), true, "no message of the folder's");
  assert.match(await page.textContent("#counts"), /^Names with “zzz”/);
  await closeGallery(g);
});

test("Back after a search shows the folder unfiltered, and so does a reload", async () => {
  const g = await openGallery(session.browser, "#/Holiday");
  const { page } = g;
  await shown(page, "Holiday");
  await page.fill("#filter", "beach");
  await framesDrawn(page);
  await page.press("#filter", "Enter");
  await searchEnded(page);
  await page.goBack();
  await shown(page, "Holiday");
  assert.equal(await page.inputValue("#filter"), "");
  assert.equal(await page.isHidden("#state"), true);
  assert.equal(await page.textContent("#counts"), "3 folders · 2 pictures");
  await page.reload();
  await shown(page, "Holiday");
  assert.equal(await page.inputValue("#filter"), "", "nor after a reload");
  await closeGallery(g);
});

test("a hit shows its folder's last name whatever its length, its folder link is reached by Tab, and results sort", async () => {
  const g = await openGallery(session.browser, "#/Long?find=img");
  const { page } = g;
  await searchEnded(page);
  const where = await page.$eval("#found-pics .hit .hit-where", (a) => {
    const head = a.querySelector(".where-head"), tail = a.querySelector(".where-tail");
    return { title: a.title, tailCut: !tail || tail.scrollWidth > tail.clientWidth + 1,
      headCut: !!head && head.scrollWidth > head.clientWidth, tail: tail && tail.textContent };
  });
  assert.deepEqual(where, { title: "Long / Holiday 2023 – Côte d'Azur, the whole coast / Day 3", tailCut: false, headCut: true, tail: "\u00a0/\u00a0Day 3" });
  // By keyboard: the hit, then Tab to its folder, Enter opens that folder.
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.evaluate(() => document.activeElement.className), "hit");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.className), "hit-where");
  await page.keyboard.press("Enter");
  await shown(page, "Long/Holiday 2023 – Côte d'Azur, the whole coast/Day 3");

  await page.evaluate(() => { location.hash = "#/Holiday?find=a"; });
  await searchEnded(page);
  assert.equal(await disabled(page, "#sort"), false);
  const order = {
    folder: ["Ärger.png", "sunny beach.jpg", "beach.png"],
    asc: ["Ärger.png", "beach.png", "sunny beach.jpg"],
    desc: ["sunny beach.jpg", "beach.png", "Ärger.png"],
  };
  for (const mode of ["asc", "desc", "folder"]) {
    await page.selectOption("#sort", mode);
    assert.deepEqual((await results(page)).map((r) => r.name), order[mode], mode);
  }
  await closeGallery(g);
});

test("the filter and the search tell themselves apart, and the search is off where it would do nothing", async () => {
  const g = await openGallery(session.browser, "#/Holiday", { viewport: { width: 1440, height: 900 } });
  const { page } = g;
  await shown(page, "Holiday");
  const icons = await page.evaluate(() => [document.querySelector(".filter use").getAttribute("href"), document.querySelector("#search-btn use").getAttribute("href")]);
  assert.notEqual(icons[0], icons[1], "two icons");
  assert.equal(await page.isVisible("#search-btn .search-label"), true);
  assert.equal(await page.textContent("#search-btn .search-label"), "Search all");
  assert.equal(await page.getAttribute("#filter", "placeholder"), "Filter this folder");
  assert.equal(await page.isHidden("#filter-hint"), true);
  await page.click("#filter");
  await page.keyboard.type("beach");
  assert.equal(await page.isVisible("#filter-hint"), true);
  assert.equal(await page.textContent("#filter-hint"), "Enter searches all folders beneath");
  await page.evaluate(() => document.activeElement.blur());
  assert.equal(await page.isHidden("#filter-hint"), true);
  // Where there is nothing beneath, the search is off, and Enter in the box only filters.
  for (const [hash, key] of [["#/Empty", null], ["#/Holiday/Trip/Locked", null], ["#/Holiday/Day1/Deep/Deeper", "Holiday/Day1/Deep/Deeper"]]) {
    await page.evaluate((h) => { location.hash = h; }, hash);
    if (key) await shown(page, key);
    else await page.waitForFunction(() => ["empty", "refused"].includes(document.getElementById("main").dataset.state));
    assert.equal(await disabled(page, "#search-btn"), true, hash);
    assert.equal(await disabled(page, "#subfolders-btn"), true, hash);
  }
  await page.fill("#filter", "hut");
  await page.press("#filter", "Enter");
  await framesDrawn(page);
  assert.equal(await page.evaluate(() => location.hash), "#/Holiday/Day1/Deep/Deeper");
  assert.deepEqual(await page.$$eval("#pics .tile", (els) => els.map((e) => e.title)), ["hut.png"]);
  assert.equal(await page.isHidden("#filter-hint"), true, "no hint of a search that is not there");
  await closeGallery(g);
});
