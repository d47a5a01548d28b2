// The view options (square or whole tiles, tile size, hidden files), controls that would do
// nothing, a filter kept over a reload, and links to pictures that are gone.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, tileNames, pageUrl, motionEnded } from "./support/harness.mjs";
import { png } from "./support/pictures.mjs";

const RED = [230, 20, 20], BLUE = [20, 20, 230], GREY = [128, 128, 128];

const session = galleryForFile(() => {
  const profile = makeProfile({
    "Shapes/": { "icon.png": ["png", 16, 16, 50], "Icons/": { "tiny.png": ["png", 16, 16, 80] } },
    "Dots/": {
      ".config/": { "x.png": ["png", 20, 20, 10] },
      ".hidden.jpg": ["jpeg", 40, 40, 100],
      "._IMG_1.jpg": "macOS companion file, not a picture",
      "IMG_1.jpg": ["jpeg", 40, 40, 200],
    },
    "OnlyDots/": { ".secret.png": ["png", 20, 20, 10] },
    "Single/": { "one.png": ["png", 400, 300, 30] },
    "Empty/": {},
    "Summer holiday in Portugal/": { "Day two at the beach near Lagos/": { "a.png": ["png", 60, 40, 10] } },
    "Trip/": {
      "beach 1.png": ["png", 60, 40, 10], "beach 2.png": ["png", 60, 40, 40], "beach 3.png": ["png", 60, 40, 70],
      "city 1.png": ["png", 60, 40, 100], "city 2.png": ["png", 60, 40, 130], "city 3.png": ["png", 60, 40, 160],
    },
  });
  // A panorama whose two ends are red and blue: a cropped tile loses both.
  fs.writeFileSync(path.join(profile, "Desktop", "Shapes", "pano.png"),
    png(1600, 300, (x) => (x < 160 ? RED : x >= 1440 ? BLUE : GREY)));
  return profile;
});

// The colours on screen inside a tile, read from a screenshot decoded by the page itself.
async function tileColours(page, name) {
  const tile = page.locator(`#pics .tile[title="${name}"]`);
  await tile.evaluate(async (t) => { while (!t.classList.contains("ok")) await new Promise((r) => setTimeout(r, 20)); });
  await motionEnded(page); // the fade-in
  const b64 = (await tile.screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const im = new Image();
    im.src = "data:image/png;base64," + data;
    await im.decode();
    const c = document.createElement("canvas");
    c.width = im.width; c.height = im.height;
    const g = c.getContext("2d");
    g.drawImage(im, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let red = 0, blue = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] > 180 && px[i + 1] < 70 && px[i + 2] < 70) red++;
      if (px[i + 2] > 180 && px[i] < 70 && px[i + 1] < 70) blue++;
    }
    return { red, blue };
  }, b64);
}

test("whole-picture tiles show all of a panorama, square ones crop it; the choice is remembered", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shapes");
  await shown(page, "Shapes");
  const square = await tileColours(page, "pano.png");
  assert.ok(square.red === 0 && square.blue === 0, `a square tile crops the ends: ${JSON.stringify(square)}`);
  await page.click("#view-btn");
  await page.check("input[name=tile-shape][value=whole]");
  await page.keyboard.press("Escape");
  const whole = await tileColours(page, "pano.png");
  assert.ok(whole.red > 20 && whole.blue > 20, `a whole tile shows both ends: ${JSON.stringify(whole)}`);
  await page.reload();
  await shown(page, "Shapes");
  assert.equal(await page.isChecked("input[name=tile-shape][value=whole]"), true);
  const again = await tileColours(page, "pano.png");
  assert.ok(again.red > 20 && again.blue > 20, JSON.stringify(again));
  await closeGallery({ context, page });
});

test("a small picture is never enlarged past its own size, in either tile shape or as a folder's preview", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shapes");
  await shown(page, "Shapes");
  for (const shape of ["square", "whole"]) {
    await page.click("#view-btn");
    await page.check(`input[name=tile-shape][value=${shape}]`);
    await page.keyboard.press("Escape");
    const tile = page.locator('#pics .tile[title="icon.png"]');
    await tile.evaluate(async (t) => { while (!t.classList.contains("ok")) await new Promise((r) => setTimeout(r, 20)); });
    const box = await tile.evaluate((t) => {
      const i = t.querySelector("img").getBoundingClientRect(), r = t.getBoundingClientRect();
      return { w: i.width, h: i.height, tile: r.width };
    });
    assert.ok(box.tile > 100, JSON.stringify(box));
    assert.deepEqual([box.w, box.h], [16, 16], `${shape}: ${JSON.stringify(box)}`);
  }
  // Nor is a folder's preview.
  const card = page.locator('#folders .card[title="Icons"]');
  await card.evaluate(async (c) => { while (!c.classList.contains("ok")) await new Promise((r) => setTimeout(r, 20)); });
  const preview = await card.evaluate((c) => { const r = c.querySelector(".thumb img").getBoundingClientRect(); return [r.width, r.height]; });
  assert.deepEqual(preview, [16, 16]);
  await closeGallery({ context, page });
});

test("the tile size control changes how many tiles fit on a row, and is remembered", async () => {
  const { context, page } = await openGallery(session.browser, "#/Trip");
  await shown(page, "Trip");
  const widest = () => page.$$eval("#pics .tile", (ts) => Math.max(...ts.map((t) => t.getBoundingClientRect().width)));
  const medium = await widest();
  await page.click("#view-btn");
  for (const [value, bigger] of [["4", true], ["0", false]]) {
    await page.locator("#tile-size").fill(value);
    const w = await widest();
    assert.ok(bigger ? w > medium * 1.4 : w < medium * 0.75, `size ${value}: ${w} against ${medium}`);
  }
  await page.reload();
  await shown(page, "Trip");
  assert.ok((await widest()) < medium * 0.75);
  assert.equal(await page.inputValue("#tile-size"), "0");
  await closeGallery({ context, page });
});

test("names starting with a dot are hidden until the setting shows them, and it is remembered", async () => {
  const { context, page } = await openGallery(session.browser, "#/Dots");
  await shown(page, "Dots");
  assert.deepEqual(await tileNames(page), ["IMG_1.jpg"]);
  assert.equal(await page.locator("#folders .card").count(), 0);
  assert.match(await page.textContent("#counts"), /1 picture · 3 hidden/);
  await page.click("#view-btn");
  await page.click("#hidden-btn");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 3);
  assert.deepEqual(await tileNames(page), ["._IMG_1.jpg", ".hidden.jpg", "IMG_1.jpg"]);
  assert.deepEqual(await tileNames(page, "#folders .card"), [".config"]);
  await page.reload();
  await shown(page, "Dots");
  assert.equal(await page.locator("#pics .tile").count(), 3);
  // The key turns them off again; a folder of hidden files alone says it holds some.
  await page.keyboard.press("h");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 1);
  await page.evaluate(() => { location.hash = "#/OnlyDots"; });
  await shown(page, "OnlyDots");
  assert.equal(await page.textContent("#state-title"), "This folder is empty");
  assert.match(await page.textContent("#state-text"), /1 hidden file/);
  await closeGallery({ context, page });
});

test("controls that would do nothing are disabled", async () => {
  const { context, page } = await openGallery(session.browser, "#/Single?view=one.png");
  await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
  const disabled = (ids) => page.evaluate((list) => Object.fromEntries(list.map((id) => [id, document.getElementById(id).disabled])), ids);
  // One picture: nothing to step to, no slideshow; at Fit nothing to zoom out to.
  assert.deepEqual(await disabled(["v-prev", "v-next", "v-play", "v-interval", "v-shuffle", "v-zoomout", "v-zoomin", "v-zoom"]),
    { "v-prev": true, "v-next": true, "v-play": true, "v-interval": true, "v-shuffle": true, "v-zoomout": true, "v-zoomin": false, "v-zoom": false });
  await page.click("#v-zoomin");
  assert.equal((await disabled(["v-zoomout"]))["v-zoomout"], false);
  await page.keyboard.press("Escape");
  // Nothing listed: nothing to filter or sort.
  for (const [hash, kind] of [["#/Empty", "empty"], ["#/Gone", "refused"]]) {
    await page.evaluate((h) => { location.hash = h; }, hash);
    await page.waitForFunction((k) => document.getElementById("main").dataset.state === k, kind);
    assert.deepEqual(await disabled(["filter", "sort"]), { filter: true, sort: true }, hash);
  }
  await page.evaluate(() => { location.hash = "#/Trip"; });
  await shown(page, "Trip");
  assert.deepEqual(await disabled(["filter", "sort"]), { filter: false, sort: false });
  await closeGallery({ context, page });
});

test("a reload in a filtered viewer keeps the filter, and a link to a picture that is gone or hidden says so", async () => {
  const { context, page } = await openGallery(session.browser, "#/Trip");
  await shown(page, "Trip");
  await page.fill("#filter", "city");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 3);
  await page.click('#pics .tile[title="city 2.png"]');
  await page.waitForFunction(() => document.getElementById("v-count").textContent === "2 / 3");
  assert.match(await page.title(), /^city 2\.png – Trip/);
  await page.reload();
  await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
  assert.equal(await page.textContent("#v-count"), "2 / 3");
  assert.equal(await page.inputValue("#filter"), "city");
  await page.keyboard.press("Escape");
  await page.evaluate(() => { location.hash = "#/Trip?view=gone.png"; });
  await page.waitForFunction(() => document.getElementById("note").textContent !== "");
  assert.match(await page.textContent("#note"), /“gone\.png” isn't in this folder any more/);
  assert.equal(await page.evaluate(() => location.hash), "#/Trip");
  // A link to a hidden file says how to see it.
  await page.evaluate(() => { location.hash = "#/Dots?view=.hidden.jpg"; });
  await page.waitForFunction(() => /hidden file/.test(document.getElementById("note").textContent));
  assert.equal(await page.evaluate(() => location.hash), "#/Dots");
  await closeGallery({ context, page });
});

test("a stored value another page may have written is not taken: each setting, scroll and filter falls back to its default", async () => {
  // Any page opened from disk may write here (Chromium gives every file: page one storage): the
  // values are there before the gallery opens.
  const hostile = [
    { settings: { interval: "0.001", tilesize: "7", tiles: "mosaic", sort: "__proto__", hidden: "true", natural: "yes", theme: "neon" },
      scrolls: [["Trip", 1e9]], filters: {} },
    { settings: { interval: "1e-3", tilesize: "2.5", tiles: "", sort: "constructor", hidden: "1 " },
      scrolls: [["Trip", "120"]], filters: { Trip: ["city"] } },
    { settings: {}, scrolls: [["Trip", -50]], filters: { Trip: "city".repeat(1000) } },
  ];
  for (const h of hostile) {
    const context = await session.browser.newContext({ viewport: { width: 400, height: 240 } });
    await context.addInitScript(`(${({ settings, scrolls, filters }) => {
      if (location.protocol !== "file:") return;
      for (const [k, v] of Object.entries(settings)) localStorage.setItem("gallery." + k, v);
      sessionStorage.setItem("gallery.scrolls", JSON.stringify(scrolls));
      sessionStorage.setItem("gallery.filters", JSON.stringify(filters));
    }})(${JSON.stringify(h)})`);
    const page = await context.newPage();
    page.errors = [];
    page.on("pageerror", (e) => page.errors.push(String(e)));
    await page.goto(pageUrl("#/Trip"));
    await shown(page, "Trip");
    const taken = await page.evaluate(() => ({
      interval: document.getElementById("v-interval").value,
      tilesize: document.getElementById("tile-size").value,
      tiles: document.querySelector("input[name=tile-shape]:checked").value + (document.body.className.match(/\b(whole|rows)\b/) ? " drawn otherwise" : ""),
      sort: document.getElementById("sort").value,
      hidden: document.getElementById("hidden-btn").getAttribute("aria-pressed"),
      scrolled: window.scrollY,
      filter: document.getElementById("filter").value,
      pictures: document.querySelectorAll("#pics .tile").length,
    }));
    assert.deepEqual(taken, { interval: "5", tilesize: "2", tiles: "square", sort: "asc", hidden: "false", scrolled: 0, filter: "", pictures: 6 },
      JSON.stringify(h));
    await closeGallery({ context, page });
  }
});

test("the view options open with v, take the keys, and hand focus back on Esc, with its ring", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shapes");
  await shown(page, "Shapes");
  const focus = () => page.evaluate(() => ({ id: document.activeElement.id, ring: getComputedStyle(document.activeElement).outlineStyle !== "none" }));
  await page.keyboard.press("v");
  await page.waitForSelector("#view-menu:popover-open");
  assert.equal(await page.evaluate(() => document.activeElement.value), "square");
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.evaluate(() => document.body.classList.contains("whole")), true);
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.getElementById("view-menu").matches(":popover-open")), false);
  assert.deepEqual(await focus(), { id: "view-btn", ring: true });
  // Set with the mouse and closed with Esc, the menu still hands back a button with a ring.
  await page.click("#view-btn");
  await page.check("input[name=tile-shape][value=square]");
  await page.keyboard.press("Escape");
  assert.deepEqual(await focus(), { id: "view-btn", ring: true }, "closed with Esc after a click inside");
  await closeGallery({ context, page });
});

test("between 800 and 1000 pixels the open folder's name stays whole in the path", async () => {
  const deep = "#/Summer%20holiday%20in%20Portugal/Day%20two%20at%20the%20beach%20near%20Lagos";
  for (const width of [800, 900, 1000, 1280]) {
    const { context, page } = await openGallery(session.browser, deep, { viewport: { width, height: 700 } });
    await shown(page, "Summer holiday in Portugal/Day two at the beach near Lagos");
    const here = await page.evaluate(() => {
      const l = document.querySelector(".crumbs .here .label"), r = l.getBoundingClientRect();
      const nav = document.querySelector(".crumbs").getBoundingClientRect();
      return { text: l.textContent, cut: l.scrollWidth > l.clientWidth + 1, left: r.left, right: r.right, navLeft: nav.left, navRight: nav.right };
    });
    assert.equal(here.text, "Day two at the beach near Lagos");
    assert.ok(!here.cut && here.left >= here.navLeft - 1 && here.right <= here.navRight + 1, `${width}: ${JSON.stringify(here)}`);
    await closeGallery({ context, page });
  }
});
