// Pictures side by side keeping up with the pointer: four camera photos (4000x3000 noise-like
// JPEGs of some 6 MB) compared, zoomed in and out with the wheel about points of one pane and
// panned with a drag, all four following in step, and the longest main-thread task meanwhile
// (from a Chromium trace). The floor is the same wheel and drag on one of those photos in the
// viewer, measured in the same run. A report, not a test: it asserts nothing; its last line says
// whether the goal (no task over 50 ms) is met.
//
// GALLERY_BENCH_RUNS sets the runs of each (3). It serves the real gallery on port 6789;
// scripts/bench.sh runs it in a network namespace of its own (tests/in_own_network.sh).
import path from "node:path";
import { launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, PORT } from "../../tests/page/support/harness.mjs";
import { longestTask } from "./trace_tasks.mjs";
import { makePhotos, traced, median } from "./bench_support.mjs";

const RUNS = +(process.env.GALLERY_BENCH_RUNS || 3);
const VIEWPORT = { width: 1600, height: 1000 };
const PHOTOS = ["IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "IMG_0004.jpg"];
const CATEGORIES = ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "v8"];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The wheel in and out about a few points, and drags between: about one pointer event a frame.
// Returns how many pictures were zoomed in (zoomed() in the page) after the first wheel.
async function gestures(page, [cx, cy, w, h], zoomed) {
  const points = [[0.2, 0.3], [-0.25, 0.1], [0.1, -0.3]].map(([u, v]) => [cx + u * w, cy + v * h]);
  let moved = null;
  for (const [x, y] of points) {
    await page.mouse.move(x, y);
    for (let k = 0; k < 10; k++) { await page.mouse.wheel(0, -120); await sleep(16); }
    if (moved === null) moved = await page.evaluate(zoomed);
    await page.mouse.down();
    for (let k = 1; k <= 30; k++) { await page.mouse.move(x - k * 8, y + k * 5); await sleep(16); }
    await page.mouse.up();
    for (let k = 0; k < 6; k++) { await page.mouse.wheel(0, 120); await sleep(16); }
  }
  for (let k = 0; k < 10; k++) { await page.mouse.wheel(0, 240); await sleep(16); }
  return moved;
}

// Opens hash, waits for what `ready` says and for the pictures in `imgs` to be decoded, then
// traces the gestures over the element `area`; `zoomed` counts the pictures zoomed in.
async function measure(browser, hash, ready, imgs, area, zoomed) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  await page.goto(pageUrl(hash));
  await page.waitForFunction(ready, null, { timeout: 120000 });
  await page.evaluate((sel) => Promise.all([...document.querySelectorAll(sel)].map((i) => i.decode())), imgs);
  await sleep(500);
  const box = await page.$eval(area, (e) => { const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height]; });
  let moved = 0;
  const events = await traced(page, CATEGORIES, async () => { moved = await gestures(page, box, zoomed); });
  await context.close();
  return { ...longestTask(events), zoomed: moved };
}

async function main() {
  if (await portOpen()) {
    console.error(`compare benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const profile = tempDir("compare-bench");
  const size = makePhotos(path.join(profile, "Desktop", "Camera"), PHOTOS.length, { distinct: PHOTOS.length });
  const server = await startGallery(profile);
  const results = { compare: [], viewer: [] };
  try {
    for (let run = 0; run < RUNS; run++) {
      const browser = await launchBrowser();
      try {
        results.viewer.push(await measure(browser, `#/Camera?view=${PHOTOS[0]}`,
          () => document.getElementById("v-img").classList.contains("ok"), "#v-img", "#stage",
          () => +document.getElementById("stage").classList.contains("can-pan")));
        results.compare.push(await measure(browser, `#/Camera?compare=${PHOTOS.join(",")}`,
          () => document.querySelectorAll("#c-panes img.ok").length === 4, "#c-panes img", "#c-panes .c-pane .c-stage",
          () => document.querySelectorAll("#c-panes .c-pane.can-pan").length));
      } finally {
        await browser.close();
      }
      const [v, c] = [results.viewer[run], results.compare[run]];
      console.log(`# run ${run + 1}: viewer ${v.ms.toFixed(0)} ms, compare ${c.ms.toFixed(0)} ms (` +
        `${c.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")}); pictures zoomed by the wheel: ` +
        `${v.zoomed} of 1 in the viewer, ${c.zoomed} of ${PHOTOS.length} side by side`);
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }
  const ms = (list) => list.map((t) => `${t.ms.toFixed(0)} ms`).join(", ");
  console.log(`# compare benchmark: ${PHOTOS.length} photos of 4000x3000 at ${(size / 1e6).toFixed(1)} MB, ${VIEWPORT.width}x${VIEWPORT.height}, ${RUNS} runs`);
  console.log("| | longest main-thread task while zooming and panning | most CPU time in one task |");
  console.log("|---|---|---|");
  console.log(`| one photo in the viewer (floor) | ${ms(results.viewer)} | ${results.viewer.map((t) => `${t.mostCpuMs.toFixed(0)} ms`).join(", ")} |`);
  console.log(`| four side by side, in step | ${ms(results.compare)} | ${results.compare.map((t) => `${t.mostCpuMs.toFixed(0)} ms`).join(", ")} |`);
  const worst = results.compare.slice().sort((a, b) => b.ms - a.ms)[0];
  const floor = median(results.viewer.map((t) => t.ms));
  console.log(`# compare: longest task ${worst.ms.toFixed(0)} ms (${worst.cpuMs.toFixed(0)} ms on the CPU; ` +
    `${worst.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")}), ${(worst.ms / floor).toFixed(2)}x the viewer's ` +
    `${floor.toFixed(0)} ms; goal: no task over 50 ms ${worst.ms <= 50 && results.compare.every((t) => t.zoomed === PHOTOS.length) ? "met" : "NOT met"}`);
  console.log(`# compare benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
