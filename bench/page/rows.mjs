// Justified rows on real folders: the layout-shift score (the browser's layout-shift entries
// without recent input) while 500 mixed camera photos (landscapes 4000x3000, portraits 3000x4000
// and panoramas 8000x2000, noise-like JPEGs of several MB) load and are scrolled; the same photos
// in still views, frame by frame (tiles are placed by transform, which the score does not see):
// drawn tiles that moved, and pictures drawn at a shape not their own once loaded; and the
// longest main-thread task while a folder of 20,000 pictures is opened and scrolled through.
// Each against the same run of the page in square tiles, the floor. A report, not a test: it
// asserts nothing; its last line says which goals are met.
//
// GALLERY_BENCH_RUNS sets the runs of each (2). It serves the real gallery on port 6789, so it
// first makes sure that the port is free; scripts/bench.sh runs it in a network namespace of its
// own (tests/in_own_network.sh).
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import {
  launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, PORT,
} from "../../tests/page/support/harness.mjs";
import { png, paint } from "../../tests/page/support/pictures.mjs";
import { longestTask } from "./trace_tasks.mjs";
import { traced, median } from "./bench_support.mjs";
import { watchStill } from "../../tests/page/support/still-view.mjs";

const RUNS = +(process.env.GALLERY_BENCH_RUNS || 2);
const VIEWPORT = { width: 1600, height: 1000 };
const MIXED = 500, LARGE = 20000;
const SHAPES = { L: [4000, 3000], P: [3000, 4000], W: [8000, 2000] };
const shapeAt = (i) => "LLPLWPLLPPLWLPLLLPWL"[i % 20];

function makeFolders(desktop) {
  const mixed = path.join(desktop, "Mixed");
  fs.mkdirSync(mixed, { recursive: true });
  const originals = {};
  for (const [k, [w, h]] of Object.entries(SHAPES)) {
    originals[k] = [0, 1].map((v) => {
      const file = path.join(mixed, `orig_${k}${v}.jpg`);
      execFileSync("/usr/bin/convert", ["-size", `${w}x${h}`, `xc:hsl(${v * 120 + w % 360},45%,50%)`,
        "-attenuate", "2", "+noise", "Gaussian", "-quality", "85", file]);
      return file;
    });
  }
  for (let i = 0; i < MIXED; i++) {
    const k = shapeAt(i);
    fs.linkSync(originals[k][i % 2], path.join(mixed, `IMG_${String(i).padStart(4, "0")}.jpg`));
  }
  for (const list of Object.values(originals)) for (const f of list) fs.unlinkSync(f);
  const large = path.join(desktop, "Large");
  fs.mkdirSync(large);
  const small = Object.values({ L: [40, 30], P: [30, 40], W: [80, 20] }).map(([w, h], k) => png(w, h, paint(k * 100, w, h)));
  const order = [0, 0, 1, 0, 2];
  for (let i = 0; i < LARGE; i++) fs.writeFileSync(path.join(large, `IMG_${i}.png`), small[order[i % 5]]);
}

async function openIn(browser, shape, hash, options = { viewport: VIEWPORT }) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.addInitScript((s) => localStorage.setItem("gallery.tiles", s), shape);
  await page.addInitScript(() => {
    window.__shift = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.__shift += e.value;
    }).observe({ type: "layout-shift", buffered: true });
  });
  await page.goto(pageUrl(hash));
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length > 0, null, { timeout: 60000 });
  await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
  return { context, page };
}

// The mixed photos: down the folder a screen at a time with pauses to read, then back up.
async function mixedRun(browser, shape) {
  const { context, page } = await openIn(browser, shape, "#/Mixed");
  await page.waitForTimeout(1500);
  for (let k = 0; k < 30; k++) {
    await page.mouse.wheel(0, k < 20 ? 800 : -1200);
    await page.waitForTimeout(k % 3 === 2 ? 900 : 250);
  }
  await page.waitForTimeout(1500);
  const shift = await page.evaluate(() => window.__shift);
  await context.close();
  return shift;
}

// Still views of the mixed photos, on a fresh page each (no size learned yet): the top, then a
// quarter of the way down, half, three quarters and the bottom, each watched frame by frame
// until every picture in view has loaded and is drawn.
const STILL = [
  ["1600 px", { viewport: VIEWPORT }, 1],
  ["390 px, touch", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }, 1],
  ["1600 px, CPU slowed 6x", { viewport: VIEWPORT }, 6],
];
const ratioOf = (name) => { const [w, h] = SHAPES[shapeAt(+name.match(/\d+/)[0])]; return w / h; };
async function stillRun(browser, shape, options, slower) {
  const { context, page } = await openIn(browser, shape, "#/Mixed", options);
  if (slower > 1) await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate: slower });
  const out = { moved: 0, most: 0, wrong: 0, unsettled: 0 };
  for (const place of [0, 0.25, 0.5, 0.75, 1]) {
    const seen = await watchStill(page, "Mixed", { to: place, most: 60000 });
    out.moved += seen.moves.length;
    if (!seen.settled) out.unsettled++;
    // Square tiles crop every picture to a square: only rows have shapes to keep.
    if (shape === "rows") out.wrong += seen.tiles.filter((t) => Math.abs(t.w / t.h - ratioOf(t.name)) / ratioOf(t.name) > 0.02).length;
  }
  await context.close();
  return out;
}

// The 20,000 pictures: opened (from another folder), swept through with the wheel, to the end
// and back to the top.
async function largeRun(browser, shape) {
  const { context, page } = await openIn(browser, shape, "#/Mixed");
  const categories = ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "v8"];
  const opening = await traced(page, categories, async () => {
    await page.evaluate(() => { location.hash = "#/Large"; });
    await page.waitForFunction(() => document.getElementById("main").dataset.folder === "Large" &&
      document.querySelectorAll("#pics .tile.ok").length > 0, null, { timeout: 60000 });
  });
  const scrolling = await traced(page, categories, async () => {
    for (let k = 0; k < 40; k++) { await page.mouse.wheel(0, 1500); await page.waitForTimeout(60); }
    await page.waitForTimeout(500);
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page.waitForTimeout(800);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForTimeout(800);
    for (let k = 0; k < 20; k++) { await page.mouse.wheel(0, 700); await page.waitForTimeout(120); }
  });
  const imgs = await page.evaluate(() => document.images.length);
  await context.close();
  return { open: longestTask(opening), task: longestTask(scrolling), imgs };
}

async function main() {
  if (await portOpen()) {
    console.error(`rows benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const profile = tempDir("rows-profile");
  makeFolders(path.join(profile, "Desktop"));
  const server = await startGallery(profile);
  const rows = {};
  for (const shape of ["rows", "square"]) rows[shape] = { shift: [], task: [], open: [], imgs: [], still: STILL.map(() => []) };
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const shape of ["rows", "square"]) {
        const browser = await launchBrowser();
        try {
          rows[shape].shift.push(await mixedRun(browser, shape));
          for (const [k, [, options, slower]] of STILL.entries()) rows[shape].still[k].push(await stillRun(browser, shape, options, slower));
          const r = await largeRun(browser, shape);
          rows[shape].task.push(r.task);
          rows[shape].open.push(r.open);
          rows[shape].imgs.push(r.imgs);
          console.log(`# ${shape}, run ${run + 1}: opening ${r.open.ms.toFixed(0)} ms (` +
            `${r.open.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")}), scrolling ${r.task.ms.toFixed(0)} ms (` +
            `${r.task.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")})`);
        } finally {
          await browser.close();
        }
      }
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }
  console.log(`# rows benchmark: ${MIXED} mixed camera photos and ${LARGE} small pictures, ${VIEWPORT.width}x${VIEWPORT.height}, ${RUNS} runs of each`);
  console.log("| | layout shift, mixed photos loading and scrolled | longest task scrolling 20,000 pictures | opening them | img elements at the end |");
  console.log("|---|---|---|---|---|");
  for (const [shape, r] of Object.entries(rows)) {
    console.log(`| ${shape === "rows" ? "justified rows" : "square tiles (floor)"} | ${r.shift.map((s) => s.toFixed(4)).join(", ")} | ` +
      `${r.task.map((t) => `${t.ms.toFixed(0)} ms`).join(", ")} | ${r.open.map((t) => `${t.ms.toFixed(0)} ms`).join(", ")} | ${r.imgs.join(", ")} |`);
  }
  console.log("| still views of the mixed photos, 5 places each run | justified rows: drawn tiles that moved, drawn at a shape not their own | square tiles (floor): drawn tiles that moved |");
  console.log("|---|---|---|");
  const views = (list, wrong) => list.map((v) => `${v.moved}${wrong ? `, ${v.wrong}` : ""}${v.unsettled ? ` (${v.unsettled} views not loaded in 60 s)` : ""}`).join("; ");
  STILL.forEach(([name], k) => console.log(`| ${name} | ${views(rows.rows.still[k], true)} | ${views(rows.square.still[k], false)} |`));
  const all = (shape) => rows[shape].still.flat();
  const moved = all("rows").reduce((n, v) => n + v.moved, 0), movedFloor = all("square").reduce((n, v) => n + v.moved, 0);
  const wrong = all("rows").reduce((n, v) => n + v.wrong, 0), unsettled = all("rows").reduce((n, v) => n + v.unsettled, 0);
  const worst = rows.rows.task.slice().sort((a, b) => b.ms - a.ms)[0];
  const shift = Math.max(...rows.rows.shift), task = worst.ms;
  const yes = (b) => (b ? "met" : "NOT met");
  const open = Math.max(...rows.rows.open.map((t) => t.ms)), openFloor = median(rows.square.open.map((t) => t.ms));
  console.log(`# rows: longest task while scrolling ${task.toFixed(0)} ms (${worst.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ")}), ` +
    `${(task / median(rows.square.task.map((t) => t.ms))).toFixed(2)}x the square tiles'; opening the folder ${open.toFixed(0)} ms, ` +
    `${(open / openFloor).toFixed(2)}x the square tiles'; goals: layout shift at most 0.1 ${yes(shift <= 0.1)} (${shift.toFixed(4)}), ` +
    `nothing drawn moving in a still view ${yes(moved <= movedFloor)} (${moved}, square tiles ${movedFloor}), ` +
    `every drawn picture at its own shape once loaded ${yes(wrong === 0 && unsettled === 0)} (${wrong} not${unsettled ? `, ${unsettled} views not loaded` : ""}), ` +
    `no task over 100 ms while scrolling ${yes(task <= 100)}, nor while opening ${yes(open <= 100)}`);
  console.log(`# rows benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
