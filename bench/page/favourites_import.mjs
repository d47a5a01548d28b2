// Importing a large favourites file: one favourite in each of 1,000, 2,000 and 10,000 folders
// (10,000 is the most the page keeps). For each, from the moment the file is chosen: the
// longest time the page's main thread went without running a task of its own (a chain of
// zero-delay timers in the page; a gap is a task or a frame that blocked it), the longest task
// the browser reports (Chromium's long tasks), the time until the favourites are on screen, and
// the time until every folder has been checked. The floor, measured in the same run: a bare page
// asking for the same folders spread over the program's nine loopback addresses, eight at a time
// and two to one address, as the search's crawl does; beside it the same over one address.
// A report, not a test: it asserts nothing; its last line says which goals are met (no task over
// 100 ms: the browser's long tasks where it reports them, else the longest block).
//
// `bash scripts/bench.sh favourites_import` runs it in a network namespace of its own.
// GALLERY_BROWSER=firefox runs
// it in Firefox. GALLERY_BENCH_RUNS sets the runs of each size (2), GALLERY_BENCH_SIZES the
// sizes ("1000,2000,10000"), GALLERY_BENCH_LIMIT_S how long one import may take (300); past it the
// page counts as frozen and the figures say so. GALLERY_PAGE names another page (an older build).
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import * as harness from "../../tests/page/support/harness.mjs";
import { png, paint } from "../../tests/page/support/pictures.mjs";
import { median } from "./bench_support.mjs";

const { launchBrowser, startGallery, pageUrl, tempDir, removeDir } = harness;
const BROWSER = harness.browserName === "firefox" ? "Firefox" : "Chromium";
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 2);
const SIZES = (process.env.GALLERY_BENCH_SIZES || "1000,2000,10000").split(",").map(Number);
const LIMIT_MS = 1000 * +(process.env.GALLERY_BENCH_LIMIT_S || 300);
import { LOOPBACK_URLS } from "./bare_walk.mjs";
const V4 = LOOPBACK_URLS[0];
const folderName = (i) => `F${String(i + 1).padStart(5, "0")}`;

// Desktop/Favs/F00001 … each holding one small picture (hard links to one file).
function makeTree(desktop, count) {
  const root = path.join(desktop, "Favs");
  fs.mkdirSync(root, { recursive: true });
  const first = path.join(root, "picture.png");
  fs.writeFileSync(first, png(64, 48, paint(200, 64, 48)));
  for (let i = 0; i < count; i++) {
    fs.mkdirSync(path.join(root, folderName(i)));
    fs.linkSync(first, path.join(root, folderName(i), "IMG_1.png"));
  }
  fs.unlinkSync(first);
}

// The file Export writes, for the first `count` folders.
function favouritesFile(desktop, count) {
  const favourites = Array.from({ length: count }, (_, i) => ({
    path: path.join(desktop, "Favs", folderName(i), "IMG_1.png"), folder: ["Favs", folderName(i)], name: "IMG_1.png", added: i,
  }));
  return JSON.stringify({ format: "gallery-favourites", version: 1, favourites }, null, 1);
}

// The floor: the same folders asked for, at most \`most\` at a time and \`per\` to one address, each
// to the least busy address; a folder that got no answer is asked for again a second later, as
// the page does (Chromium fails sockets for a while once it has opened some thousands within a
// minute: what it holds of each for a while after it has closed meets the limit on open files).
function writeBarePage(file) {
  fs.writeFileSync(file, `<!doctype html><meta charset="utf-8"><title>bare checks</title><script>
function ask(url, rel) {
  return new Promise((done) => {
    const ws = new WebSocket(url);
    let reply = null;
    ws.onopen = () => ws.send("gallery:" + rel);
    ws.onmessage = (e) => { reply = e.data; };
    ws.onerror = () => {};
    ws.onclose = () => done(reply);
  });
}
async function askAll(keys, urls, most, per) {
  const t0 = performance.now();
  const queue = keys.slice(), lanes = urls.map((url) => ({ url, busy: 0 })), again = new Set();
  let busy = 0, answered = 0, waiting = 0;
  await new Promise((resolve) => {
    const pump = () => {
      while (busy < most && queue.length) {
        const lane = lanes.reduce((a, b) => (b.busy < a.busy ? b : a));
        if (lane.busy >= per) break;
        busy++; lane.busy++;
        const key = queue.shift();
        ask(lane.url, key).then((reply) => {
          busy--; lane.busy--;
          if (reply && JSON.parse(reply).length) answered++;
          else if (!reply) {
            again.add(key);
            waiting++;
            setTimeout(() => { waiting--; queue.push(key); pump(); }, 1000);
          }
          pump();
        });
      }
      if (!busy && !waiting && !queue.length) resolve();
    };
    pump();
  });
  return { ms: performance.now() - t0, answered, again: again.size };
}
</script>`);
}

async function measureBare(browser, bare, count, urls, most, per) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(bare).href);
  const keys = Array.from({ length: count }, (_, i) => "Favs/" + folderName(i));
  const r = await page.evaluate(([keys, urls, most, per]) => askAll(keys, urls, most, per), [keys, urls, most, per]);
  await context.close();
  if (r.answered !== count) throw new Error(`the bare page had ${r.answered} of ${count} folders answered`);
  if (r.again) console.log(`# the bare page, ${count.toLocaleString("en")} folders over ${urls.length} address(es): ${r.again} asked for again after a failed socket`);
  return r.ms;
}

// In the page before its scripts: the heartbeat, where the browser has them long tasks, and
// the sockets that opened, by address.
const WATCH = () => {
  const Real = window.WebSocket;
  window.__opened = {};
  window.WebSocket = function (url, ...rest) {
    const ws = new Real(url, ...rest);
    ws.addEventListener("open", () => { window.__opened[url] = (window.__opened[url] || 0) + 1; });
    return ws;
  };
  window.WebSocket.prototype = Real.prototype;
  window.__beat = { last: 0, gap: 0, on: false, since: 0 };
  const beat = () => {
    const now = performance.now(), b = window.__beat;
    if (b.on && b.last) b.gap = Math.max(b.gap, now - b.last);
    b.last = now;
    setTimeout(beat, 0);
  };
  setTimeout(beat, 0);
  window.__longest = null;
  if ((PerformanceObserver.supportedEntryTypes || []).includes("longtask")) {
    window.__longest = 0;
    new PerformanceObserver((l) => {
      const b = window.__beat;
      for (const e of l.getEntries()) if (b.since && e.startTime + e.duration > b.since) window.__longest = Math.max(window.__longest, e.duration);
    }).observe({ type: "longtask" });
  }
};

// promise, or "timeout" after ms; the timer holds nothing open.
const race = (promise, ms) => Promise.race([promise, new Promise((r) => setTimeout(() => r("timeout"), ms).unref())]);

// One import into a browser that keeps no favourites: chosen in the favourites view as a person
// would, then watched until every folder is checked.
async function measureImport(browser, text, count) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(WATCH);
  const page = await context.newPage();
  await page.goto(pageUrl("#/?favourites"));
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "favourites" &&
    !document.getElementById("favs-none").hidden);
  // The file is made in a task of its own: handing the page 2 MB of text takes the driver a while.
  await page.evaluate((t) => { window.__file = new File([t], "favourites.json", { type: "application/json" }); }, text);
  // Watched by observers rather than once a frame: a page that draws nothing has no frames to
  // take, and the floor takes none either.
  await page.evaluate(() => {
    const main = document.getElementById("main"), groups = document.getElementById("favs-groups");
    const t0 = performance.now();
    const r = window.__result = { shown: null, checked: null };
    const look = () => {
      if (r.shown === null && groups.querySelector(".tile")) r.shown = performance.now() - t0;
      if (r.checked === null && main.dataset.favourites === "checked" && groups.querySelector(".tile")) {
        r.checked = performance.now() - t0;
        r.gone = groups.querySelectorAll(".tile.gone").length;
        r.counts = document.getElementById("counts").textContent;
        window.__beat.on = false;
        watch.disconnect();
      }
    };
    const watch = new MutationObserver(look);
    watch.observe(main, { attributes: true, attributeFilter: ["data-favourites"] });
    watch.observe(groups, { childList: true, subtree: true });
    const input = document.getElementById("favs-file"), dt = new DataTransfer();
    dt.items.add(window.__file);
    input.files = dt.files;
    Object.assign(window.__beat, { on: true, last: 0, since: t0 });
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  const done = await race(page.waitForFunction(() => window.__result.checked !== null, null, { timeout: LIMIT_MS, polling: 1000 }).then(() => "done", () => "timeout"), LIMIT_MS + 5000);
  if (done !== "done") {
    await race(context.close(), 30000);
    return { frozen: true };
  }
  const r = await page.evaluate(() => ({ ...window.__result, gap: window.__beat.gap, longest: window.__longest, opened: window.__opened }));
  await context.close();
  if (!r.counts.startsWith(count.toLocaleString("en") + " pictures in " + count.toLocaleString("en") + " folders")) {
    throw new Error(`after the import the page says “${r.counts}”`);
  }
  if (r.gone) throw new Error(`${r.gone} favourites shown as gone`);
  return r;
}

const secs = (ms) => (ms / 1000).toFixed(1) + " s";
const msText = (ms) => (ms === null || ms === undefined ? "–" : ms >= 10000 ? secs(ms) : Math.round(ms) + " ms");

async function main() {
  const started = Date.now();
  const most = Math.max(...SIZES);
  const profile = tempDir("bench-favourites");
  const desktop = path.join(profile, "Desktop");
  makeTree(desktop, most);
  const bare = path.join(profile, "bare.html");
  writeBarePage(bare);
  const rows = [];
  // A browser of its own for each measurement, so that none pays for the sockets of the one
  // before (Chromium holds on to some of each for a while after it has closed).
  const fresh = async (measure) => {
    const browser = await launchBrowser();
    try { return await measure(browser); } finally { await browser.close(); }
  };
  const server = await startGallery(profile);
  try {
    for (const count of SIZES) {
      const text = favouritesFile(desktop, count);
      const row = { count, bytes: text.length, floor: [], one: [], gap: [], longest: [], shown: [], checked: [], opened: [], frozen: false };
      for (let run = 0; run < RUNS && !row.frozen; run++) {
        row.floor.push(await fresh((browser) => measureBare(browser, bare, count, LOOPBACK_URLS, 8, 2)));
        if (run === 0) row.one.push(await fresh((browser) => measureBare(browser, bare, count, [V4], 4, 4)));
        const r = await fresh((browser) => measureImport(browser, text, count));
        if (r.frozen) { row.frozen = true; break; }
        row.gap.push(r.gap);
        if (r.longest !== null) row.longest.push(r.longest);
        row.shown.push(r.shown);
        row.checked.push(r.checked);
        row.opened.push(r.opened);
      }
      rows.push(row);
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }
  console.log(`# favourites import benchmark, ${BROWSER}: one favourite per folder, ${RUNS} runs each, ` +
    `the floor a bare page asking for the same folders over the nine loopback addresses, 8 at a time and 2 to one address`);
  console.log("| favourites | file | longest block (worst) | longest task (worst) | shown (median) | every folder checked (median) | floor: bare, nine addresses | bare, one address, 4 at a time | checked over the floor (median of the runs) |");
  console.log("|---|---|---|---|---|---|---|---|---|");
  let goalBlock = true, goalSpeed = true;
  for (const row of rows) {
    const floor = median(row.floor);
    if (row.frozen) {
      goalBlock = goalSpeed = false;
      console.log(`| ${row.count.toLocaleString("en")} | ${(row.bytes / 1e6).toFixed(2)} MB | not done after ${secs(LIMIT_MS)} | | | not done after ${secs(LIMIT_MS)} | ${secs(floor)} | ${secs(row.one[0])} | |`);
      continue;
    }
    const gap = Math.max(...row.gap), longest = row.longest.length ? Math.max(...row.longest) : null;
    // Each run's page against the floor measured just before it: the machine's load changes less
    // within a pair than over the whole run.
    const checked = median(row.checked), ratio = median(row.checked.map((ms, i) => ms / row.floor[i]));
    // Where the browser reports no tasks, the longest block bounds them.
    if ((longest !== null ? longest : gap) > 100) goalBlock = false;
    if (ratio > 1.25) goalSpeed = false;
    // The browser reports tasks of 50 ms and more.
    const task = longest === null ? "–" : longest === 0 ? "none of 50 ms" : msText(longest);
    console.log(`| ${row.count.toLocaleString("en")} | ${(row.bytes / 1e6).toFixed(2)} MB | ${msText(gap)} | ${task} | ${msText(median(row.shown))} | ` +
      `${secs(checked)} | ${secs(floor)} | ${secs(row.one[0])} | ${ratio.toFixed(2)} |`);
  }
  for (const row of rows) if (row.opened.length) console.log(`# sockets the page opened for ${row.count.toLocaleString("en")}, by address: ${row.opened.map((o) => JSON.stringify(o)).join(" ")}`);
  const yes = (b) => (b ? "met" : "NOT met");
  console.log(`# goals, ${BROWSER}: no task over 100 ms ${yes(goalBlock)}; every folder checked within 1.25x the floor ${yes(goalSpeed)}`);
  console.log(`# favourites import benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
