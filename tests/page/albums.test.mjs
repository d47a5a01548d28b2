// Folders that look like albums: every folder card shows a cover and what the folder holds. A
// folder with no picture of its own takes its first subfolder's preview, down to three levels
// (a year's card a picture of its first month's first event); a folder that cannot be read says
// so. The listings go over the crawl's addresses, the cards in view first, are held with the
// search's, and stop when the folder is left. "Include subfolders" has a heading per folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, makeProfile, pageUrl, connectionsEnded, framesDrawn } from "./support/harness.mjs";
import { yearsTree } from "./support/fixtures.mjs";

const pic = (hue) => ["jpeg", 64, 48, hue];
const MANY = 60;
const session = galleryForFile(() => {
  const many = {};
  for (let i = 1; i <= MANY; i++) many[`F${String(i).padStart(2, "0")}/`] = { "Sub/": { "in.jpg": pic(i * 6) } };
  const profile = makeProfile({
    ...yearsTree({ years: 2 }),
    "Archive/": { "Old/": { "Scans/": { "Deeper/": { "scan 1.png": ["png", 60, 40, 100] } } } },
    "Too deep/": { "a/": { "b/": { "c/": { "d/": { "x.png": ["png", 60, 40, 200] } } } } },
    "Mixed/": { "a.png": ["png", 40, 40, 10], "b.png": ["png", 40, 40, 50], "c.jpg": pic(90), "One/": { "x.png": ["png", 40, 40, 130] }, "Two/": {} },
    "Empty/": {},
    "Locked/": { "secret.png": ["png", 40, 40, 170] },
    "Hidden inside/": { ".thumb.jpg": pic(210), "Sub/": { "real.jpg": pic(250) } },
    ".dot folder/": { "x.jpg": pic(290) },
    "Many/": many,
  });
  const desktop = path.join(profile, "Desktop");
  fs.chmodSync(path.join(desktop, "Locked"), 0o000);
  // The gallery runs as another user: it may go through every folder above the Desktop.
  for (let d = desktop; d !== path.dirname(d); d = path.dirname(d)) {
    if (d.startsWith(path.dirname(profile) + path.sep) || d === profile) fs.chmodSync(d, 0o755);
  }
  return profile;
}, { unprivileged: true });

const desktopPath = () => path.join(session.profile, "Desktop");
// The Desktop's own listing, its nine cards' and seven below them (the first test names them).
const DESKTOP_REQUESTS = 17;
async function waitFor(cond, what = "the gallery's echo") {
  const end = Date.now() + 30000;
  while (!cond()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
const requestsSince = (mark) => session.server.stdout.slice(mark).split("\n").filter(Boolean).map((l) => l.replace(/^gallery:/, ""));

// Each card on screen: its folder, its count line, and the path of the picture it shows (null
// for the folder drawn where there is none) once loaded.
const cards = (page, grid = "#folders") => page.$$eval(`${grid} .card`, (els) => els
  .sort((a, b) => a.dataset.index - b.dataset.index)
  .map((c) => {
    const img = c.querySelector(".thumb img");
    const src = c.classList.contains("has-img") && c.classList.contains("ok") ? decodeURIComponent(new URL(img.src).pathname) : null;
    // The count after what only a screen reader hears, a comma after the name.
    return { name: c.title, count: c.querySelector(".count").textContent.replace(/^, /, ""), src, unreadable: c.classList.contains("unreadable"), href: c.getAttribute("href") };
  }));
// Waits until every card on screen has its count and, where it is to have one, its picture.
const settled = (page, covers) => page.waitForFunction((want) => {
  const all = [...document.querySelectorAll("#folders .card")];
  return all.length > 0 && all.every((c) => c.querySelector(".count").textContent &&
    (!want.includes(c.title) || c.classList.contains("ok")));
}, covers);

// Requests wait while held: the page's messages over the crawl's addresses go out only once
// released (the folder's own, over localhost, go at once). Each is noted with the order in which
// the page asked, that of its socket's making: sockets to different addresses open in any order.
const HOLD_LANES = () => {
  const send = WebSocket.prototype.send, held = [], Real = window.WebSocket;
  const made = [];
  window.WebSocket = function (...args) {
    const ws = new Real(...args);
    if (!ws.url.includes("localhost")) made.push(ws);
    return ws;
  };
  window.WebSocket.prototype = Real.prototype;
  Object.assign(window.WebSocket, { CONNECTING: 0, OPEN: 1, CLOSING: 2, CLOSED: 3 });
  // The paths of the first n requests the page asked for over the crawl's addresses, once each
  // has gone out; else null.
  window.__firstAsked = (n) => (made.length >= n && made.slice(0, n).every((ws) => ws.__path !== undefined)
    ? made.slice(0, n).map((ws) => ws.__path) : null);
  window.__sent = [];
  window.__hold = (on) => { window.__holding = on; if (!on) held.splice(0).forEach((f) => f()); };
  WebSocket.prototype.send = function (m) {
    this.__path = String(m).replace(/^gallery:/, "");
    window.__sent.push({ url: this.url, path: this.__path });
    if (window.__holding && !this.url.includes("localhost")) held.push(() => send.call(this, m));
    else send.call(this, m);
  };
};

test("every card shows what its folder holds and a cover: a year's from its first month's first event, three levels down at most", async () => {
  const mark = session.server.stdout.length;
  const g = await openGallery(session.browser, "#/", { viewport: { width: 1440, height: 1000 } });
  const { page } = g;
  await shown(page, "");
  const covered = ["2019", "2020", "Archive", "Hidden inside", "Mixed"];
  await settled(page, covered);
  const d = desktopPath();
  const within = (...parts) => path.join(d, ...parts) + path.sep;
  const want = {
    "2019": { count: "2 folders", cover: within("2019", "2019-07", "2019-07-03 Party") },
    "2020": { count: "2 folders", cover: within("2020", "2020-07", "2020-07-03 Hike") },
    "Archive": { count: "1 folder", cover: path.join(d, "Archive", "Old", "Scans", "Deeper", "scan 1.png") },
    "Empty": { count: "empty", cover: null },
    // The hidden picture is no cover while hidden files are hidden: the one below is.
    "Hidden inside": { count: "1 folder", cover: path.join(d, "Hidden inside", "Sub", "real.jpg") },
    "Locked": { count: "can't be read", cover: null, unreadable: true },
    "Many": { count: `${MANY} folders`, cover: within("Many", "F01", "Sub") },
    // A folder with pictures of its own shows its own.
    "Mixed": { count: "3 pictures · 2 folders", cover: within("Mixed") },
    // Its picture is four levels down: past the three listings a card reads.
    "Too deep": { count: "1 folder", cover: null },
  };
  const got = await cards(page);
  assert.deepEqual(got.map((c) => c.name), Object.keys(want));
  for (const c of got) {
    const w = want[c.name];
    assert.equal(c.count, w.count, c.name);
    assert.equal(c.unreadable, !!w.unreadable, c.name);
    if (w.cover === null) assert.equal(c.src, null, `${c.name} shows no picture`);
    else if (w.cover.endsWith(path.sep)) assert.ok(c.src && c.src.startsWith(w.cover), `${c.name}: ${c.src} is in ${w.cover}`);
    else assert.equal(c.src, w.cover, c.name);
  }
  // What the link says to a screen reader goes on from the name.
  assert.match(await page.$eval("#folders .card[title='2019']", (e) => e.textContent), /^2019, 2 folders$/);
  // Each card's folder asked for once, and the folders a cover was looked for in, no more.
  await waitFor(() => requestsSince(mark).length >= DESKTOP_REQUESTS);
  const asked = requestsSince(mark);
  assert.equal(new Set(asked).size, asked.length, `a folder asked for twice: ${asked}`);
  const below = asked.filter((p) => p.includes("/")).sort();
  assert.deepEqual(below, ["2019/2019-07", "2020/2020-07", "Archive/Old", "Archive/Old/Scans", "Many/F01", "Too deep/a", "Too deep/a/b"]);
  assert.deepEqual(asked.filter((p) => !p.includes("/")).sort(), ["", "2019", "2020", "Archive", "Empty", "Hidden inside", "Locked", "Many", "Mixed", "Too deep"]);

  // A locked folder keeps its link: the folder view says why it can't be shown.
  await page.click("#folders .card[title='Locked']");
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "refused");
  await page.goBack();
  await shown(page, "");
  await settled(page, covered);
  // Hidden files shown: they count, and the hidden picture is the folder's own.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("h");
  await page.waitForFunction(() => document.querySelector("#folders .card[title='Hidden inside'] .count")?.textContent === ", 1 picture · 1 folder");
  await page.waitForFunction(() => document.querySelector("#folders .card[title='.dot folder'] .count")?.textContent === ", 1 picture");
  await page.keyboard.press("h");
  await closeGallery(g);
});

test("the cards' listings are held with the search's: a search of the folder shows their hits before the gallery answers", async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(HOLD_LANES);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  const start = session.server.stdout.length;
  await page.goto(pageUrl("#/"));
  await shown(page, "");
  await settled(page, ["2019", "Mixed"]);
  // Every card's listings read (those the first test counted), and the folder's own held.
  await waitFor(() => requestsSince(start).length >= DESKTOP_REQUESTS);
  await connectionsEnded();
  await framesDrawn(page);
  const mark = session.server.stdout.length;
  await page.evaluate(() => window.__hold(true));
  await page.fill("#filter", "png");
  await page.press("#filter", "Enter");
  // Mixed's pictures come from its card's listing, while nothing has reached the gallery.
  await page.waitForFunction(() => document.querySelectorAll("#found-pics .hit").length === 2);
  assert.deepEqual(await page.$$eval("#found-pics .hit .hit-name", (e) => e.map((x) => x.textContent)), ["a.png", "b.png"]);
  assert.equal(await page.evaluate(() => document.getElementById("main").dataset.search), "rechecking");
  assert.equal(requestsSince(mark).length, 0);
  await page.evaluate(() => window.__hold(false));
  await page.waitForFunction(() => document.getElementById("main").dataset.search === "done", null, { timeout: 30000 });
  // Folders that were there but never read bring no "new" hits.
  assert.match(await page.textContent("#found-status"), / · up to date$/);
  assert.ok((await page.$$("#found-pics .hit")).length > 2);
  await closeGallery({ context, page });
});

test("the cards in view are asked for first, and leaving the folder stops what is still to go", async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 600 } });
  await context.addInitScript(HOLD_LANES);
  await context.addInitScript(() => { window.__holding = true; });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.goto(pageUrl("#/Many"));
  await shown(page, "Many");
  // Cards near the view exist and have asked; those in view went first.
  await page.waitForFunction(() => window.__sent.filter((s) => !s.url.includes("localhost")).length >= 1);
  const inView = await page.$$eval("#folders .card", (els) => els
    .filter((c) => { const r = c.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; }).map((c) => "Many/" + c.title));
  const made = await page.$$eval("#folders .card", (els) => els.length);
  assert.ok(inView.length >= 5 && made > inView.length && made < MANY, `${inView.length} in view of ${made} made`);
  await page.evaluate(() => window.__hold(false));
  const first = await (await page.waitForFunction((n) => window.__firstAsked(n), inView.length)).jsonValue();
  assert.deepEqual(first.sort(), inView.slice().sort());
  await closeGallery({ context, page });

  // Held again, then the folder left: what was waiting never reaches the gallery.
  const again = await session.browser.newContext({ viewport: { width: 1280, height: 600 } });
  await again.addInitScript(HOLD_LANES);
  await again.addInitScript(() => { window.__holding = true; });
  const p2 = await again.newPage();
  await p2.goto(pageUrl("#/Many"));
  await shown(p2, "Many");
  await p2.waitForFunction(() => window.__sent.filter((s) => !s.url.includes("localhost")).length >= 1);
  const mark = session.server.stdout.length;
  await p2.click("#folders .card[title='F01']");
  await shown(p2, "Many/F01");
  await p2.evaluate(() => window.__hold(false));
  await p2.waitForFunction(() => document.querySelector("#folders .card[title='Sub'] .count")?.textContent === ", 1 picture");
  // Whatever the page had on its way to the gallery has arrived once the connections are over.
  await connectionsEnded();
  const asked = requestsSince(mark);
  assert.deepEqual(asked.filter((a) => !a.startsWith("Many/F01")), [], "requests of the folder left reached the gallery");
  await again.close();
});

test("Include subfolders has a heading for each folder, linking to it, over that folder's pictures", async () => {
  const g = await openGallery(session.browser, "#/2019?subfolders=1", { viewport: { width: 1280, height: 2400 } });
  const { page } = g;
  await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
  const layout = await page.evaluate(() => {
    const heads = [...document.querySelectorAll("#found-pics .group-head")].map((h) => ({
      words: h.querySelector(".gh-words").textContent, count: h.querySelector(".gh-count").textContent,
      href: h.querySelector(".gh-words").getAttribute("href"), top: h.getBoundingClientRect().top }));
    const hits = [...document.querySelectorAll("#found-pics .hit")].map((d) => ({ where: d.querySelector(".hit-where").title, top: d.getBoundingClientRect().top }));
    return { heads, hits, role: document.querySelector("#found-pics .group-head").getAttribute("role") };
  });
  const folders = ["2019 / 2019-07 / 2019-07-03 Party", "2019 / 2019-07 / 2019-07-12 Hike", "2019 / 2019-08 / 2019-08-03 Hike", "2019 / 2019-08 / 2019-08-12 Zoo"];
  assert.deepEqual(layout.heads.map((h) => h.words), folders);
  assert.deepEqual(layout.heads.map((h) => h.count), folders.map(() => "3 pictures"));
  assert.equal(layout.heads[0].href, "#/2019/2019-07/2019-07-03%20Party");
  assert.equal(layout.role, "listitem");
  // Each picture lies below its folder's heading and above the next.
  for (const hit of layout.hits) {
    const h = layout.heads.findLastIndex((x) => x.top < hit.top);
    assert.equal(layout.heads[h].words, hit.where, `${hit.where} under ${layout.heads[h].words}`);
  }
  // By name there is none.
  await page.selectOption("#sort", "asc");
  await page.waitForFunction(() => !document.querySelector("#found-pics .group-head"));
  await page.selectOption("#sort", "folder");
  await page.click("#found-pics .group-head a");
  await shown(page, "2019/2019-07/2019-07-03 Party");
  await closeGallery(g);
});

test("the cards' listings are spread over the loopback addresses the gallery answers on", async () => {
    const context = await session.browser.newContext({ viewport: { width: 1280, height: 3000 } });
    await context.addInitScript(HOLD_LANES);
    const page = await context.newPage();
    await page.goto(pageUrl("#/Many"));
    await shown(page, "Many");
    await page.waitForFunction((n) => document.querySelectorAll("#folders .card .count:not(:empty)").length >= n, 40);
    const sent = await page.evaluate(() => window.__sent.filter((s) => s.path.startsWith("Many/")));
    const by = {};
    for (const s of sent) by[s.url] = (by[s.url] || 0) + 1;
    const counts = Object.values(by);
    assert.ok(counts.length >= 2 && Math.max(...counts) <= sent.length / 2, JSON.stringify(by));
    await context.close();
  });
