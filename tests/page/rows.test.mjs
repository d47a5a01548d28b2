// Justified rows, the third tile shape: every picture whole at its own shape, rows filled edge
// to edge, nothing on screen moving while the sizes come in (frame by frame, on camera photos
// that take a while to load), and the sizes kept for coming back.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { galleryForFile, openGallery, closeGallery, shown, tempDir, inFirefox, inViewLoaded } from "./support/harness.mjs";
import { jpeg, paint } from "./support/pictures.mjs";
import { watchStill } from "./support/still-view.mjs";

// Landscapes (4:3), portraits (3:4) and panoramas (4:1), named by their place and shape
// (007_P.jpg), in an order that mixes them unevenly.
const SHAPES = { L: [400, 300], P: [300, 400], W: [800, 200] };
const COUNT = 500;
const shapeAt = (i) => "LLPLWPLLPPLWLPLLLPWL"[i % 20];
// Camera photos, noise-like JPEGs of several MB made with ImageMagick: 4000x3000, portraits,
// 3:2 and 2:3, and a 12000x3000 panorama, named by place and shape (007_W.jpg). The browser
// knows each one's size from its first bytes well before the rest has come.
const CAMERA = { L: [4000, 3000], P: [3000, 4000], W: [12000, 3000], T: [4500, 3000], Q: [3000, 4500] };
const CAMERA_COUNT = 150;
const cameraShapeAt = (i) => "LPLWLTQLLPLLWTLQLLPL"[i % 20];
async function makeCameraFolder(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const originals = {};
  await Promise.all(Object.entries(CAMERA).map(async ([k, [w, h]], n) => {
    originals[k] = path.join(dir, `original_${k}.jpg`);
    await promisify(execFile)("/usr/bin/convert", ["-size", `${w}x${h}`, `xc:hsl(${n * 70},45%,50%)`,
      "-attenuate", "2", "+noise", "Gaussian", "-quality", "85", originals[k]]);
  }));
  // Hard links: each name is a picture of its own to the browser.
  for (let i = 0; i < CAMERA_COUNT; i++) {
    const k = cameraShapeAt(i);
    fs.linkSync(originals[k], path.join(dir, `${String(i).padStart(3, "0")}_${k}.jpg`));
  }
  for (const f of Object.values(originals)) fs.unlinkSync(f);
}

const session = galleryForFile(async () => {
  const profile = tempDir("profile");
  await makeCameraFolder(path.join(profile, "Desktop", "Camera"));
  const dir = path.join(profile, "Desktop", "Mixed");
  fs.mkdirSync(dir, { recursive: true });
  const files = {};
  for (const [k, [w, h]] of Object.entries(SHAPES)) files[k] = [0, 1, 2, 3].map((v) => jpeg(w, h, paint(v * 90 + w % 7 * 10, w, h)));
  for (let i = 0; i < COUNT; i++) {
    const k = shapeAt(i);
    fs.writeFileSync(path.join(dir, `${String(i).padStart(3, "0")}_${k}.jpg`), files[k][i % 4]);
  }
  // Pictures whose sizes the page learns first, under a filter ("seen"), and others it learns
  // only later: two panoramas in every eight (rows of four in the view's middle), and tall
  // portraits at the start and at the end of a folder.
  const seen = jpeg(400, 300, paint(30, 400, 300)), late = jpeg(800, 200, paint(200, 800, 200)), tall = jpeg(152, 304, paint(300, 152, 304));
  const write = (folder, names) => {
    fs.mkdirSync(path.join(profile, "Desktop", folder));
    names.forEach(([name, data], i) => fs.writeFileSync(path.join(profile, "Desktop", folder, `${String(i).padStart(3, "0")}_${name}`), data));
  };
  write("Seen", Array.from({ length: 48 }, (_, i) => (i % 8 === 4 || i % 8 === 5 ? ["late_W.jpg", late] : ["seen_L.jpg", seen])));
  write("Tail", Array.from({ length: 68 }, (_, i) => (i >= 60 ? ["tail_S.jpg", tall] : ["seen_L.jpg", seen])));
  write("Head", Array.from({ length: 48 }, (_, i) => (i < 8 ? ["head_S.jpg", tall] : ["seen_L.jpg", seen])));
  fs.mkdirSync(path.join(profile, "Desktop", "Other"));
  fs.writeFileSync(path.join(profile, "Desktop", "Other", "one.jpg"), files.L[0]);
  return profile;
});

async function chooseRows(page) {
  await page.click("#view-btn");
  await page.check("input[name=tile-shape][value=rows]");
  await page.keyboard.press("Escape");
}

// The tiles drawn in view, each with its box and the shape its name says.
const tilesInView = (page) => page.$$eval("#pics .tile", (ts) => ts.map((t) => {
  const r = t.getBoundingClientRect();
  return { name: t.title, x: r.x, y: r.y, w: r.width, h: r.height, pending: t.classList.contains("pending"), ok: t.classList.contains("ok") };
}).filter((t) => t.y + t.h > 0 && t.y < innerHeight));
// The shape a picture's name ends in: 007_P.jpg is a portrait.
const wantRatio = (name) => { const [w, h] = { L: [4, 3], P: [3, 4], W: [4, 1], T: [3, 2], Q: [2, 3], S: [1, 2] }[name.at(-5)]; return w / h; };
const wrongShapes = (tiles) => tiles.filter((t) => Math.abs(t.w / t.h - wantRatio(t.name)) / wantRatio(t.name) > 0.02)
  .map((t) => `${t.name} ${t.w.toFixed(0)}x${t.h.toFixed(0)}`);
const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };


test("in rows every picture is whole at its own shape, and each row fills the width", async () => {
  const { context, page } = await openGallery(session.browser, "#/Mixed", { viewport: { width: 1280, height: 800 } });
  await shown(page, "Mixed");
  await chooseRows(page);
  await page.waitForFunction(() => {
    const ts = [...document.querySelectorAll("#pics .tile")].filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; });
    return ts.length > 0 && ts.every((t) => t.classList.contains("ok") && !t.classList.contains("pending"));
  });
  const grid = await page.$eval("#pics", (g) => { const r = g.getBoundingClientRect(); return { left: r.left, right: r.right }; });
  const tiles = await tilesInView(page);
  for (const t of tiles) assert.ok(Math.abs(t.w / t.h - wantRatio(t.name)) / wantRatio(t.name) < 0.02, `${t.name} is ${t.w}x${t.h}`);
  const rows = new Map();
  for (const t of tiles) rows.set(Math.round(t.y), [...(rows.get(Math.round(t.y)) || []), t]);
  assert.ok(rows.size >= 3, `${rows.size} rows in view`);
  for (const [y, row] of rows) {
    row.sort((a, b) => a.x - b.x);
    assert.ok(Math.abs(row[0].x - grid.left) < 1 && Math.abs(row[row.length - 1].x + row[row.length - 1].w - grid.right) < 1.5,
      `the row at ${y} runs from edge to edge: ${row.map((t) => `${t.name} ${Math.round(t.x)}+${Math.round(t.w)}`).join(", ")}`);
    assert.ok(row.every((t) => Math.abs(t.h - row[0].h) < 0.5), "a row's pictures are equally high");
    assert.ok(row[0].h > 60 && row[0].h < 1.6 * 200, `a row ${row[0].h} high`);
  }
  await closeGallery({ context, page });
});

test("while 500 mixed pictures load and are scrolled, nothing on screen moves (layout shift at most 0.1)", async () => {
  const { context, page } = await openGallery(session.browser, "", { viewport: { width: 1280, height: 800 } });
  await shown(page, "");
  await chooseRows(page);
  await page.evaluate(() => {
    // The browser's own score where it has one (Chromium)...
    window.__shift = 0; window.__shifts = 0;
    window.__scored = PerformanceObserver.supportedEntryTypes.includes("layout-shift");
    if (window.__scored) {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) if (!e.hadRecentInput) { window.__shift += e.value; window.__shifts++; }
      }).observe({ type: "layout-shift", buffered: true });
    }
    // ...and in any browser: drawn tiles in view that do not all move together between two
    // frames (scrolling, and the scroll following rows above that changed, move them all alike).
    let last = new Map();
    window.__moved = [];
    const look = () => {
      const now = new Map(), deltas = [];
      for (const t of document.querySelectorAll("#pics .tile:not(.pending)")) {
        const r = t.getBoundingClientRect();
        if (r.bottom <= 0 || r.top >= innerHeight) continue;
        now.set(t.title, r);
        const was = last.get(t.title);
        if (was) deltas.push({ name: t.title, dx: r.x - was.x, dy: r.y - was.y, dw: r.width - was.width, dh: r.height - was.height });
      }
      const dys = deltas.map((d) => d.dy);
      for (const d of deltas) {
        if (Math.abs(d.dx) > 0.5 || Math.abs(d.dw) > 0.5 || Math.abs(d.dh) > 0.5 || Math.max(...dys) - Math.min(...dys) > 0.5) {
          window.__moved.push(`${d.name} ${JSON.stringify(d)}`);
        }
      }
      last = now;
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  await page.evaluate(() => { location.hash = "#/Mixed"; });
  await shown(page, "Mixed");
  await page.mouse.move(640, 400);
  // Down through the folder a little at a time, with pauses for pictures to come in, and up again.
  for (let k = 0; k < 24; k++) {
    await page.mouse.wheel(0, k < 16 ? 700 : -900);
    await (k % 4 === 3 ? inViewLoaded(page, "#pics .tile") : page.waitForTimeout(150));
  }
  await inViewLoaded(page, "#pics .tile");
  const { shift, shifts, scored, moved } = await page.evaluate(() => ({ shift: window.__shift, shifts: window.__shifts, scored: window.__scored, moved: window.__moved }));
  console.log(`# rows, 500 mixed pictures loaded and scrolled: ${scored ? `layout shift ${shift.toFixed(4)} in ${shifts} shifts, ` : ""}` +
    `${moved.length} drawn tiles moved in view`);
  assert.ok(shift <= 0.1, `layout shift ${shift}`);
  assert.deepEqual(moved.slice(0, 5), []);
  // Only the tiles near the view exist, as in square tiles.
  const imgs = await page.evaluate(() => document.images.length);
  assert.ok(imgs > 0 && imgs < 200, `${imgs} img elements`);
  // What is drawn in view has its own shape by now.
  for (const t of (await tilesInView(page)).filter((x) => !x.pending && x.ok)) {
    assert.ok(Math.abs(t.w / t.h - wantRatio(t.name)) / wantRatio(t.name) < 0.02, `${t.name} is ${t.w}x${t.h}`);
  }

  // Coming back to the folder lays it out at once with the sizes learned, before a picture
  // loads: the pictures seen on the way are drawn in the first frame, at their own shapes.
  // Once every picture in view has loaded (a busy machine takes a while).
  await page.waitForFunction(() => [...document.querySelectorAll("#pics .tile")]
    .filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; })
    .every((t) => t.classList.contains("ok")), null, { timeout: 20000 });
  const seen = await page.evaluate(() => [...document.querySelectorAll("#pics .tile.ok")].map((t) => t.title));
  await page.evaluate(() => { location.hash = "#/Other"; });
  await shown(page, "Other");
  const first = await page.evaluate(() => new Promise((resolve) => {
    addEventListener("hashchange", () => {
      const check = () => {
        const m = document.getElementById("main");
        if (m.dataset.folder !== "Mixed" || m.getAttribute("aria-busy") === "true") return requestAnimationFrame(check);
        const ts = [...document.querySelectorAll("#pics .tile")].filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; });
        resolve(ts.map((t) => { const r = t.getBoundingClientRect(); return { name: t.title, y: r.y, w: r.width, h: r.height, pending: t.classList.contains("pending") }; }));
      };
      check();
    }, { once: true });
    history.back();
  }));
  // A row that holds a picture not seen before waits for it: the rows are made again with the
  // sizes learned, and one may take a picture from beyond where the view was. Every row made
  // only of pictures seen is drawn at once, and the rows near the top are mostly such.
  const rowOf = (t) => first.filter((u) => Math.abs(u.y - t.y) < 1);
  const known = first.filter((t) => t.y < 400 && rowOf(t).every((u) => seen.includes(u.name)));
  const knownRows = new Set(known.map((t) => Math.round(t.y)));
  assert.ok(knownRows.size >= 1 && known.length >= 3, `${known.length} of the ${first.length} tiles in view, in ${knownRows.size} rows, were seen before`);
  for (const t of first.filter((x) => !x.pending)) {
    assert.ok(Math.abs(t.w / t.h - wantRatio(t.name)) / wantRatio(t.name) < 0.02, `${t.name} is ${t.w}x${t.h} at once`);
  }
  for (const t of known) {
    assert.equal(t.pending, false, `${t.name} is drawn at once`);
    assert.ok(Math.abs(t.w / t.h - wantRatio(t.name)) / wantRatio(t.name) < 0.02, `${t.name} is ${t.w}x${t.h} at once`);
  }
  await closeGallery({ context, page });
});

// A fresh page each time (no size learned yet), rows chosen in another folder first, so that
// the camera photos are first seen in rows; then the folder from its top, and scrolled to a
// quarter of the way down, half, three quarters and the bottom, the view still each time.
const STILL_CASES = [
  ["at 1280 px", { viewport: { width: 1280, height: 800 } }, 1, [0.25, 0.5, 0.75, 1]],
  ["on a phone", PHONE, 1, [0.25, 0.5, 0.75, 1]],
  // Chromium alone can slow its CPU (as a busy or small machine is).
  ["at 1280 px with the CPU slowed 6x", { viewport: { width: 1280, height: 800 } }, 6, [0.5, 1]],
];
for (const [name, options, slower, places] of STILL_CASES) {
  test(`camera photos in rows ${name}: each row is drawn at its pictures' own shapes, and nothing drawn moves while the view is still`,
    { skip: slower > 1 && inFirefox && "Firefox cannot slow its CPU" }, async () => {
      const { context, page } = await openGallery(session.browser, "#/Other", options);
      await shown(page, "Other");
      await chooseRows(page);
      if (slower > 1) await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate: slower });
      const started = page.evaluate(() => new Promise((resolve) => addEventListener("hashchange", resolve, { once: true })));
      await page.evaluate(() => { location.hash = "#/Camera"; });
      await started;
      for (const place of [0, ...places]) {
        const seen = await watchStill(page, "Camera", { to: place });
        assert.ok(seen.settled, `${place}: every picture in view loaded and drawn`);
        assert.deepEqual(seen.moves.slice(0, 6), [], `${place}: drawn tiles moved in ${seen.frames} frames`);
        assert.ok(seen.tiles.length >= 4, `${place}: ${seen.tiles.length} tiles in view`);
        assert.deepEqual(wrongShapes(seen.tiles), [], `${place}: drawn at their own shapes`);
      }
      await closeGallery({ context, page });
    });
}

// Sizes learned earlier in the visit make some rows ready at once, and leave others to wait for
// their pictures: first the folder filtered to the pictures named "seen" (the filter kept for
// the session, from the page's start), the view where it will be until they have loaded, then
// the whole folder there.
const KNOWN_CASES = [
  // folder, its pictures, where the view is (a part of the page's height), what is shown
  ["Seen", 48, 0, "a row whose pictures come later, between rows ready at once, is laid out with their sizes, not drawn on a guess"],
  ["Head", 48, 0, "at the top of a folder, rows that come out lower do not pull up the rows below them"],
  ["Tail", 68, 1, "at the bottom of a folder, rows below those drawn that come out lower do not pull the view up"],
];
for (const [folder, count, place, what] of KNOWN_CASES) {
  test(`in rows ${what}`, async () => {
    // Four landscapes to a row, in either browser.
    const { context, page } = await openGallery(session.browser, "#/Other", { viewport: { width: 1100, height: 800 } });
    await shown(page, "Other");
    await chooseRows(page);
    await page.evaluate((f) => {
      sessionStorage.setItem("gallery.filters", JSON.stringify({ [f]: "seen" }));
      history.replaceState(null, "", "#/" + f);
    }, folder);
    await page.reload();
    await shown(page, folder);
    assert.equal(await page.inputValue("#filter"), "seen");
    assert.ok((await watchStill(page, folder, { to: place })).settled);
    // The filter cleared, the page scrolls to the top itself; the view goes back to its place.
    const later = await watchStill(page, folder, { filter: "", to: place });
    assert.ok(await page.evaluate((n) => document.getElementById("pics-title").textContent.endsWith(n), String(count)));
    assert.ok(later.settled, "every picture in view loaded and drawn");
    assert.deepEqual(later.moves.slice(0, 6), [], `drawn tiles moved in ${later.frames} frames`);
    assert.ok(later.tiles.some((t) => !t.name.includes("seen")) && later.tiles.length >= 4,
      `the pictures learned later are in view: ${later.tiles.map((t) => t.name).join(", ")}`);
    assert.deepEqual(wrongShapes(later.tiles), [], "drawn at their own shapes");
    if (place === 1) {
      // The room kept below the rows goes once the view has left: back at the bottom, the last
      // row ends the grid.
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.waitForFunction(() => !document.querySelector("#pics .tile[title^='067']"));
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await page.waitForSelector("#pics .tile[title^='067']:not(.pending)");
      const { grid, tile } = await page.evaluate(() => ({
        grid: document.getElementById("pics").getBoundingClientRect().bottom,
        tile: document.querySelector("#pics .tile[title^='067']").getBoundingClientRect().bottom,
      }));
      assert.ok(Math.abs(grid - tile) < 1, `the grid ends at ${grid}, its last row at ${tile}`);
    }
    await closeGallery({ context, page });
  });
}

test("in rows the arrow keys move along a row and to the nearest picture of the next", async () => {
  const { context, page } = await openGallery(session.browser, "#/Mixed");
  await shown(page, "Mixed");
  await chooseRows(page);
  await page.waitForSelector("#pics .tile.ok:not(.pending)");
  await page.focus('#pics .tile[data-index="0"]');
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), "1");
  const before = await page.evaluate(() => { const r = document.activeElement.getBoundingClientRect(); return { y: r.y, mid: r.x + r.width / 2 }; });
  await page.keyboard.press("ArrowDown");
  const after = await page.evaluate(() => { const r = document.activeElement.getBoundingClientRect(); return { y: r.y, x: r.x, right: r.right }; });
  assert.ok(after.y > before.y + 20, "down to the next row");
  assert.ok(after.x <= before.mid + 200 && after.right >= before.mid - 200, "to a picture near the same place");
  await page.keyboard.press("End");
  assert.equal(await page.evaluate(() => document.activeElement.title), `${String(COUNT - 1).padStart(3, "0")}_${shapeAt(COUNT - 1)}.jpg`);
  await closeGallery({ context, page });
});
