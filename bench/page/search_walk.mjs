// The search across folders on a tree of 2,041 folders, against a floor measured in the same
// run: a bare page that walks the same tree with the same requests, four at a time, over one
// address (bench/page/bare_walk.mjs). Chromium opens one WebSocket at a time to an address and
// waits some 10 ms after each, so the walk is bound by that rule; the page spreads its requests
// over the nine loopback addresses the program listens on, at most eight at a time. Beside the
// floor the bare page walks over 2, 4 and 8 addresses and over all nine (one request in flight
// to each, at most eight in all), for the best a page can do here.
//
// Rows: the bare page's walks; the page's search where every address answers, where the system
// has no IPv6 (eight answer) and where only [::1] answers (the others' port refused, the
// benchmark's own network namespace, restored afterwards); a second search in the same tree
// during the same visit (a refined word), until its hit in the folder the walk reaches last
// shows, and until it has read the tree again. A report, not a test: it asserts nothing.
//
// Needs root and a private network namespace, for port 6789 and for changing the network, as
// `bash scripts/bench.sh search_walk` runs it (through tests/in_own_network.sh).
// GALLERY_BENCH_RUNS sets the number of runs (3).
import path from "node:path";
import * as harness from "../../tests/page/support/harness.mjs";
import { median } from "./bench_support.mjs";
import { LOOPBACK_URLS, IPV4_URLS, PICTURES, makeWalkTree, walkBare, writeBarePage } from "./bare_walk.mjs";

const { launchBrowser, startGallery, pageUrl, tempDir, removeDir, canChangeNetwork, withNetwork } = harness;
const BROWSER = harness.browserName === "firefox" ? "Firefox" : "Chromium";

const RUNS = +(process.env.GALLERY_BENCH_RUNS || 3);
const V4 = "ws://127.0.0.1:6789/";

// Types text into the page's box and presses Enter; resolves with the milliseconds until the
// picture named `hit` shows among the results and until the search is done, looked for once a
// frame (an observer of every change would weigh on the page).
function search(page, text, hit) {
  return page.evaluate(([text, hit]) => new Promise((resolve) => {
    const main = document.getElementById("main"), pics = document.getElementById("found-pics");
    const t0 = performance.now();
    let shown = null;
    const check = () => {
      if (shown === null && [...pics.children].some((e) => e.title === hit)) shown = performance.now() - t0;
      if (main.dataset.search === "done" && shown !== null) {
        resolve({ shown, done: performance.now() - t0, status: document.getElementById("found-status").textContent });
      } else requestAnimationFrame(check);
    };
    const box = document.getElementById("filter");
    box.focus();
    box.value = text;
    box.dispatchEvent(new Event("input", { bubbles: true }));
    box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
    requestAnimationFrame(check);
  }), [text, hit]);
}

// Counts the page's WebSockets that opened, by address.
const COUNT_SOCKETS = () => {
  const Real = window.WebSocket;
  window.__opened = {};
  window.WebSocket = function (url, ...rest) {
    const ws = new Real(url, ...rest);
    ws.addEventListener("open", () => { window.__opened[url] = (window.__opened[url] || 0) + 1; });
    return ws;
  };
  window.WebSocket.prototype = Real.prototype;
};

async function measurePage(browser, folders) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(COUNT_SOCKETS);
  const page = await context.newPage();
  await page.goto(pageUrl("#/Walk"));
  await page.waitForFunction(() => document.getElementById("main").dataset.folder === "Walk");
  const first = await search(page, "summit", "summit view.jpg");
  const opened = await page.evaluate(() => window.__opened);
  const again = await search(page, "summit view", "summit view.jpg");
  await context.close();
  if (!first.status.startsWith(`Done · ${folders.toLocaleString("en")} folders searched`)) throw new Error(`the search did not read every folder: ${first.status}`);
  return { first: first.done, refinedShown: again.shown, refinedDone: again.done, opened };
}

const measureBare = (browser, bare, urls, options = { most: 4 }) => walkBare(browser, bare, urls, options);
// The bare page over n addresses, one request in flight to each, at most eight in all.
const spreadOver = (n) => ({ urls: n > 8 ? LOOPBACK_URLS : IPV4_URLS.slice(0, n), options: { most: Math.min(n, 8), perAddress: 1 } });
const SPREADS = [2, 4, 8, 9];

const secs = (ms) => (ms / 1000).toFixed(2) + " s";
const span = (xs) => { const lo = Math.min(...xs), hi = Math.max(...xs); return lo === hi ? secs(lo) : `${secs(lo)}–${secs(hi)}`; };

async function main() {
  if (!canChangeNetwork) {
    console.error("search benchmark not run: changing the network needs root in a network namespace of its own");
    process.exit(1);
  }
  const started = Date.now();
  const profile = tempDir("bench-search");
  const folders = makeWalkTree(path.join(profile, "Desktop"));
  const bare = path.join(profile, "bare.html");
  writeBarePage(bare);
  const rows = { bareOne: [], pageAll: [], pageNoIpv6: [], pageOne: [], refinedShown: [], refinedDone: [] };
  for (const n of SPREADS) rows["bare" + n] = [];
  const opened = [];
  // A browser of its own for each walk: Chromium holds on to some of every socket for a while
  // after it has closed, and some tens of thousands within minutes would meet the limit on open
  // files and have sockets fail.
  const fresh = async (what, measure) => {
    console.error(`# ${new Date().toISOString().slice(11, 19)} ${what}`);
    const browser = await launchBrowser();
    try { return await measure(browser); } finally { await browser.close(); }
  };
  const pageIn = async (network, into) => withNetwork(network, async () => {
    const server = await startGallery(profile);
    try {
      into.push((await fresh(`the search, ${network}`, (browser) => measurePage(browser, folders))).first);
    } finally {
      await server.stop();
    }
  });
  try {
    for (let run = 0; run < RUNS; run++) {
      const server = await startGallery(profile);
      try {
        const one = await fresh("the bare page over one address", (browser) => measureBare(browser, bare, [V4]));
        if (one.folders !== folders) throw new Error(`the bare walk read ${one.folders} folders`);
        rows.bareOne.push(one.ms);
        for (const n of SPREADS) {
          const { urls, options } = spreadOver(n);
          rows["bare" + n].push((await fresh(`the bare page over ${n} addresses`, (browser) => measureBare(browser, bare, urls, options))).ms);
        }
        const p = await fresh("the search, every address answering", (browser) => measurePage(browser, folders));
        rows.pageAll.push(p.first);
        rows.refinedShown.push(p.refinedShown);
        rows.refinedDone.push(p.refinedDone);
        opened.push(p.opened);
      } finally {
        await server.stop();
      }
      await pageIn("noIpv6", rows.pageNoIpv6);
      await pageIn("onlyIpv6", rows.pageOne);
    }
  } finally {
    removeDir(profile);
  }
  const floor = median(rows.bareOne);
  const ratio = (xs) => (median(xs) / floor).toFixed(2);
  console.log(`# search benchmark: ${folders.toLocaleString("en")} folders of ${PICTURES} names each, ${RUNS} runs, ${BROWSER}`);
  console.log("| | time | over the floor (medians) |");
  console.log("|---|---|---|");
  const table = [
    ["bare page, one address, 4 at a time (the floor)", rows.bareOne],
    ...SPREADS.map((n) => [`bare page, ${n === 9 ? "all nine" : n} addresses, one in flight to each${n === 9 ? ", 8 in all" : ""}`, rows["bare" + n]]),
    ["the search, all nine addresses answer", rows.pageAll],
    ["the search, no IPv6 (eight answer)", rows.pageNoIpv6],
    ["the search, only [::1] answers", rows.pageOne],
    ["a refined search: its hit in the folder reached last shows", rows.refinedShown],
    ["a refined search: the tree read again", rows.refinedDone],
  ];
  for (const [label, xs] of table) console.log(`| ${label} | ${span(xs)} | ${ratio(xs)} |`);
  console.log(`# sockets opened by the search, by address: ${JSON.stringify(opened[0])}`);
  const yes = (b) => (b ? "met" : "NOT met");
  const best = Math.min(floor, ...SPREADS.map((n) => median(rows["bare" + n])));
  const page = median(rows.pageAll);
  const goal = BROWSER === "Chromium"
    ? `the search at most 0.2x the bare page's walk over one address ${yes(page <= 0.2 * floor)} (${(page / floor).toFixed(2)}x)`
    : `the search within 1.2x of the bare page's best over any number of addresses ${yes(page <= 1.2 * best)} (${(page / best).toFixed(2)}x)`;
  console.log(`# goals: ${goal}; a refined search's hit in the folder reached last within 1 s ${yes(Math.max(...rows.refinedShown) <= 1000)}`);
  console.log(`# search benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
