// Folders that look like albums, on the Desktop of a years/months/events tree of 20 years: how
// soon after the Desktop's own listing every card shows its cover and its count, and the
// longest main-thread task meanwhile. Each year's card takes a picture of its first month's
// first event, so its folder and that month are asked for, 40 listings in all. The floor,
// measured in the same run: a bare page that, once the Desktop is listed, makes the same
// requests over the same addresses, four at a time, and loads the same 20 pictures. And the
// timeline of a camera roll of 20,000 phone-named pictures: the longest task opening it by
// date, and scrolling it, against the same by name. A report, not a test: it asserts nothing;
// its last line says which goals are met.
//
// With root the gallery listens on both loopback addresses (a mount namespace whose /etc/hosts
// names both for localhost, as Windows does), else on the one localhost names. It serves port
// 6789, so scripts/bench.sh runs it in a network namespace of its own (tests/in_own_network.sh).
// GALLERY_BENCH_RUNS sets the runs (3).
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser, startGallery, portOpen, pageUrl, tempDir, removeDir, makeProfile, canNameLocalhost, PORT } from "../../tests/page/support/harness.mjs";
import { yearsTree } from "../../tests/page/support/fixtures.mjs";
import { png, paint } from "../../tests/page/support/pictures.mjs";
import { longestTask } from "./trace_tasks.mjs";
import { traced, median } from "./bench_support.mjs";

const RUNS = +(process.env.GALLERY_BENCH_RUNS || 3);
const VIEWPORT = { width: 1600, height: 1000 };
const YEARS = 20, MONTHS = 12, EVENTS = 3, PICTURES = 4, CAMERA = 20000;
const V4 = "ws://127.0.0.1:6789/", V6 = "ws://[::1]:6789/";
const CATEGORIES = ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "v8"];

function makeDesktop() {
  const profile = makeProfile(yearsTree({ from: 2005, years: YEARS, months: Array.from({ length: MONTHS }, (_, i) => i + 1),
    events: EVENTS, pictures: PICTURES, picture: (hue) => ["jpeg", 320, 240, hue] }));
  // The camera roll in a phone's folder beside the years (hard links to three pictures): the
  // Phone card takes its cover from the camera roll's preview without reading its listing.
  const camera = path.join(profile, "Camera roll");
  fs.mkdirSync(camera);
  const kinds = [[40, 30], [30, 40], [80, 20]].map(([w, h], k) => png(w, h, paint(k * 100, w, h)));
  const originals = kinds.map((bytes, k) => { const f = path.join(profile, `orig${k}.png`); fs.writeFileSync(f, bytes); return f; });
  const t0 = Date.UTC(2018, 0, 1);
  for (let i = 0; i < CAMERA; i++) {
    const when = new Date(t0 + i * 4 * 3600 * 1000 + (i % 7) * 60000).toISOString();
    const name = `${i % 5 ? "IMG" : "PXL"}_${when.slice(0, 10).replace(/-/g, "")}_${when.slice(11, 19).replace(/:/g, "")}.jpg`;
    fs.linkSync(originals[i % 3], path.join(camera, name.replace(".jpg", ".png")));
  }
  fs.mkdirSync(path.join(profile, "Desktop", "Phone"));
  fs.renameSync(camera, path.join(profile, "Desktop", "Phone", "Camera roll"));
  return profile;
}

// In the page: the moment the Desktop's own listing arrives (its one request over localhost),
// and the moment every year's card has its count and its cover shown, each also marked in the
// trace; checked once a frame.
const WATCH = () => {
  const Real = window.WebSocket;
  window.WebSocket = function (url, ...rest) {
    const ws = new Real(url, ...rest);
    if (url.includes("localhost") && window.__listed === undefined) {
      ws.addEventListener("message", () => { window.__listed = performance.now(); console.timeStamp("gallery:listed"); });
    }
    return ws;
  };
  window.WebSocket.prototype = Real.prototype;
  window.__covered = new Promise((resolve) => {
    const check = () => {
      const cards = [...document.querySelectorAll("#folders .card")];
      if (window.__listed !== undefined && cards.length && cards.every((c) => c.querySelector(".count")?.textContent && c.classList.contains("ok"))) {
        console.timeStamp("gallery:covered");
        resolve({ ms: performance.now() - window.__listed, cards: cards.length });
      } else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
};

// The trace's events between two of the page's time stamps, with the threads' names.
function between(events, from, to) {
  const stamp = (m) => events.find((e) => e.name === "TimeStamp" && e.args?.data?.message === m)?.ts;
  const a = stamp(from), b = stamp(to);
  if (a === undefined || b === undefined) throw new Error(`no time stamps ${from} and ${to} in the trace`);
  return events.filter((e) => e.ph === "M" || (e.ts + (e.dur || 0) >= a && e.ts <= b));
}

async function measurePage(browser) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript(WATCH);
  const page = await context.newPage();
  let result;
  const events = await traced(page, CATEGORIES, async () => {
    await page.goto(pageUrl("#/"));
    result = await page.evaluate(() => window.__covered);
  });
  const counts = await page.$$eval("#folders .card .count", (cs) => cs.map((c) => c.textContent.replace(/^, /, "")));
  await context.close();
  if (result.cards !== YEARS + 1 || counts.filter((c) => c === `${MONTHS} folders`).length !== YEARS || !counts.includes("1 folder")) {
    throw new Error(`the cards are not those of the tree: ${counts.join("; ")}`);
  }
  return { ms: result.ms, task: longestTask(between(events, "gallery:listed", "gallery:covered")) };
}

// The floor: once the Desktop is listed (over localhost, as the page does), each year's folder
// and its first month's, four at a time over the addresses given, each to the least busy; then
// the first event's preview of each (and the phone's camera roll's), loaded in an img.
function writeBarePage(file) {
  fs.writeFileSync(file, `<!doctype html><meta charset="utf-8"><title>bare covers</title>
<style>img { width: 200px; height: 136px; object-fit: cover; }</style><body><script>
function ask(url, rel) {
  return new Promise((done) => {
    const ws = new WebSocket(url);
    let reply = null;
    ws.onopen = () => ws.send("gallery:" + rel);
    ws.onmessage = (e) => { reply = e.data; };
    ws.onerror = () => {};
    ws.onclose = () => done(reply ? JSON.parse(reply) : []);
  });
}
const byName = (a, b) => a.name.localeCompare(b.name, undefined, { numeric: true });
async function covers(urls, most) {
  const desktop = await ask("ws://localhost:6789/", "");
  const t0 = performance.now();
  const lanes = urls.map((url) => ({ url, busy: 0 }));
  const queue = desktop.filter((e) => e.type === "folder").map((e) => ({ rel: e.name, card: e.name, level: 1 }));
  const loads = [];
  let busy = 0;
  await new Promise((resolve) => {
    const pump = () => {
      while (busy < most && queue.length) {
        const job = queue.shift(), lane = lanes.reduce((a, b) => (b.busy < a.busy ? b : a));
        busy++; lane.busy++;
        ask(lane.url, job.rel).then((entries) => {
          busy--; lane.busy--;
          const folders = entries.filter((e) => e.type === "folder").sort(byName);
          const withPreview = folders.find((f) => f.preview !== "none");
          if (withPreview) {
            const img = new Image();
            loads.push(new Promise((r) => { img.onload = img.onerror = r; }));
            img.src = "file://" + withPreview.preview.split("/").map(encodeURIComponent).join("/");
            document.body.appendChild(img);
          } else if (folders.length && job.level < 3) queue.push({ rel: job.rel + "/" + folders[0].name, card: job.card, level: job.level + 1 });
          pump();
        });
      }
      if (!busy && !queue.length) resolve();
    };
    pump();
  });
  await Promise.all(loads);
  return { ms: performance.now() - t0, pictures: loads.length };
}
</script>`);
}

async function measureBare(browser, bare, urls) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  await page.goto(pathToFileURL(bare).href);
  const r = await page.evaluate((u) => covers(u, 4), urls);
  await context.close();
  if (r.pictures !== YEARS + 1) throw new Error(`the bare page loaded ${r.pictures} covers`);
  return r.ms;
}

// The camera roll, opened from the Desktop in the order given, then swept through with the
// wheel, to the end and back: the longest task of each.
async function measureTimeline(browser, order) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript((o) => localStorage.setItem("gallery.sort", o), order);
  const page = await context.newPage();
  await page.goto(pageUrl("#/"));
  await page.waitForFunction(() => document.getElementById("main").dataset.folder === "");
  await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
  const opening = await traced(page, CATEGORIES, async () => {
    await page.evaluate(() => { location.hash = "#/Phone/Camera%20roll"; });
    await page.waitForFunction(() => document.getElementById("main").dataset.folder === "Phone/Camera roll" &&
      document.querySelectorAll("#pics .tile.ok").length > 0, null, { timeout: 60000 });
  });
  const scrolling = await traced(page, CATEGORIES, async () => {
    for (let k = 0; k < 40; k++) { await page.mouse.wheel(0, 1500); await page.waitForTimeout(60); }
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page.waitForTimeout(600);
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForTimeout(600);
  });
  const heads = await page.evaluate(() => document.querySelectorAll("#pics .group-head").length);
  await context.close();
  if (order !== "asc" && !heads) throw new Error("the timeline shows no headings");
  return { open: longestTask(opening), scroll: longestTask(scrolling) };
}

const ms = (x) => `${x.toFixed(0)} ms`;
const parts = (t) => t.parts.map((p) => `${p.name} ${p.ms.toFixed(0)} ms`).join(", ");

async function main() {
  if (await portOpen()) {
    console.error(`albums benchmark not run: port ${PORT} is in use by another program`);
    process.exit(1);
  }
  const started = Date.now();
  const profile = makeDesktop();
  const bare = path.join(profile, "bare.html");
  writeBarePage(bare);
  const both = canNameLocalhost;
  const urls = both ? [V4, V6] : [V4];
  const rows = { page: [], task: [], bare: [], dateOpen: [], dateScroll: [], nameOpen: [], nameScroll: [] };
  const server = await startGallery(profile, both ? { localhost: ["127.0.0.1", "::1"] } : {});
  const browser = await launchBrowser();
  try {
    for (let run = 0; run < RUNS; run++) {
      rows.bare.push(await measureBare(browser, bare, urls));
      const p = await measurePage(browser);
      rows.page.push(p.ms);
      rows.task.push(p.task);
      console.log(`# run ${run + 1}: covers and counts after ${ms(p.ms)}, longest task meanwhile ${ms(p.task.ms)} (${parts(p.task)}); floor ${ms(rows.bare[run])}`);
      const byDate = await measureTimeline(browser, "date-desc"), byName = await measureTimeline(browser, "asc");
      rows.dateOpen.push(byDate.open); rows.dateScroll.push(byDate.scroll);
      rows.nameOpen.push(byName.open); rows.nameScroll.push(byName.scroll);
      console.log(`# run ${run + 1}: 20,000 by date: opening ${ms(byDate.open.ms)} (${parts(byDate.open)}), scrolling ${ms(byDate.scroll.ms)}; ` +
        `by name: opening ${ms(byName.open.ms)}, scrolling ${ms(byName.scroll.ms)}`);
    }
  } finally {
    await browser.close();
    await server.stop();
    removeDir(profile);
  }
  const list = (xs) => xs.map((x) => ms(typeof x === "number" ? x : x.ms)).join(", ");
  console.log(`# albums benchmark: the Desktop of ${YEARS} years (${YEARS} year cards and a phone's, ${YEARS * MONTHS} months, ` +
    `${YEARS * MONTHS * EVENTS} events, ${(YEARS * MONTHS * EVENTS * PICTURES).toLocaleString("en")} pictures), ${VIEWPORT.width}x${VIEWPORT.height}, ` +
    `Chromium, over ${urls.map((u) => u.slice(5, -6)).join(" and ")}, ${RUNS} runs`);
  console.log("| | after the folder's listing | longest task meanwhile |");
  console.log("|---|---|---|");
  console.log(`| the page: every card's cover and count | ${list(rows.page)} | ${list(rows.task)} |`);
  console.log(`| a bare page making the same requests (floor) | ${list(rows.bare)} | |`);
  console.log(`| the timeline of ${CAMERA.toLocaleString("en")} pictures by date: opening, scrolling | ${list(rows.dateOpen)} | ${list(rows.dateScroll)} |`);
  console.log(`| the same by name (floor): opening, scrolling | ${list(rows.nameOpen)} | ${list(rows.nameScroll)} |`);
  const worst = Math.max(...rows.page), task = Math.max(...rows.task.map((t) => t.ms));
  const dateTask = Math.max(...rows.dateOpen.map((t) => t.ms), ...rows.dateScroll.map((t) => t.ms));
  const yes = (b) => (b ? "met" : "NOT met");
  console.log(`# goals: every card's cover and count within 1 s of the folder's listing ${yes(worst <= 1000)} (${ms(worst)} at worst, ` +
    `${(median(rows.page) / median(rows.bare)).toFixed(2)}x the floor's median); no task over 50 ms meanwhile ${yes(task <= 50)} (${ms(task)}); ` +
    `the timeline of ${CAMERA.toLocaleString("en")} pictures: no task over 100 ms opening or scrolling ${yes(dateTask <= 100)} (${ms(dateTask)}, ` +
    `by name ${ms(Math.max(...rows.nameOpen.map((t) => t.ms), ...rows.nameScroll.map((t) => t.ms)))})`);
  console.log(`# albums benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
