// The page on a camera folder: 300 photos of 4000x3000 pixels, some 6.5 MB each, against two
// floors measured in the same run: the page on the same folder as 400x300 thumbnails, and a
// plain grid of <img loading=lazy decoding=async> over the camera photos. For each it reports
// the time to a loaded first screen, the longest main-thread task while scrolling 20 screens
// (down to the end, back up, down again) from a Chromium performance trace, and the summed
// resident memory of the browser's processes. A report, not a test: it asserts nothing.
//
// It serves the real gallery on port 6789, so it first makes sure that the port is free.
// scripts/bench.sh runs it in a network namespace of its own that has a link besides loopback
// (tests/in_own_network.sh): with loopback alone Chromium counts itself offline and loads file
// pictures several times slower, which would make the comparison meaningless.
//
// GALLERY_BENCH_RUNS sets the number of runs (3), GALLERY_TRACE_DIR keeps the traces there
// (for chrome://tracing or Perfetto), GALLERY_TRACE_CATEGORIES replaces the trace categories.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import {
  launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, PORT,
} from "../../tests/page/support/harness.mjs";
import { longestTask } from "./trace_tasks.mjs";
import { makePhotos, writePlainGrid, browserMemory, traced, gb, median } from "./bench_support.mjs";

const PHOTOS = 300;
const DISTINCT = 6;       // distinct files; the other names are hard links to them
const SCREENS = 20;
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 3);
const VIEWPORT = { width: 1600, height: 1000 };
const CATEGORIES = (process.env.GALLERY_TRACE_CATEGORIES ||
  "toplevel,devtools.timeline,disabled-by-default-devtools.timeline,blink.image,v8").split(",");

// Resolves with the page's clock when every picture tile that meets the viewport shows its
// picture: the gallery marks a shown tile "ok", the plain grid's images are complete.
function firstScreen(page) {
  return page.waitForFunction(() => {
    const inView = (e) => { const r = e.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight && r.width > 0; };
    const tiles = [...document.querySelectorAll("#pics .tile")].filter(inView);
    if (tiles.length) return tiles.every((t) => t.classList.contains("ok")) && performance.now();
    const imgs = [...document.images].filter(inView);
    return imgs.length > 0 && imgs.every((i) => i.complete && i.naturalWidth > 0) && performance.now();
  }, null, { polling: "raf", timeout: 60000 }).then((h) => h.jsonValue());
}

// Scrolls one screen at a time, reversing at either end, and notes the memory after each step.
async function scrollScreens(page, onStep) {
  await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
  let dir = 1;
  for (let i = 0; i < SCREENS; i++) {
    const room = await page.evaluate((d) => d > 0
      ? document.documentElement.scrollHeight - innerHeight - scrollY : scrollY, dir);
    if (room < 1) dir = -dir;
    await page.mouse.wheel(0, dir * VIEWPORT.height);
    await page.waitForTimeout(450);
    onStep();
  }
}

async function measure(url, galleryPid, traceFile) {
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    const page = await context.newPage();
    await page.goto(url);
    const first = await firstScreen(page);
    let rss = browserMemory(galleryPid).total;
    const events = await traced(page, CATEGORIES, () => scrollScreens(page, () => { rss = Math.max(rss, browserMemory(galleryPid).total); }));
    if (traceFile) fs.writeFileSync(traceFile, JSON.stringify({ traceEvents: events }));
    return { first: first / 1000, task: longestTask(events), rss };
  } finally {
    await browser.close();
  }
}

const secs = (s) => s.toFixed(2) + " s";
const span = (xs, f) => { const lo = Math.min(...xs), hi = Math.max(...xs); return lo === hi ? f(lo) : `${f(lo)}–${f(hi)}`; };

async function main() {
  if (await portOpen()) {
    console.error(`page benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const profile = tempDir("bench-profile");
  const desktop = path.join(profile, "Desktop");
  const photoSize = makePhotos(path.join(desktop, "Camera"), PHOTOS, { distinct: DISTINCT });
  makePhotos(path.join(desktop, "Thumbnails"), PHOTOS, { width: 400, height: 300, quality: 90, distinct: DISTINCT });
  const plain = path.join(profile, "plain-grid.html");
  writePlainGrid(plain, path.join(desktop, "Camera"));
  const traceDir = process.env.GALLERY_TRACE_DIR;
  if (traceDir) fs.mkdirSync(traceDir, { recursive: true });

  const server = await startGallery(profile);
  const rows = [
    { label: "the page, camera photos", url: pageUrl("#/Camera"), runs: [] },
    { label: "the page, thumbnails", url: pageUrl("#/Thumbnails"), runs: [] },
    { label: "plain lazy grid, camera photos", url: pathToFileURL(plain).href, runs: [] },
  ];
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const [k, row] of rows.entries()) {
        const traceFile = traceDir && path.join(traceDir, `run${run + 1}-${["camera", "thumbnails", "plain"][k]}.json`);
        row.runs.push(await measure(row.url, server.child.pid, traceFile));
      }
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }

  console.log(`# page benchmark: ${PHOTOS} JPEGs of 4000x3000 at ${(photoSize / 1e6).toFixed(1)} MB, ` +
    `${VIEWPORT.width}x${VIEWPORT.height}, ${RUNS} runs of each, ${SCREENS} screens scrolled per run`);
  console.log("| | first screen loaded | longest main-thread task while scrolling | most CPU time in one task | browser memory (summed RSS) |");
  console.log("|---|---|---|---|---|");
  for (const row of rows) {
    const tasks = row.runs.map((r) => r.task.ms / 1000);
    console.log(`| ${row.label} | ${span(row.runs.map((r) => r.first), secs)} | ` +
      `${row.runs.map((r) => secs(r.task.ms / 1000)).join(", ")}; over 0.1 s in ${tasks.filter((t) => t > 0.1).length} of ${RUNS} | ` +
      `${row.runs.map((r) => secs(r.task.mostCpuMs / 1000)).join(", ")} | ` +
      `${span(row.runs.map((r) => r.rss), gb)} |`);
  }
  const [camera, thumbs, plainRow] = rows;
  console.log(`# first screen, the page over the plain grid (medians): ` +
    `${(median(camera.runs.map((r) => r.first)) / median(plainRow.runs.map((r) => r.first))).toFixed(2)}`);
  console.log(`# memory, camera photos over thumbnails (medians): ` +
    `${(median(camera.runs.map((r) => r.rss)) / median(thumbs.runs.map((r) => r.rss))).toFixed(2)}`);
  const cameraFirst = median(camera.runs.map((r) => r.first)), plainFirst = median(plainRow.runs.map((r) => r.first));
  const memoryRatio = median(camera.runs.map((r) => r.rss)) / median(thumbs.runs.map((r) => r.rss));
  const yes = (b) => (b ? "met" : "NOT met");
  console.log(`# goals: no task over 0.1 s in any run ${yes(camera.runs.every((r) => r.task.ms <= 100))} ` +
    `(none over 0.1 s of CPU time: ${yes(camera.runs.every((r) => r.task.mostCpuMs <= 100))}); ` +
    `first screen no slower than the plain grid ${yes(cameraFirst <= plainFirst)}; ` +
    `memory at most 1.5x the thumbnails' ${yes(memoryRatio <= 1.5)}`);
  const worst = camera.runs.map((r) => r.task).sort((a, b) => b.ms - a.ms)[0];
  console.log(`# the page's longest task on the camera photos: ${worst.ms.toFixed(0)} ms (${worst.cpuMs.toFixed(0)} ms on the CPU)` +
    (worst.parts.length ? `, of which ${worst.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")}` : ""));
  console.log(`# page benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
