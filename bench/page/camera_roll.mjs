// A year's camera roll: the page's memory on a folder of 2,000 camera photos (4000x3000 noise
// JPEGs of some 6.5 MB) scrolled from top to bottom at one screen per 150 ms, against the same
// on 300 such photos, measured in the same run, headless and in a real window under Xvfb.
// For each it reports the browser's peak resident memory (summed over its processes, and by
// kind of process), the longest main-thread task while scrolling (from a Chromium trace), and
// how long the last screen took to show its photos once the scrolling stopped.
// A report, not a test: it asserts nothing; its last lines say which goals are met.
//
// GALLERY_BROWSER=firefox runs Firefox ESR (headless only; its stalls are the longest gap between
// two frames, the one measure Firefox gives a page). GALLERY_BENCH_RUNS sets the runs of each (1). GALLERY_ROLL_MODES picks "headless", "window"
// or both ("headless,window"). GALLERY_MEMORY_DUMPS=1 adds Chromium's memory dumps
// (memory-infra) at the start, halfway and at the bottom, and prints the renderer's allocators.
// GALLERY_ROLL_DISTINCT=1 adds a row of 300 distinct files (not hard links), to show that hard
// links share nothing in the browser. GALLERY_TRACE_DIR keeps the traces.
// GALLERY_ROLL_SIZES replaces the two folder sizes ("300,2000"); GALLERY_ROLL_STEP the time
// spent on each screen (150 ms; at 500 ms the view rests long enough on each for its photos
// to load).
//
// It serves the real gallery on port 6789, so it first makes sure that the port is free;
// scripts/bench.sh runs it in a network namespace of its own (tests/in_own_network.sh). It takes
// up to 3 GB of memory, and far more on a page that keeps what it scrolls past.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {
  launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, PORT, inFirefox, browserName,
} from "../../tests/page/support/harness.mjs";
import { longestTask } from "./trace_tasks.mjs";
import {
  makePhotos, makeDistinctCopies, memorySampler, traced, allocatorSizes, gapProbe, readGap, gb, mb, median,
} from "./bench_support.mjs";

const SIZES = (process.env.GALLERY_ROLL_SIZES || "300,2000").split(",").map(Number);
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 1);
const MODES = (process.env.GALLERY_ROLL_MODES || (inFirefox ? "headless" : "headless,window")).split(",");
const DUMPS = process.env.GALLERY_MEMORY_DUMPS === "1";
const DISTINCT_ROW = process.env.GALLERY_ROLL_DISTINCT === "1";
const VIEWPORT = { width: 1600, height: 1000 };
const STEP_MS = +(process.env.GALLERY_ROLL_STEP || 150);
const SETTLE_MS = 3000; // memory is still watched this long after the bottom is reached

// An X server of our own for the runs in a real window; stop() ends it.
async function startXvfb() {
  let n = 90 + (process.pid % 400);
  while (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) n++;
  const child = spawn("Xvfb", [`:${n}`, "-screen", "0", "1920x1200x24", "-nolisten", "tcp"], { stdio: "ignore" });
  for (let i = 0; i < 100 && !fs.existsSync(`/tmp/.X11-unix/X${n}`); i++) await new Promise((r) => setTimeout(r, 50));
  if (!fs.existsSync(`/tmp/.X11-unix/X${n}`)) { child.kill(); throw new Error("Xvfb did not start"); }
  return { display: `:${n}`, stop() { child.kill(); } };
}

// Every picture tile that meets the view shows its picture.
const lastScreenShown = () => {
  const tiles = [...document.querySelectorAll("#pics .tile")].filter((e) => {
    const r = e.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight && r.width > 0;
  });
  return tiles.length > 0 && tiles.every((t) => t.classList.contains("ok"));
};

async function measure(hash, galleryPid, mode, traceFile) {
  const xvfb = mode === "window" ? await startXvfb() : null;
  if (xvfb) process.env.DISPLAY = xvfb.display;
  const extra = (process.env.GALLERY_ROLL_FLAGS || "").split(" ").filter(Boolean);
  const browser = await launchBrowser({ headless: !xvfb, args: [...extra, ...(xvfb ? [`--window-size=${VIEWPORT.width},${VIEWPORT.height + 120}`] : [])] });
  const sampler = memorySampler(galleryPid);
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    if (process.env.GALLERY_ROLL_GC && !inFirefox) await page.addInitScript(`setInterval(() => gc(), ${+process.env.GALLERY_ROLL_GC})`);
    await page.goto(pageUrl(hash));
    await page.waitForFunction(lastScreenShown, null, { polling: 100, timeout: 60000 });
    await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
    let lastShownMs = 0, screens = 0, dumps = [];
    const categories = ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "blink.image"];
    if (DUMPS) categories.push("disabled-by-default-memory-infra");
    if (process.env.GALLERY_TRACE_MORE) categories.push(...process.env.GALLERY_TRACE_MORE.split(","));
    await gapProbe(page);
    const scroll = async (dump) => {
      if (DUMPS) await dump();
      for (;;) {
        const room = await page.evaluate(() => document.documentElement.scrollHeight - innerHeight - scrollY);
        if (room < 1) break;
        await page.mouse.wheel(0, VIEWPORT.height);
        await page.waitForTimeout(STEP_MS);
        screens++;
        if (DUMPS && screens === 25) await dump();
      }
      const t0 = Date.now();
      await page.waitForFunction(lastScreenShown, null, { polling: 50, timeout: 30000 });
      lastShownMs = Date.now() - t0;
      await page.waitForTimeout(SETTLE_MS);
      if (DUMPS) await dump();
    };
    let task;
    if (inFirefox) {
      await scroll();
      task = { ms: await readGap(page), parts: [] };
    } else {
      const events = await traced(page, categories, scroll, { memoryDumps: DUMPS });
      if (DUMPS) dumps = allocatorSizes(events);
      if (traceFile) fs.writeFileSync(traceFile, JSON.stringify({ traceEvents: events }));
      task = longestTask(events);
    }
    const imgs = await page.evaluate(() => document.images.length);
    return { peak: sampler.peak(), task, lastShownMs, screens, imgs, dumps };
  } finally {
    sampler.stop();
    await browser.close();
    xvfb?.stop();
  }
}

function printDumps(label, dumps) {
  const renderer = dumps.filter((d) => /renderer/i.test(d.process));
  if (!renderer.length) return;
  const keys = [...new Set(renderer.flatMap((d) => Object.keys(d.sizes)))].sort();
  console.log(`# memory dumps of the renderer, ${label}: ` + renderer.map((d, i) =>
    `[${i}] ` + keys.filter((k) => d.sizes[k] >= 4 << 20).map((k) => `${k} ${mb(d.sizes[k])}`).join(", ")).join(" | "));
}

async function main() {
  if (await portOpen()) {
    console.error(`camera roll benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const profile = tempDir("roll-profile");
  const desktop = path.join(profile, "Desktop");
  let photoSize = 0;
  for (const n of SIZES) photoSize = makePhotos(path.join(desktop, `Roll ${n}`), n);
  if (DISTINCT_ROW) makeDistinctCopies(path.join(desktop, "Distinct 300"), 300, path.join(desktop, `Roll ${SIZES[0]}`));
  const traceDir = process.env.GALLERY_TRACE_DIR;
  if (traceDir) fs.mkdirSync(traceDir, { recursive: true });

  const server = await startGallery(profile);
  const rows = [];
  for (const mode of MODES) {
    for (const n of SIZES) rows.push({ mode, n, label: `${n} photos, ${mode}`, hash: `#/Roll%20${n}`, runs: [] });
    if (DISTINCT_ROW) rows.push({ mode, n: 300, label: `300 distinct files, ${mode}`, hash: "#/Distinct%20300", runs: [] });
  }
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const row of rows) {
        const traceFile = traceDir && path.join(traceDir, `roll-${row.mode}-${row.n}-${run + 1}.json`);
        const r = await measure(row.hash, server.child.pid, row.mode, traceFile);
        row.runs.push(r);
        console.log(`# ${browserName}, ${row.label}, run ${run + 1}: peak ${gb(r.peak.total)} (` +
          Object.entries(r.peak.byType).map(([k, v]) => `${k} ${mb(v)}`).join(", ") +
          `; renderer anonymous ${mb(r.peak.rendererAnon)}), longest task ${r.task.ms.toFixed(0)} ms, ` +
          `last screen shown ${r.lastShownMs} ms after ${r.screens} screens, ${r.imgs} img elements`);
        if (r.task.parts.length) console.log(`#   the longest task: ${r.task.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")}`);
        if (DUMPS) printDumps(row.label, r.dumps);
      }
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }

  const stallName = inFirefox ? "longest frame gap" : "longest main-thread task";
  console.log(`# camera roll benchmark, ${browserName}: JPEGs of 4000x3000 at ${(photoSize / 1e6).toFixed(1)} MB, ` +
    `${VIEWPORT.width}x${VIEWPORT.height}, one screen per ${STEP_MS} ms, ${RUNS} run(s) of each`);
  console.log(`| ${browserName} | peak browser memory | ${stallName} while scrolling | last screen shown after |`);
  console.log("|---|---|---|---|");
  for (const row of rows) {
    console.log(`| ${row.label} | ${row.runs.map((r) => gb(r.peak.total)).join(", ")} | ` +
      `${row.runs.map((r) => r.task.ms.toFixed(0) + " ms").join(", ")} | ${row.runs.map((r) => r.lastShownMs + " ms").join(", ")} |`);
  }
  const yes = (b) => (b ? "met" : "NOT met");
  const [small, big] = SIZES;
  for (const mode of MODES) {
    const of = (n) => rows.find((r) => r.mode === mode && r.n === n && !r.label.includes("distinct"));
    const a = median(of(small).runs.map((r) => r.peak.total)), b = median(of(big).runs.map((r) => r.peak.total));
    const tasks = of(big).runs.concat(of(small).runs).map((r) => r.task.ms);
    console.log(`# ${browserName} ${mode}, a screen per ${STEP_MS} ms: memory, ${big} photos over ${small} (medians): ${(b / a).toFixed(2)} (${gb(b)} over ${gb(a)}); ` +
      `goals: at most 1.25x ${yes(b / a <= 1.25)}, at most 3 GB ${yes(b <= 3 * 2 ** 30)}, ` +
      `no ${inFirefox ? "frame gap" : "task"} over 100 ms ${yes(Math.max(...tasks) <= 100)} (longest ${Math.max(...tasks).toFixed(0)} ms)`);
  }
  console.log(`# camera roll benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
