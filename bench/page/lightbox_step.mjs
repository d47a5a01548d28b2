// The viewer on camera photos (4000x3000 noise JPEGs of some 6 MB): the time from a click on
// a tile to the picture on screen, then from a click on Next to the next one, with the
// neighbours given time to load ahead, and the longest main-thread task meanwhile. The floor is the same step on 400x300 thumbnails,
// measured in the same run. A report, not a test: it asserts nothing.
//
// It serves the real gallery on port 6789; run it where nothing else holds that port.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {
  launchBrowser, startGallery, pageUrl, tempDir, removeDir,
} from "../../tests/page/support/harness.mjs";

const PHOTOS = 12;
const DISTINCT = 4;      // distinct files; the other names are hard links to them
const STEPS = 8;
const SETTLE_MS = 1500;  // time left to the viewer to load the neighbours ahead

function makeFolder(dir, width, height, quality) {
  fs.mkdirSync(dir, { recursive: true });
  const originals = [];
  for (let i = 0; i < DISTINCT; i++) {
    const file = path.join(dir, `IMG_${String(i + 1).padStart(4, "0")}.jpg`);
    execFileSync("/usr/bin/convert", ["-size", `${width}x${height}`, `xc:hsl(${i * 90},45%,50%)`,
      "-attenuate", "2", "+noise", "Gaussian", "-quality", String(quality), file]);
    originals.push(file);
  }
  for (let i = DISTINCT; i < PHOTOS; i++) {
    fs.linkSync(originals[i % DISTINCT], path.join(dir, `IMG_${String(i + 1).padStart(4, "0")}.jpg`));
  }
}

// Milliseconds from the click on Next until the next picture is on the stage, decoded (a
// picture put up before its decode is done waits here for it), and two frames went by.
function stepOnce(page, name, click = "#v-next") {
  return page.evaluate(([n, sel]) => new Promise((resolve) => {
    const since = window.__longTasks.length;
    const t0 = performance.now();
    document.querySelector(sel).click();
    const check = () => {
      const img = document.getElementById("v-img");
      if (document.getElementById("v-name").textContent !== n || !img.classList.contains("ok")) {
        requestAnimationFrame(check);
        return;
      }
      img.decode().catch(() => {}).then(() => requestAnimationFrame(() => requestAnimationFrame(() => resolve({
        ms: performance.now() - t0,
        longest: Math.max(0, ...window.__longTasks.slice(since)),
      }))));
    };
    check();
  }), [name, click]);
}

async function measure(browser, folder) {
  const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
  await context.addInitScript(() => {
    window.__longTasks = [];
    new PerformanceObserver((l) => { for (const e of l.getEntries()) window.__longTasks.push(e.duration); })
      .observe({ type: "longtask" });
  });
  const page = await context.newPage();
  await page.goto(pageUrl(`#/${folder}`));
  await page.waitForFunction((f) => document.getElementById("main").dataset.folder === f &&
    [...document.querySelectorAll("#pics .tile")].every((t) => t.matches(".ok, .bad")), folder, { timeout: 60000 });
  const open = await stepOnce(page, "IMG_0001.jpg", "#pics .tile[title='IMG_0001.jpg']");
  const steps = [];
  for (let i = 2; i < 2 + STEPS; i++) {
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    steps.push(await stepOnce(page, `IMG_${String(i).padStart(4, "0")}.jpg`));
  }
  await context.close();
  const ms = steps.map((s) => s.ms).sort((a, b) => a - b);
  return { open: open.ms, median: ms[ms.length >> 1], worst: ms[ms.length - 1],
    longest: Math.max(open.longest, ...steps.map((s) => s.longest)) };
}

const profile = tempDir("lightbox-bench");
try {
  makeFolder(path.join(profile, "Desktop", "Camera"), 4000, 3000, 92);
  makeFolder(path.join(profile, "Desktop", "Thumbs"), 400, 300, 92);
  const server = await startGallery(profile);
  const browser = await launchBrowser();
  try {
    const thumbs = await measure(browser, "Thumbs");
    const camera = await measure(browser, "Camera");
    const f = (x) => x.toFixed(0).padStart(5) + " ms";
    const r = (k) => (camera[k] / thumbs[k]).toFixed(2).padStart(8);
    console.log("                    open shown   Next: median     worst    longest task");
    for (const [label, m] of [["thumbnails (floor)", thumbs], ["camera photos", camera]]) {
      console.log(`${label.padEnd(20)}${f(m.open)}        ${f(m.median)}  ${f(m.worst)}  ${f(m.longest)}`);
    }
    console.log(`${"ratio camera/floor".padEnd(20)}${r("open")}        ${r("median")}  ${r("worst")}`);
  } finally {
    await browser.close();
    await server.stop();
  }
} finally {
  removeDir(profile);
}
