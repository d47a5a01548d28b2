// The first screen of a folder of camera photos (4000x3000 JPEGs, 300 of them): the time from
// opening the page until every picture tile that meets a 1600x1000 view shows its picture,
// against the floor measured in the same run: a plain grid of <img loading=lazy
// decoding=async> over the same files. On noise-like photos (some 6.5 MB, slow to decode) and
// smooth ones (small files that decode fast), on every core of this machine and on two
// (taskset). A report, not a test: it asserts nothing; its last lines say which goals are met.
//
// GALLERY_BENCH_RUNS sets the runs of each (5); they alternate between the page and the floor.
// It serves the real gallery on port 6789, so it first makes sure that the port is free.
// scripts/bench.sh runs it in a network namespace of its own that has a link besides loopback
// (tests/in_own_network.sh): with loopback alone Chromium counts itself offline, and its plain
// lazy grid then takes 3.7-4.2 s for the noise photos' first screen against 1.3-1.9 s, while
// the page takes the same, which would flatter the page.
import { spawnSync } from "node:child_process";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import {
  launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, PORT,
} from "../../tests/page/support/harness.mjs";
import { makePhotos, writePlainGrid, median } from "./bench_support.mjs";

const PHOTOS = 300;
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 5);
const VIEWPORT = { width: 1600, height: 1000 };
const TWO_CORES = "0,1";

// The page's clock when every picture that meets the view shows: the gallery marks a shown
// tile "ok", the plain grid's images are complete. How many there were, too.
function firstScreen(page) {
  return page.waitForFunction(() => {
    const inView = (e) => { const r = e.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight && r.width > 0; };
    const tiles = [...document.querySelectorAll("#pics .tile")].filter(inView);
    if (tiles.length) return tiles.every((t) => t.classList.contains("ok")) && { ms: performance.now(), n: tiles.length };
    const imgs = [...document.images].filter(inView);
    return imgs.length > 0 && imgs.every((i) => i.complete && i.naturalWidth > 0) && { ms: performance.now(), n: imgs.length };
  }, null, { polling: "raf", timeout: 60000 }).then((h) => h.jsonValue());
}

async function measure(url) {
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext({ viewport: VIEWPORT })).newPage();
    await page.goto(url);
    return await firstScreen(page);
  } finally {
    await browser.close();
  }
}

// One set of rows, on the cores this process may use.
async function runHere() {
  const profile = tempDir("first-profile");
  const desktop = path.join(profile, "Desktop");
  const rows = [];
  for (const kind of ["noise", "smooth"]) {
    const dir = path.join(desktop, kind);
    const size = makePhotos(dir, PHOTOS, { kind });
    const plain = path.join(profile, `plain-${kind}.html`);
    writePlainGrid(plain, dir);
    rows.push({ kind, size, page: pageUrl(`#/${kind}`), plain: pathToFileURL(plain).href, pageRuns: [], plainRuns: [] });
  }
  const server = await startGallery(profile);
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const row of rows) {
        row.pageRuns.push(await measure(row.page));
        row.plainRuns.push(await measure(row.plain));
      }
    }
  } finally {
    await server.stop();
    removeDir(profile);
  }
  return rows;
}

const secs = (ms) => (ms / 1000).toFixed(2) + " s";
const span = (xs) => `${secs(median(xs))} (${secs(Math.min(...xs))}–${secs(Math.max(...xs))})`;

async function main() {
  if (process.env.FIRST_SCREEN_CHILD) {
    process.stdout.write(JSON.stringify(await runHere()));
    return;
  }
  if (await portOpen()) {
    console.error(`first screen benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const self = fileURLToPath(import.meta.url);
  const sets = [];
  for (const [label, prefix] of [[`all ${os.availableParallelism()} cores`, []], ["2 cores", ["taskset", "-c", TWO_CORES]]]) {
    const cmd = [...prefix, process.execPath, self];
    const r = spawnSync(cmd[0], cmd.slice(1), { env: { ...process.env, FIRST_SCREEN_CHILD: "1" }, encoding: "utf8", maxBuffer: 1 << 24 });
    if (r.status !== 0) throw new Error(`first screen run on ${label} failed: ${r.stderr}`);
    sets.push({ label, rows: JSON.parse(r.stdout) });
  }
  console.log(`# first screen benchmark: ${PHOTOS} JPEGs of 4000x3000, ${VIEWPORT.width}x${VIEWPORT.height}, ${RUNS} runs of each`);
  console.log("| | photos | tiles in view | the page: median (range) | plain lazy grid: median (range) | page over plain (medians) |");
  console.log("|---|---|---|---|---|---|");
  const ratios = [];
  for (const set of sets) {
    for (const row of set.rows) {
      const p = row.pageRuns.map((r) => r.ms), f = row.plainRuns.map((r) => r.ms);
      const ratio = median(p) / median(f);
      ratios.push(ratio);
      console.log(`| ${set.label} | ${row.kind}, ${(row.size / 1e6).toFixed(2)} MB | ${row.pageRuns[0].n} / ${row.plainRuns[0].n} | ` +
        `${span(p)} | ${span(f)} | ${ratio.toFixed(2)} |`);
    }
  }
  console.log(`# goal: the first screen no later than in the plain lazy grid, in every row: ${ratios.every((r) => r <= 1) ? "met" : "NOT met"}`);
  console.log(`# first screen benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
