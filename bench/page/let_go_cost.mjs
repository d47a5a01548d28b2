// What a picture let go costs Chromium's collector: a bare page loads 20 pictures into <img>
// elements, lets go of them, and times one full collection (gc(), with --expose-gc) against one
// with them still held, the floor in the same run. For JPEGs of several file sizes, each loaded
// only, painted at tile size, decoded with decode(), or drawn into a tile-size ImageBitmap
// (createImageBitmap with resizeWidth/resizeHeight) before the element goes. The cost follows
// the file's bytes, whatever was done with the picture: this is the floor under any page that
// lets go of pictures as fast as a looking pace loads them. A report, not a test.
//
// GALLERY_BENCH_RUNS sets the rounds of each (2). Needs no gallery: the page is a file.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser, tempDir, removeDir, inFirefox } from "../../tests/page/support/harness.mjs";
import { makePhotos, median } from "./bench_support.mjs";

const N = 20;
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 2);
const KINDS = [
  { label: "noise 4000x3000", kind: "noise", width: 4000, height: 3000 },
  { label: "noise 2000x1500", kind: "noise", width: 2000, height: 1500 },
  { label: "noise 1000x750", kind: "noise", width: 1000, height: 750 },
  { label: "smooth 4000x3000", kind: "smooth", width: 4000, height: 3000 },
];
const MODES = ["loaded", "painted", "decoded", "tile bitmap"];

// In the page: loads the batch, treats it as `mode` says, then times gc() with the elements
// held and again once they are let go.
async function round({ batch, mode }) {
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  gc(); gc();
  let imgs = await Promise.all(batch.map((u) => new Promise((res) => {
    const i = new Image(); i.onload = i.onerror = () => res(i); i.src = u;
  })));
  const bitmaps = [];
  if (mode === "painted") {
    for (const i of imgs) { i.style.cssText = "width:190px;height:190px;object-fit:cover"; document.body.appendChild(i); }
    await frames(); await new Promise((r) => setTimeout(r, 1000)); await frames();
    for (const i of imgs) i.remove();
  }
  if (mode === "decoded") await Promise.all(imgs.map((i) => i.decode()));
  if (mode === "tile bitmap") for (const i of imgs) bitmaps.push(await createImageBitmap(i, { resizeWidth: 190, resizeHeight: 143 }));
  await frames();
  let t = performance.now(); gc(); const held = performance.now() - t;
  imgs = null;
  await frames();
  t = performance.now(); gc(); const dropped = performance.now() - t;
  window.bitmaps = bitmaps;
  return { held, dropped };
}

async function main() {
  if (inFirefox) { console.error("let_go_cost measures Chromium's collector (gc() with --expose-gc)"); process.exit(2); }
  const dir = tempDir("let-go");
  const blank = path.join(dir, "blank.html");
  fs.writeFileSync(blank, "<!doctype html><body></body>");
  const browser = await launchBrowser({ args: ["--js-flags=--expose-gc"] });
  try {
    const page = await (await browser.newContext({ viewport: { width: 1600, height: 1000 } })).newPage();
    await page.goto(pathToFileURL(blank).href);
    console.log(`# the cost of letting go: ${N} pictures at a time, one full collection timed, ${RUNS} rounds of each`);
    console.log("| file | let go after | collection with them held (floor) | after letting go | per picture | per MB of file |");
    console.log("|---|---|---|---|---|---|");
    const perMb = [];
    for (const k of KINDS) {
      const sub = path.join(dir, k.label.replace(/\W+/g, "-"));
      const bytes = makePhotos(sub, N * MODES.length * RUNS, { kind: k.kind, width: k.width, height: k.height });
      const urls = fs.readdirSync(sub).sort().map((n) => pathToFileURL(path.join(sub, n)).href);
      let next = 0;
      for (const mode of MODES) {
        const rs = [];
        for (let r = 0; r < RUNS; r++) rs.push(await page.evaluate(round, { batch: urls.slice(next, next += N), mode }));
        const held = median(rs.map((r) => r.held)), dropped = median(rs.map((r) => r.dropped));
        const each = (dropped - held) / N, mb = each / (bytes / 1e6);
        if (k.kind === "noise") perMb.push(mb);
        console.log(`| ${k.label}, ${(bytes / 1e6).toFixed(2)} MB | ${mode} | ${held.toFixed(1)} ms | ${dropped.toFixed(1)} ms | ` +
          `${each.toFixed(1)} ms | ${mb.toFixed(1)} ms |`);
      }
    }
    console.log(`# letting go costs the collector ${median(perMb).toFixed(1)} ms per MB of file (median over the noise JPEGs), ` +
      `in one pause: at most ${(100 / median(perMb) / 6.4).toFixed(0)} camera photos of 6.4 MB per collection stay under 100 ms`);
  } finally {
    await browser.close();
    removeDir(dir);
  }
}

await main();
