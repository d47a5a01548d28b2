// The page scrolled through a folder of 300 large pictures at the paces people scroll, against
// the floor measured in the same run: a plain grid of <img loading=lazy decoding=async> over
// the same files, in the same browser. Two folders: camera photos (4000x3000 noise JPEGs of
// some 6.5 MB, made here) and real pictures (Debian's wallpapers, photos and PNGs of 3200x2000
// to 5640x3172, cycled to 300). Five ways of scrolling, each from the top of a freshly opened
// folder in a fresh browser:
//   150ms, 450ms, 1s   one screen per step down to the end (450 ms: a person looking)
//   fling              to the end as fast as the wheel goes, then resting there
//   down-up            450 ms a screen down to the end and back up to the top
// For each: the longest main-thread task (Chromium, from a performance trace), the longest gap
// between two frames (both browsers: Firefox gives a page nothing else), the browser's peak
// memory (summed RSS of its processes) and how long after the scrolling stopped the screen
// showed every picture on it. Then the first screen against the plain grid's. A report, not a
// test: it asserts nothing; its "# goals" lines say what is met.
//
// GALLERY_BROWSER=firefox runs Firefox ESR. GALLERY_BENCH_RUNS sets the runs of each (3),
// GALLERY_SCROLL_PATTERNS and GALLERY_SCROLL_FOLDERS ("camera,real") pick a part,
// GALLERY_TRACE_DIR keeps the Chromium traces (for Perfetto), GALLERY_TRACE_CATEGORIES replaces
// their categories; with the collector's own (add disabled-by-default-v8.gc, cppgc, blink) it
// also prints each full collection that freed pictures: its pause, the part in Oilpan's weak
// callbacks, and how many pictures it freed.
//
// It serves the real gallery on port 6789, so it first makes sure that the port is free.
// scripts/bench.sh runs it in a network namespace of its own that has a link besides loopback
// (tests/in_own_network.sh): with loopback alone Chromium counts itself offline and loads file
// pictures several times slower, which would make the comparison meaningless.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import {
  launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, PORT, inFirefox, browserName,
} from "../../tests/page/support/harness.mjs";
import { longestTask, collections } from "./trace_tasks.mjs";
import {
  makePhotos, realPictures, linkPictures, writePlainGrid, memorySampler, traced, gapProbe, readGap, gb, median,
} from "./bench_support.mjs";

const PHOTOS = 300;
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 3);
const VIEWPORT = { width: 1600, height: 1000 };
const CATEGORIES = (process.env.GALLERY_TRACE_CATEGORIES ||
  "toplevel,devtools.timeline,disabled-by-default-devtools.timeline,blink.image,v8").split(",");
const REST_MS = 2000; // watched this long after the last screen shows

// Every picture that meets the view shows: the gallery marks a shown tile "ok" (or "bad"), the
// plain grid's images are complete. Resolves with the page's clock.
const screenShown = () => {
  const inView = (e) => { const r = e.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight && r.width > 0; };
  const tiles = [...document.querySelectorAll("#pics .tile")].filter(inView);
  if (tiles.length) return tiles.every((t) => /\b(ok|bad)\b/.test(t.className)) && performance.now();
  const imgs = [...document.images].filter(inView);
  return imgs.length > 0 && imgs.every((i) => i.complete && i.naturalWidth > 0) && performance.now();
};
const waitShown = (page, timeout) =>
  page.waitForFunction(screenShown, null, { polling: 50, timeout }).then((h) => h.jsonValue());

const room = (page, dir) => page.evaluate((d) => d > 0
  ? document.documentElement.scrollHeight - innerHeight - scrollY : scrollY, dir);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One screen at a time every `ms` toward dir (1 down, -1 up) until that end.
async function paced(page, ms, dir = 1) {
  while ((await room(page, dir)) >= 1) {
    await page.mouse.wheel(0, dir * VIEWPORT.height);
    await sleep(ms);
  }
}
const PATTERNS = {
  "150ms": (page) => paced(page, 150),
  "450ms": (page) => paced(page, 450),
  "1s": (page) => paced(page, 1000),
  fling: async (page) => {
    while ((await room(page, 1)) >= 1) await page.mouse.wheel(0, 2 * VIEWPORT.height);
  },
  "down-up": async (page) => { await paced(page, 450, 1); await paced(page, 450, -1); },
};
const PATTERN_NAMES = (process.env.GALLERY_SCROLL_PATTERNS || Object.keys(PATTERNS).join(",")).split(",");

async function measure(url, galleryPid, pattern, traceFile) {
  const browser = await launchBrowser();
  const sampler = memorySampler(galleryPid);
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.goto(url);
    const first = await waitShown(page, 60000);
    await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
    await gapProbe(page);
    let shownMs = 0;
    const scroll = async () => {
      await gapProbe(page, true);
      await PATTERNS[pattern](page);
      const t0 = Date.now();
      await waitShown(page, 30000).catch(() => { shownMs = Infinity; });
      if (shownMs === 0) shownMs = Date.now() - t0;
      await sleep(REST_MS);
    };
    let task = null;
    if (inFirefox) await scroll();
    else {
      const events = await traced(page, CATEGORIES, scroll);
      if (traceFile) fs.writeFileSync(traceFile, JSON.stringify({ traceEvents: events }));
      task = longestTask(events);
      if (CATEGORIES.includes("cppgc") && CATEGORIES.includes("blink")) {
        const big = collections(events).filter((c) => c.evicted > 0);
        if (big.length) {
          console.log(`#   full collections that freed pictures: ${big.map((c) => `${c.ms.toFixed(0)} ms ` +
            `(weak callbacks ${c.weakMs.toFixed(0)} ms, ${c.evicted} pictures, ${(c.weakMs / c.evicted).toFixed(1)} ms each)`).join("; ")}`);
        }
      }
    }
    const gap = await readGap(page);
    return { first: first / 1000, task, gap, peak: sampler.peak().total, shownMs };
  } finally {
    sampler.stop();
    await browser.close();
  }
}

const ms = (x) => (x === Infinity ? "never" : x.toFixed(0) + " ms");
const span = (xs, f) => { const lo = Math.min(...xs), hi = Math.max(...xs); return lo === hi ? f(lo) : `${f(lo)}–${f(hi)}`; };
const yes = (b) => (b ? "met" : "NOT met");

async function main() {
  if (await portOpen()) {
    console.error(`page benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const profile = tempDir("bench-profile");
  const desktop = path.join(profile, "Desktop");
  const folders = [];
  const wanted = (process.env.GALLERY_SCROLL_FOLDERS || "camera,real").split(",");
  if (wanted.includes("camera")) {
    const size = makePhotos(path.join(desktop, "Camera"), PHOTOS);
    folders.push({ key: "camera", name: "Camera", what: `camera photos (4000x3000, ${(size / 1e6).toFixed(1)} MB)` });
  }
  if (wanted.includes("real")) {
    const sources = realPictures();
    const size = linkPictures(path.join(desktop, "Real"), PHOTOS, sources);
    folders.push({ key: "real", name: "Real", what: `real pictures (${sources.length} of Debian's wallpapers, ${(size / 1e6).toFixed(1)} MB on average)` });
  }
  for (const f of folders) {
    const plain = path.join(profile, `plain-${f.key}.html`);
    writePlainGrid(plain, path.join(desktop, f.name));
    f.plainUrl = pathToFileURL(plain).href;
    f.pageUrl = pageUrl(`#/${f.name}`);
  }
  const traceDir = process.env.GALLERY_TRACE_DIR;
  if (traceDir) fs.mkdirSync(traceDir, { recursive: true });

  const server = await startGallery(profile);
  const cells = []; // { folder, pattern, page: [runs], plain: [runs] }
  for (const f of folders) for (const p of PATTERN_NAMES) cells.push({ folder: f, pattern: p, page: [], plain: [] });
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const c of cells) {
        for (const which of ["page", "plain"]) {
          const traceFile = traceDir && path.join(traceDir, `${c.folder.key}-${c.pattern}-${which}-${run + 1}.json`);
          const r = await measure(which === "page" ? c.folder.pageUrl : c.folder.plainUrl, server.child.pid, c.pattern, traceFile);
          c[which].push(r);
          console.log(`# ${browserName}, ${c.folder.key}, ${c.pattern}, ${which}, run ${run + 1}: ` +
            (r.task ? `longest task ${ms(r.task.ms)}${r.task.parts.length ? ` (${r.task.parts.map((p) => `${p.name} ${p.ms.toFixed(0)}`).join(", ")})` : ""}, ` : "") +
            `longest frame gap ${ms(r.gap)}, peak ${gb(r.peak)}, shown ${ms(r.shownMs)} after, first screen ${r.first.toFixed(2)} s`);
        }
      }
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }

  console.log(`# page benchmark, ${browserName}: ${PHOTOS} pictures, ${VIEWPORT.width}x${VIEWPORT.height}, ${RUNS} runs of each`);
  for (const f of folders) console.log(`#   ${f.key}: ${f.what}`);
  const stall = (r) => (r.task ? r.task.ms : r.gap);
  const stallName = inFirefox ? "longest frame gap" : "longest main-thread task";
  console.log(`| ${browserName} | ${stallName}: page | plain grid | longest frame gap: page | plain grid | peak memory: page | plain grid | last screen shown after: page | plain grid |`);
  console.log("|---|---|---|---|---|---|---|---|---|");
  const list = (rs, f) => rs.map(f).join(", ");
  for (const c of cells) {
    console.log(`| ${c.folder.key}, ${c.pattern} | ${list(c.page, (r) => ms(stall(r)))} | ${list(c.plain, (r) => ms(stall(r)))} | ` +
      `${list(c.page, (r) => ms(r.gap))} | ${list(c.plain, (r) => ms(r.gap))} | ` +
      `${span(c.page.map((r) => r.peak), gb)} | ${span(c.plain.map((r) => r.peak), gb)} | ` +
      `${list(c.page, (r) => ms(r.shownMs))} | ${list(c.plain, (r) => ms(r.shownMs))} |`);
  }
  // Goals, on medians against the plain grid's in the same run: no stall over 100 ms (or over
  // the plain grid's, where that is higher), memory no more than the plain grid's, and every
  // screen shown once the scrolling stops.
  for (const f of folders) {
    const mine = cells.filter((c) => c.folder === f);
    const stalls = mine.map((c) => ({ c, page: median(c.page.map(stall)), floor: Math.max(100, median(c.plain.map(stall))) }));
    const mem = mine.map((c) => ({ c, ratio: median(c.page.map((r) => r.peak)) / median(c.plain.map((r) => r.peak)) }));
    const worst = stalls.slice().sort((a, b) => b.page / b.floor - a.page / a.floor)[0];
    const most = mem.slice().sort((a, b) => b.ratio - a.ratio)[0];
    const blank = mine.filter((c) => c.page.some((r) => r.shownMs === Infinity));
    console.log(`# goals, ${browserName}, ${f.key}: ${stallName} at most 100 ms or the plain grid's ${yes(stalls.every((s) => s.page <= s.floor))} ` +
      `(worst ${ms(worst.page)} at ${worst.c.pattern}, floor ${ms(worst.floor)}); ` +
      `memory at most the plain grid's ${yes(mem.every((m) => m.ratio <= 1))} (most ${most.ratio.toFixed(2)}x at ${most.c.pattern}); ` +
      `every screen shown ${yes(blank.length === 0)}${blank.length ? ` (not at ${blank.map((c) => c.pattern).join(", ")})` : ""}`);
  }
  const firstPage = median(cells.flatMap((c) => c.page.map((r) => r.first)));
  const firstPlain = median(cells.flatMap((c) => c.plain.map((r) => r.first)));
  console.log(`# first screen, ${browserName}, the page over the plain grid (medians): ${(firstPage / firstPlain).toFixed(2)} ` +
    `(${firstPage.toFixed(2)} s against ${firstPlain.toFixed(2)} s); goal no slower ${yes(firstPage <= firstPlain)}`);
  console.log(`# page benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
