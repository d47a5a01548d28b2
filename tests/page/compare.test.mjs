// Pictures side by side: each whole in its own pane, in a row, a column or two by two as the
// window's shape suits; zoom and pan in step, the same point of each picture under the pointer,
// or one pane alone; the keys; the address, Back and a reload; pictures that are not there; and
// a touch screen's fingers.
import { test } from "node:test";
import assert from "node:assert/strict";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, touchscreen, twoFingers } from "./support/harness.mjs";

const BURST = ["b1.png", "b2.png", "b3.png", "b4.png", "b5.png", "b6.png"];
const session = galleryForFile(() => makeProfile({
  "Burst/": { ...Object.fromEntries(BURST.map((n, i) => [n, ["png", 400, 300, i * 50]])), "broken.png": "not a picture" },
  "Other/": { "small.png": ["png", 200, 160, 300], "tall.png": ["png", 150, 300, 120] },
}));

const opened = (page, n) => page.waitForFunction((k) => document.getElementById("compare").open &&
  document.querySelectorAll("#c-panes .c-pane").length === k &&
  [...document.querySelectorAll("#c-panes .c-pane")].every((p) => p.dataset.status !== "loading"), n);
const names = (page) => page.$$eval("#c-panes .c-pane", (ps) => ps.map((p) => p.querySelector(".c-name").textContent));
const shape = (page) => page.evaluate(() => document.getElementById("c-panes").dataset.shape);
const compared = (page) => page.evaluate(() => {
  const m = /[?&]compare=([^&]*)/.exec(location.hash);
  return m ? m[1].split(",").map(decodeURIComponent) : null;
});
// Each pane's picture: whether it lies whole in its pane, clear of the pane's bar.
const whole = (page) => page.$$eval("#c-panes .c-pane", (ps) => ps.map((p) => {
  const s = p.querySelector(".c-stage").getBoundingClientRect(), r = p.querySelector("img").getBoundingClientRect();
  return r.width > 0 && r.left >= s.left - 0.5 && r.right <= s.right + 0.5 && r.top >= s.top - 0.5 && r.bottom <= s.bottom + 0.5;
}));
// For each pane: the point of its picture (as fractions of it) under the point (dx, dy) from the
// middle of its stage, and how large the picture is shown.
const under = (page, dx, dy) => page.$$eval("#c-panes .c-pane", (ps, [x, y]) => ps.map((p) => {
  const s = p.querySelector(".c-stage").getBoundingClientRect(), r = p.querySelector("img").getBoundingClientRect();
  const cx = s.left + s.width / 2 + x, cy = s.top + s.height / 2 + y;
  return { u: (cx - r.left) / r.width, v: (cy - r.top) / r.height, w: r.width, h: r.height };
}), [dx, dy]);
const near = (a, b, what, within = 0.01) => assert.ok(Math.abs(a - b) <= within, `${what}: ${a} and ${b}`);
// The middle of pane i's stage, and a point (dx, dy) from it.
const paneAt = (page, i, dx = 0, dy = 0) => page.$eval(`#c-panes .c-pane:nth-child(${i + 1}) .c-stage`, (s, [x, y]) => {
  const r = s.getBoundingClientRect();
  return [r.left + r.width / 2 + x, r.top + r.height / 2 + y];
}, [dx, dy]);
// After the transforms have been drawn.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test("side by side: each picture whole in its pane, in a row or two by two in a wide window, a column on a phone", async () => {
  const cases = [
    [{ viewport: { width: 1280, height: 800 } }, ["b1.png", "b2.png"], "row"],
    [{ viewport: { width: 1280, height: 800 } }, ["b1.png", "b2.png", "b3.png"], "grid"],
    [{ viewport: { width: 1280, height: 800 } }, ["b1.png", "b2.png", "b3.png", "b4.png"], "grid"],
    [{ viewport: { width: 2400, height: 700 } }, ["b1.png", "b2.png", "b3.png"], "row"],
    [{ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }, ["b1.png", "b2.png"], "column"],
  ];
  for (const [options, list, want] of cases) {
    const { context, page } = await openGallery(session.browser, "#/Burst?compare=" + list.join(","), options);
    await opened(page, list.length);
    const what = `${list.length} at ${options.viewport.width}x${options.viewport.height}`;
    assert.equal(await shape(page), want, what);
    assert.deepEqual(await names(page), list, what);
    await frames(page);
    assert.deepEqual(await whole(page), list.map(() => true), what);
    assert.equal(await page.textContent("#c-title"), `Comparing ${list.length} pictures`);
    // The folder waits beneath, in the address.
    assert.equal(await page.evaluate(() => document.getElementById("main").dataset.folder), "Burst");
    await closeGallery({ context, page });
  }
});

test("from the selection's bar, kept by the address: Back leaves it, Forward and a reload bring it back", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst");
  await shown(page, "Burst");
  await page.keyboard.press("s");
  for (const n of ["b2.png", "b4.png"]) await page.click(`#pics .tile[title="${n}"]`);
  await page.click("#sel-compare");
  await opened(page, 2);
  assert.deepEqual(await compared(page), ["b2.png", "b4.png"]);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.pane), "0", "the first pane has focus");
  await page.goBack();
  await page.waitForFunction(() => !document.getElementById("compare").open);
  assert.equal(await compared(page), null);
  assert.equal(await page.textContent("#sel-count"), "2 pictures selected", "the selection stays");
  await page.goForward();
  await opened(page, 2);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => /compare=b3\.png,b4\.png/.test(location.hash));
  await page.reload();
  await opened(page, 2);
  assert.deepEqual(await names(page), ["b3.png", "b4.png"], "the panes as they were left");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("compare").open);
  assert.equal(await compared(page), null);
  assert.equal(await page.evaluate(() => document.getElementById("main").dataset.folder), "Burst");
  await closeGallery({ context, page });
});

test("zoom and pan in step, the same point of each picture under the pointer; the toggle moves one alone", async () => {
  // Two of a burst and a smaller picture from another folder, named from the Desktop.
  const { context, page } = await openGallery(session.browser, "#/?compare=Burst%2Fb1.png,Burst%2Fb2.png,Other%2Fsmall.png",
    { viewport: { width: 1500, height: 900 } });
  await opened(page, 3);
  await frames(page);
  const fit = await under(page, 0, 0);
  const check = async (dx, dy, what) => {
    const now = await under(page, dx, dy);
    for (let i = 1; i < now.length; i++) {
      near(now[i].u, now[0].u, `${what}: pane ${i + 1} across`);
      near(now[i].v, now[0].v, `${what}: pane ${i + 1} down`);
      near(now[i].w / fit[i].w, now[0].w / fit[0].w, `${what}: pane ${i + 1} zoomed as far`);
    }
    return now;
  };
  // The wheel over the first pane, off its middle.
  await page.mouse.move(...await paneAt(page, 0, 60, -40));
  // As far in as it goes (eight times), where the smaller picture still reaches past its pane.
  for (let k = 0; k < 5; k++) await page.mouse.wheel(0, -240);
  await page.waitForFunction(() => document.querySelector("#c-panes .c-pane").classList.contains("can-pan"));
  await frames(page);
  const zoomed = await check(60, -40, "wheel");
  assert.ok(zoomed[0].w / fit[0].w > 1.5, "zoomed in");
  // A drag in the second pane moves all three.
  const [x, y] = await paneAt(page, 1, -20, 10);
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let k = 1; k <= 5; k++) await page.mouse.move(x - k * 12, y + k * 6);
  await page.mouse.up();
  await frames(page);
  const panned = await check(-80, 40, "drag");
  assert.ok(Math.abs((await under(page, 60, -40))[2].u - zoomed[2].u) > 0.01, "the third pane moved with it");
  // Alone: the first pane zooms, the others stay.
  await page.keyboard.press("s");
  assert.equal(await page.getAttribute("#c-together", "aria-pressed"), "false");
  await page.mouse.move(...await paneAt(page, 0));
  await page.mouse.wheel(0, 240);
  await frames(page);
  const alone = await under(page, 0, 0);
  assert.ok(alone[0].w < panned[0].w * 0.8, "the one under the pointer zoomed out");
  assert.deepEqual(alone.slice(1).map((p) => Math.round(p.w)), panned.slice(1).map((p) => Math.round(p.w)), "the others did not");
  // Together again: the others follow the one picked.
  await page.click("#c-together");
  assert.equal(await page.getAttribute("#c-together", "aria-pressed"), "true");
  await frames(page);
  await check(0, 0, "together again");
  // 0 shows each whole again.
  await page.keyboard.press("0");
  await frames(page);
  assert.deepEqual((await under(page, 0, 0)).map((p) => Math.round(p.w)), fit.map((p) => Math.round(p.w)));
  await closeGallery({ context, page });
});

test("the keys: a number picks a pane, the arrows step it through its folder, f stars it, Delete drops it", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst?compare=b2.png,b5.png,b6.png");
  await opened(page, 3);
  const picked = () => page.evaluate(() => [...document.querySelectorAll("#c-panes .c-pane")].findIndex((p) => p.classList.contains("picked")));
  const said = (t) => page.waitForFunction((text) => document.getElementById("c-said").textContent === text, t);
  assert.equal(await picked(page), 0);
  await page.keyboard.press("2");
  assert.equal(await picked(page), 1);
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "2: b5.png");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.querySelector("#c-panes .c-pane:nth-child(2) .c-name").textContent === "b6.png");
  assert.deepEqual(await compared(page), ["b2.png", "b6.png", "b6.png"], "a pane may show what another does");
  await said("b6.png, in pane 2");
  for (let k = 0; k < 3; k++) await page.keyboard.press("ArrowLeft");
  await page.waitForFunction(() => /compare=b2\.png,b3\.png,b6\.png/.test(location.hash));
  // Past the folder's last picture (a file that is no picture) round to its first.
  await page.keyboard.press("3");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.querySelector("#c-panes .c-pane:nth-child(3)").dataset.status === "bad");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => /compare=b2\.png,b3\.png,b1\.png/.test(location.hash));
  await opened(page, 3);
  assert.equal(await page.getAttribute("#c-panes .c-pane:nth-child(3) .c-fav", "aria-pressed"), "false");
  await page.keyboard.press("f");
  assert.equal(await page.getAttribute("#c-panes .c-pane:nth-child(3) .c-fav", "aria-pressed"), "true");
  assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem("gallery.favourites")).favourites.map((f) => f.name)), ["b1.png"]);
  await page.keyboard.press("Delete");
  await page.waitForFunction(() => document.querySelectorAll("#c-panes .c-pane").length === 2);
  assert.deepEqual(await compared(page), ["b2.png", "b3.png"]);
  assert.equal(await shape(page), "row");
  await said("“b1.png” dropped. 2 pictures left.");
  assert.equal(await picked(page), 1, "the pane beside it is picked");
  await page.keyboard.press("Delete");
  await page.keyboard.press("Delete");
  assert.deepEqual(await compared(page), ["b2.png"], "one stays");
  // + and − zoom; Esc closes.
  await page.keyboard.press("+");
  await page.waitForFunction(() => document.querySelector("#c-panes .c-pane").classList.contains("can-pan"));
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("compare").open);
  assert.equal(await compared(page), null);
  await closeGallery({ context, page });
});

test("over a search's results, every picture beneath a folder and the favourites, pictures of several folders", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst");
  await shown(page, "Burst");
  await page.focus('#pics .tile[title="b2.png"]');
  await page.keyboard.press("f");
  const cases = [
    // the view's address, the pictures named below its folder, the view beneath
    ["#/?find=png", ["Burst/b1.png", "Other/small.png"], "search"],
    ["#/?subfolders=1", ["Other/tall.png", "Burst/b6.png", "Burst/b5.png"], "search"],
    ["#/?favourites", ["Burst/b2.png", "Other/small.png"], "favourites"],
  ];
  for (const [hash, ids, state] of cases) {
    await page.evaluate(([h, list]) => { location.hash = h + "&compare=" + list.map(encodeURIComponent).join(","); }, [hash, ids]);
    await opened(page, ids.length);
    assert.deepEqual(await names(page), ids.map((id) => id.split("/").pop()), hash);
    assert.deepEqual(await page.$$eval("#c-panes .c-pane", (ps) => ps.map((p) => p.dataset.status)), ids.map(() => "ok"), hash);
    assert.equal(await page.evaluate(() => document.getElementById("main").dataset.state), state);
    // A pane steps through its own picture's folder.
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction((first) => document.querySelector("#c-panes .c-name").textContent !== first, ids[0].split("/").pop());
    assert.equal((await compared(page))[0].split("/")[0], ids[0].split("/")[0], "the same folder");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.getElementById("compare").open);
    assert.equal(await compared(page), null);
  }
  await closeGallery({ context, page });
});

test("a picture the address names that its folder no longer lists, and one that can't be shown, say so", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst?compare=b1.png,gone.png,broken.png,..%2FOther%2Fsmall.png");
  await opened(page, 3);
  const status = await page.$$eval("#c-panes .c-pane", (ps) => ps.map((p) => [p.querySelector(".c-name").textContent, p.dataset.status,
    p.querySelector(".c-msg").hidden ? "" : p.querySelector(".c-msg").textContent, p.querySelector("img").hasAttribute("src")]));
  assert.deepEqual(status, [
    ["b1.png", "ok", "", true],
    ["gone.png", "gone", "This picture isn't in its folder any more", false],
    ["broken.png", "bad", "This picture can't be shown", true],
  ], "and a path that leads out of the folder is none");
  // A gone picture's pane still steps through its folder.
  await page.keyboard.press("2");
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction(() => document.querySelector("#c-panes .c-pane:nth-child(2)").dataset.status === "ok");
  assert.equal(await page.textContent("#c-panes .c-pane:nth-child(2) .c-name"), "b1.png");
  await closeGallery({ context, page });
});

test("on a touch screen: two fingers zoom every pane, one moves them, the pane's buttons step and drop", async () => {
  const { context, page } = await openGallery(session.browser, "#/Burst?compare=b1.png,b3.png", { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  await opened(page, 2);
  await frames(page);
  assert.equal(await shape(page), "column");
  const fit = await under(page, 0, 0);
  const [cx, cy] = await paneAt(page, 0);
  const pinch = await twoFingers(context, page);
  await pinch.start([cx - 30, cy], [cx + 30, cy]);
  for (let k = 1; k <= 6; k++) await pinch.move([cx - 30 - k * 15, cy], [cx + 30 + k * 15, cy]);
  await pinch.end();
  await page.waitForFunction(() => [...document.querySelectorAll("#c-panes .c-pane")].every((p) => p.classList.contains("can-pan")));
  await frames(page);
  const zoomed = await under(page, 0, 0);
  assert.ok(zoomed[0].w / fit[0].w > 1.5, `pinched: ${zoomed[0].w / fit[0].w}`);
  near(zoomed[1].w / fit[1].w, zoomed[0].w / fit[0].w, "the other pane as far");
  const finger = await touchscreen(context, page);
  const [x, y] = await paneAt(page, 1);
  await finger.start(x, y);
  for (let k = 1; k <= 5; k++) await finger.move(x + k * 10, y + k * 5);
  // The finger rests before it lifts: no fling, which the browser would stop with the next tap.
  await page.waitForTimeout(150);
  await finger.move(x + 50, y + 25);
  await finger.end();
  await frames(page);
  const moved = await under(page, 0, 0);
  assert.ok(moved[0].u < zoomed[0].u - 0.02, "the first pane moved with the finger on the second");
  near(moved[1].u, moved[0].u, "both alike");
  const tap = async (sel) => {
    const [tx, ty] = await page.$eval(sel, (b) => { const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
    await finger.start(tx, ty);
    await finger.end();
  };
  const sizes = await page.$$eval("#c-panes button", (bs) => bs.map((b) => { const r = b.getBoundingClientRect(); return Math.min(r.width, r.height); }));
  assert.ok(sizes.every((s) => s >= 44), sizes.join());
  await tap("#c-panes .c-pane:nth-child(1) .c-next");
  await page.waitForFunction(() => /compare=b2\.png,b3\.png/.test(location.hash));
  await tap("#c-panes .c-pane:nth-child(2) .c-drop");
  await page.waitForFunction(() => document.querySelectorAll("#c-panes .c-pane").length === 1);
  assert.deepEqual(await compared(page), ["b2.png"]);
  await tap("#c-close");
  await page.waitForFunction(() => !document.getElementById("compare").open);
  await closeGallery({ context, page });
});
