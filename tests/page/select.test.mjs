// Picking pictures: select mode and its check on each tile, clicks, Space, ranges with Shift,
// Ctrl+click, Ctrl+A and Esc; the bar and its actions; the selection in the address; what a
// screen reader is told; every view with pictures; and a touch screen's long press.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, touchscreen } from "./support/harness.mjs";

const BURST = Array.from({ length: 8 }, (_, i) => `IMG_0${i + 1}.jpg`);
const LONG = Array.from({ length: 300 }, (_, i) => `A picture with a rather long name from the camera ${String(i).padStart(4, "0")}.png`);
const session = galleryForFile(() => {
  const burst = Object.fromEntries(BURST.map((n, i) => [n, ["jpeg", 160, 120, i * 40]]));
  const long = Object.fromEntries(LONG.map((n) => [n, ["png", 8, 8, 100]]));
  return makeProfile({
    "Burst/": { ...burst, "Day 2/": { "x.png": ["png", 80, 60, 10], "y.png": ["png", 80, 60, 200] } },
    "Trips/": { "beach.png": ["png", 80, 60, 50] },
    "Long/": long,
  });
});
const desktop = () => path.join(session.profile, "Desktop");

const tile = (name) => `#pics .tile[title="${name}"]`;
// The names of the tiles picked, in the grid's order, as a screen reader is told them.
const picked = (page, host = "#pics") => page.$$eval(`${host} [aria-selected="true"]`, (els) => els
  .sort((a, b) => a.dataset.index - b.dataset.index).map((e) => e.title));
// The selection the address holds, or null.
const inAddress = (page) => page.evaluate(() => {
  const m = /[?&]select=([^&]*)/.exec(location.hash);
  return m ? (m[1] ? m[1].split(",").map(decodeURIComponent) : []) : null;
});
const count = (page) => page.textContent("#sel-count");
const said = (page, text) => page.waitForFunction((t) => document.getElementById("announce").textContent === t, text);
const barShown = (page, on) => page.waitForFunction((o) => document.getElementById("sel-bar").hidden === !o, on);
const viewerOpen = (page) => page.evaluate(() => document.getElementById("viewer").open);
const opacity = (page, sel) => page.$eval(sel, (e) => getComputedStyle(e).opacity);
const disabled = (page, sel) => page.$eval(sel, (b) => b.disabled);
// A click with a modifier key held.
async function clickWith(page, key, sel) {
  await page.keyboard.down(key);
  await page.click(sel);
  await page.keyboard.up(key);
}
async function centre(page, sel) {
  return page.$eval(sel, (e) => { const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
}

test("select mode: the check on hover and focus, s and the Select button, a click and Space pick, Esc ends it", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst");
  await shown(page, "Burst");
  // Before: links in a plain grid, the checks waiting for the pointer or the keys.
  assert.deepEqual(await page.$eval("#pics", (g) => [g.getAttribute("role"), g.getAttribute("aria-multiselectable")]), [null, null]);
  if (await page.evaluate(() => matchMedia("(hover: hover)").matches)) {
    assert.equal(await opacity(page, `${tile("IMG_01.jpg")} .check`), "0");
    await page.mouse.move(...await centre(page, tile("IMG_01.jpg")));
    await page.waitForFunction((s) => getComputedStyle(document.querySelector(s)).opacity === "1", `${tile("IMG_01.jpg")} .check`);
  }
  await page.focus(tile("IMG_01.jpg"));
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction((s) => document.activeElement === document.querySelector(s) &&
    getComputedStyle(document.querySelector(s + " .check")).opacity === "1", tile("IMG_02.jpg"));

  await page.keyboard.press("s");
  await barShown(page, true);
  assert.deepEqual(await inAddress(page), [], "select mode, nothing picked");
  assert.equal(await count(page), "Nothing selected");
  assert.equal(await page.getAttribute("#select-btn", "aria-pressed"), "true");
  assert.deepEqual(await page.$eval("#pics", (g) => [g.getAttribute("role"), g.getAttribute("aria-multiselectable")]), ["grid", "true"]);
  assert.deepEqual(await page.$eval(tile("IMG_03.jpg"), (t) => [t.getAttribute("role"), t.getAttribute("aria-selected"), t.hasAttribute("href")]),
    ["row", "false", false], "a row of the grid, no link");
  await page.waitForFunction((s) => getComputedStyle(document.querySelector(s)).opacity === "1", `${tile("IMG_05.jpg")} .check`);

  await page.click(tile("IMG_03.jpg"));
  assert.deepEqual(await picked(page), ["IMG_03.jpg"]);
  assert.equal(await viewerOpen(page), false, "a click picks, and opens no viewer");
  assert.deepEqual(await inAddress(page), ["IMG_03.jpg"]);
  assert.equal(await count(page), "1 picture selected");
  await said(page, "“IMG_03.jpg” selected. 1 picture selected.");
  await page.focus(tile("IMG_05.jpg"));
  await page.keyboard.press(" ");
  assert.deepEqual(await picked(page), ["IMG_03.jpg", "IMG_05.jpg"]);
  await said(page, "“IMG_05.jpg” selected. 2 pictures selected.");
  await page.keyboard.press(" ");
  assert.deepEqual(await picked(page), ["IMG_03.jpg"]);
  await said(page, "“IMG_05.jpg” no longer selected. 1 picture selected.");
  assert.equal(await page.evaluate(() => window.scrollY), 0, "Space picked, and did not scroll");
  // A click on the check picks too; the Select button ends the mode as Esc does.
  await page.click(`${tile("IMG_07.jpg")} .check`);
  assert.deepEqual(await picked(page), ["IMG_03.jpg", "IMG_07.jpg"]);
  await page.keyboard.press("Escape");
  await barShown(page, false);
  await said(page, "Selection cleared.");
  assert.equal(await inAddress(page), null);
  assert.deepEqual(await page.$eval(tile("IMG_03.jpg"), (t) => [t.getAttribute("role"), t.getAttribute("aria-selected"), t.getAttribute("href")]),
    [null, null, "#/Burst?view=IMG_03.jpg"], "a link again");
  assert.equal(await page.getAttribute("#pics", "role"), null);
  await page.click("#select-btn");
  await barShown(page, true);
  await page.click("#select-btn");
  await barShown(page, false);
  // Out of select mode a click opens the viewer, as before.
  await page.click(tile("IMG_04.jpg"));
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_04.jpg");
  await closeGallery({ context, page });
});

test("ranges with Shift and a click or the arrows, Ctrl+click without the mode, Ctrl+A what the filter shows", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst");
  await shown(page, "Burst");
  await clickWith(page, "Control", tile("IMG_03.jpg"));
  assert.deepEqual(await picked(page), ["IMG_03.jpg"], "Ctrl+click picks without select mode");
  assert.equal(await viewerOpen(page), false);
  await barShown(page, true);
  assert.equal(await page.evaluate(() => location.hash), "#/Burst?select=IMG_03.jpg", "and opens nothing else");
  await clickWith(page, "Shift", tile("IMG_06.jpg"));
  assert.deepEqual(await picked(page), ["IMG_03.jpg", "IMG_04.jpg", "IMG_05.jpg", "IMG_06.jpg"]);
  await said(page, "4 pictures selected.");
  await clickWith(page, "Shift", tile("IMG_04.jpg"));
  assert.deepEqual(await picked(page), ["IMG_03.jpg", "IMG_04.jpg"], "a range drawn back leaves what it passed over");
  await page.click(tile("IMG_08.jpg"));
  assert.equal(await page.evaluate(() => document.activeElement.title), "IMG_08.jpg", "focus follows the click");
  await page.keyboard.press("Shift+ArrowLeft");
  await page.keyboard.press("Shift+ArrowLeft");
  assert.deepEqual(await picked(page), ["IMG_03.jpg", "IMG_04.jpg", "IMG_06.jpg", "IMG_07.jpg", "IMG_08.jpg"]);
  assert.equal(await page.evaluate(() => document.activeElement.title), "IMG_06.jpg");
  await page.keyboard.press("Shift+ArrowRight");
  assert.deepEqual(await picked(page), ["IMG_03.jpg", "IMG_04.jpg", "IMG_07.jpg", "IMG_08.jpg"]);
  await page.keyboard.press("Control+a");
  assert.deepEqual(await picked(page), BURST);
  await said(page, "All 8 pictures selected.");
  // The filter: Ctrl+A there is the box's; on the pictures it picks what the filter leaves.
  await page.fill("#filter", "IMG_05");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 1);
  // The count is of what the filter shows.
  await page.waitForFunction(() => document.getElementById("sel-count").textContent === "1 picture selected");
  await page.keyboard.press("Control+a");
  assert.equal(await page.evaluate(() => document.getElementById("filter").selectionEnd - document.getElementById("filter").selectionStart), 6);
  assert.equal((await inAddress(page)).length, 8, "Ctrl+A in the box selects its text");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Control+a");
  assert.deepEqual(await inAddress(page), ["IMG_05.jpg"]);
  await page.fill("#filter", "");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 8);
  assert.deepEqual(await picked(page), ["IMG_05.jpg"]);
  await closeGallery({ context, page });
});

test("the selection lives in the address: a reload and Back keep it, another view ends it, a large one stays out", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst");
  await shown(page, "Burst");
  await page.keyboard.press("s");
  for (const n of ["IMG_02.jpg", "IMG_07.jpg"]) await page.click(tile(n));
  await page.reload();
  await shown(page, "Burst");
  await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 2);
  assert.deepEqual(await picked(page), ["IMG_02.jpg", "IMG_07.jpg"], "after a reload");
  assert.equal(await count(page), "2 pictures selected");
  // Another folder: none there. Back: the selection as it was.
  await page.evaluate(() => { location.hash = "#/Trips"; });
  await shown(page, "Trips");
  await barShown(page, false);
  assert.equal(await page.evaluate(() => document.body.classList.contains("selecting")), false);
  await page.goBack();
  await shown(page, "Burst");
  await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 2);
  assert.deepEqual(await inAddress(page), ["IMG_02.jpg", "IMG_07.jpg"]);
  // The pictures beneath the folder are another view: the selection ends.
  await page.keyboard.press("i");
  await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
  assert.equal(await inAddress(page), null);
  await barShown(page, false);
  await page.keyboard.press("i");
  await shown(page, "Burst");
  assert.equal(await inAddress(page), null, "the folder again, with none picked");
  assert.deepEqual(await picked(page), []);

  // 300 long names are more than the address holds: they are picked all the same, and the
  // address says nothing of them.
  await page.evaluate(() => { location.hash = "#/Long"; });
  await shown(page, "Long");
  await page.focus("#pics .tile");
  await page.keyboard.press("Control+a");
  assert.equal(await count(page), "300 pictures selected");
  assert.equal(await inAddress(page), null);
  await said(page, "All 300 pictures selected.");
  await page.keyboard.press(" ");
  assert.equal(await count(page), "299 pictures selected");
  assert.ok((await page.evaluate(() => location.hash.length)) < 100);
  await closeGallery({ context, page });
});

test("the bar: star them all or take their stars off, copy their paths, the viewer and a slideshow over them alone, compare", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst?select=IMG_06.jpg,IMG_02.jpg,IMG_04.jpg");
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await shown(page, "Burst");
  await page.waitForFunction(() => document.getElementById("sel-count").textContent === "3 pictures selected");
  const stars = () => page.$$eval("#pics .tile", (ts) => ts.filter((t) => t.querySelector(".star.on")).map((t) => t.title).sort());
  assert.equal(await disabled(page, "#sel-unstar"), true, "none has a star to take off");
  await page.click("#sel-star");
  assert.deepEqual(await stars(), ["IMG_02.jpg", "IMG_04.jpg", "IMG_06.jpg"]);
  assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem("gallery.favourites")).favourites.map((f) => f.name).sort()),
    ["IMG_02.jpg", "IMG_04.jpg", "IMG_06.jpg"]);
  assert.equal(await disabled(page, "#sel-star"), true, "all have stars");
  await page.focus(tile("IMG_04.jpg"));
  await page.keyboard.press(" ");
  await page.click("#sel-unstar");
  assert.deepEqual(await stars(), ["IMG_04.jpg"], "the two picked lose their stars, the other keeps its");
  await page.focus(tile("IMG_04.jpg"));
  await page.keyboard.press(" ");

  // The paths, one a line, in the folder's order.
  await page.click("#sel-copy");
  await page.waitForFunction(() => document.getElementById("note").textContent.startsWith("Copied"));
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
    ["IMG_02.jpg", "IMG_04.jpg", "IMG_06.jpg"].map((n) => path.join(desktop(), "Burst", n)).join("\n"));

  // The viewer over the three alone, in the folder's order; the selection outlasts it.
  await page.click("#sel-view");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_02.jpg");
  assert.equal(await page.textContent("#v-count"), "1 / 3");
  const seen = [];
  for (let i = 0; i < 3; i++) {
    seen.push(await page.textContent("#v-name"));
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction((n) => document.getElementById("v-name").textContent !== n, seen[seen.length - 1]);
  }
  assert.deepEqual(seen, ["IMG_02.jpg", "IMG_04.jpg", "IMG_06.jpg"]);
  assert.deepEqual(await inAddress(page), ["IMG_06.jpg", "IMG_02.jpg", "IMG_04.jpg"], "the viewer's address carries the selection");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  assert.deepEqual(await inAddress(page), ["IMG_06.jpg", "IMG_02.jpg", "IMG_04.jpg"]);
  assert.equal(await count(page), "3 pictures selected");
  await page.click("#sel-show");
  await page.waitForFunction(() => document.getElementById("viewer").open && document.getElementById("v-play").getAttribute("aria-pressed") === "true");
  assert.match(await page.textContent("#v-count"), / \/ 3$/);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);

  // Compare takes 2 to 4.
  assert.equal(await disabled(page, "#sel-compare"), false);
  for (const n of ["IMG_01.jpg", "IMG_03.jpg"]) await page.click(tile(n));
  assert.equal(await count(page), "5 pictures selected");
  assert.equal(await disabled(page, "#sel-compare"), true, "not five");
  for (const n of ["IMG_01.jpg", "IMG_03.jpg", "IMG_06.jpg"]) await page.click(tile(n));
  assert.equal(await disabled(page, "#sel-compare"), false, "two");
  await page.click("#sel-compare");
  await page.waitForFunction(() => document.getElementById("compare").open);
  assert.equal(await page.evaluate(() => decodeURIComponent(/compare=([^&]*)/.exec(location.hash)[1])), "IMG_02.jpg,IMG_04.jpg");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("compare").open);
  assert.equal(await page.evaluate(() => document.activeElement.id), "sel-compare", "focus back on the button");
  await closeGallery({ context, page });
});

// Each view with pictures: its address, the selector of a picture's tile (the grid's element)
// and of the part a click picks, and the names the address gives them.
const VIEWS = [
  { name: "rows", hash: "#/Burst", rows: true, host: "#pics", key: "Burst",
    tile: (n) => tile(n), pic: (n) => tile(n), names: ["IMG_01.jpg", "IMG_02.jpg", "IMG_03.jpg", "IMG_04.jpg"],
    ids: ["IMG_01.jpg", "IMG_02.jpg", "IMG_03.jpg", "IMG_04.jpg"] },
  { name: "Include subfolders", hash: "#/Burst?subfolders=1", host: "#found-pics",
    tile: (n) => `#found-pics .hit[title="${n}"]`, pic: (n) => `#found-pics .hit[title="${n}"] .tile`,
    names: ["IMG_07.jpg", "IMG_08.jpg", "x.png", "y.png"], ids: ["IMG_07.jpg", "IMG_08.jpg", "Day 2/x.png", "Day 2/y.png"] },
  { name: "search results", hash: "#/?find=IMG_0", host: "#found-pics",
    tile: (n) => `#found-pics .hit[title="${n}"]`, pic: (n) => `#found-pics .hit[title="${n}"] .tile`,
    names: ["IMG_01.jpg", "IMG_02.jpg", "IMG_03.jpg", "IMG_04.jpg"], ids: ["Burst/IMG_01.jpg", "Burst/IMG_02.jpg", "Burst/IMG_03.jpg", "Burst/IMG_04.jpg"] },
  { name: "favourites", hash: "#/?favourites", host: "#favs-groups", favourites: true,
    tile: (n) => `#favs-groups .tile[title="${n}"]`, pic: (n) => `#favs-groups .tile[title="${n}"]`,
    names: ["IMG_01.jpg", "x.png", "y.png", "beach.png"], ids: ["Burst/IMG_01.jpg", "Burst/Day 2/x.png", "Burst/Day 2/y.png", "Trips/beach.png"] },
];
for (const v of VIEWS) {
  test(`picking in ${v.name}`, async () => {
    const { context, page } = await openGallery(session.browser, "#/Trips");
    await shown(page, "Trips");
    if (v.favourites) {
      // Stars in three folders, so that the range runs across the favourites' groups.
      for (const [key, names] of [["Burst", ["IMG_01.jpg"]], ["Burst/Day 2", ["x.png", "y.png"]], ["Trips", ["beach.png"]]]) {
        await page.evaluate((k) => { location.hash = "#/" + k.split("/").map(encodeURIComponent).join("/"); }, key);
        await shown(page, key);
        for (const n of names) { await page.focus(tile(n)); await page.keyboard.press("f"); }
      }
    }
    await page.evaluate((h) => { location.hash = h; }, v.hash);
    if (v.rows) {
      await page.evaluate(() => localStorage.setItem("gallery.tiles", "rows"));
      await page.reload();
    }
    if (v.key) await shown(page, v.key);
    else if (v.favourites) await page.waitForFunction(() => document.getElementById("main").dataset.favourites === "checked");
    else await page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
    await page.waitForSelector(v.pic(v.names[3]));
    if (v.rows) await page.waitForFunction(() => document.querySelector("#pics").classList.contains("rows") && !document.querySelector("#pics .tile.pending"));
    const names = () => page.$$eval(`${v.host} [aria-selected="true"]`, (els) => els.map((e) => e.title).sort());
    await page.keyboard.press("s");
    await barShown(page, true);
    assert.ok(await page.$$eval(`${v.host} [role="grid"], ${v.host}[role="grid"]`, (gs) => gs.length > 0 && gs.every((g) => g.getAttribute("aria-multiselectable") === "true")));
    await page.click(v.pic(v.names[0]));
    await clickWith(page, "Shift", v.pic(v.names[3]));
    assert.deepEqual(await names(), v.names.slice().sort());
    assert.deepEqual((await inAddress(page)).sort(), v.ids.slice().sort());
    assert.equal(await count(page), "4 pictures selected");
    assert.equal(await viewerOpen(page), false);
    // Its links are no links while it picks: a click on a hit's folder does not leave.
    if (v.host === "#found-pics") {
      assert.equal(await page.$eval(`${v.tile(v.names[0])} .hit-where`, (a) => a.hasAttribute("href")), false);
      assert.equal(await page.$eval(`${v.tile(v.names[0])} .hit-where`, (a) => a.getAttribute("role")), "gridcell");
    }
    await page.click(v.pic(v.names[1]));
    assert.deepEqual(await names(), [v.names[0], v.names[2], v.names[3]].sort());
    await page.reload();
    await page.waitForFunction((h) => document.querySelectorAll(`${h} [aria-selected="true"]`).length === 3, v.host);
    assert.deepEqual(await names(), [v.names[0], v.names[2], v.names[3]].sort(), "after a reload");
    await page.keyboard.press("Escape");
    await barShown(page, false);
    if (v.host === "#found-pics") {
      assert.equal(await page.$eval(`${v.tile(v.names[0])} .hit-where`, (a) => a.hasAttribute("href")), true, "the folder's link is back");
      assert.equal(await page.getAttribute("#found-pics", "role"), "list");
    }
    await closeGallery({ context, page });
  });
}

test("on a touch screen: the check is always there, a long press starts select mode, then a tap picks", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  await shown(page, "Burst");
  assert.equal(await opacity(page, `${tile("IMG_01.jpg")} .check`), "1");
  const finger = await touchscreen(context, page);
  const tap = async (sel) => { const [x, y] = await centre(page, sel); await finger.start(x, y); await finger.end(); };
  // A tap out of select mode opens the viewer.
  await tap(tile("IMG_02.jpg"));
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_02.jpg");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  // A long press picks and starts select mode; lifting the finger opens nothing.
  const [x, y] = await centre(page, tile("IMG_03.jpg"));
  await finger.start(x, y);
  await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 1);
  await finger.end();
  assert.deepEqual(await picked(page), ["IMG_03.jpg"]);
  await said(page, "“IMG_03.jpg” selected. 1 picture selected.");
  assert.equal(await viewerOpen(page), false);
  // A finger that moves is a scroll, not a press.
  const [x4, y4] = await centre(page, tile("IMG_04.jpg"));
  await finger.start(x4, y4);
  for (let i = 1; i <= 4; i++) await finger.move(x4, y4 - i * 10);
  await page.waitForTimeout(800);
  await finger.end();
  assert.deepEqual(await picked(page), ["IMG_03.jpg"], "the moved press picked nothing");
  // Now a tap picks, and another lets go.
  await tap(tile("IMG_05.jpg"));
  await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 2);
  await tap(tile("IMG_03.jpg"));
  await page.waitForFunction(() => document.querySelectorAll('#pics [aria-selected="true"]').length === 1);
  assert.deepEqual(await picked(page), ["IMG_05.jpg"]);
  assert.equal(await viewerOpen(page), false);
  // The bar's buttons are a finger's size, and its end is a tap away.
  const sizes = await page.$$eval("#sel-bar button", (bs) => bs.map((b) => { const r = b.getBoundingClientRect(); return Math.min(r.width, r.height); }));
  assert.ok(sizes.every((s) => s >= 44), sizes.join());
  await tap("#sel-done");
  await barShown(page, false);
  await closeGallery({ context, page });
});
