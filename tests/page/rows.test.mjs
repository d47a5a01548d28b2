// Justified rows, the third tile shape: every picture whole at its own shape, rows filled edge
// to edge, nothing on screen moving while the sizes come in, and the sizes kept for coming back.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, tempDir, inViewLoaded } from "./support/harness.mjs";
import { jpeg, paint } from "./support/pictures.mjs";

// Landscapes (4:3), portraits (3:4) and panoramas (4:1), named by their place and shape
// (007_P.jpg), in an order that mixes them unevenly.
const SHAPES = { L: [400, 300], P: [300, 400], W: [800, 200] };
const COUNT = 500;
const shapeAt = (i) => "LLPLWPLLPPLWLPLLLPWL"[i % 20];
const session = galleryForFile(() => {
  const profile = tempDir("profile");
  const dir = path.join(profile, "Desktop", "Mixed");
  fs.mkdirSync(dir, { recursive: true });
  const files = {};
  for (const [k, [w, h]] of Object.entries(SHAPES)) files[k] = [0, 1, 2, 3].map((v) => jpeg(w, h, paint(v * 90 + w % 7 * 10, w, h)));
  for (let i = 0; i < COUNT; i++) {
    const k = shapeAt(i);
    fs.writeFileSync(path.join(dir, `${String(i).padStart(3, "0")}_${k}.jpg`), files[k][i % 4]);
  }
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
const wantRatio = (name) => { const [w, h] = { L: [4, 3], P: [3, 4], W: [4, 1] }[name[4]]; return w / h; };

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
