// The picture viewer: keys, history, zoom, slideshow, touch and focus.
import { test } from "node:test";
import assert from "node:assert/strict";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, launchBrowser, artifactFile, touchscreen, inFirefox, framesDrawn, motionEnded, waitFor } from "./support/harness.mjs";
import { viewerTree } from "./support/fixtures.mjs";

const session = galleryForFile(() => makeProfile(viewerTree()));

// What the viewer shows right now.
const viewerState = (page) => page.evaluate(() => {
  const v = document.getElementById("viewer");
  const img = document.getElementById("v-img");
  return {
    open: v.open,
    modal: v.matches(":modal"),
    count: document.getElementById("v-count").textContent,
    name: document.getElementById("v-name").textContent,
    hash: decodeURIComponent(location.hash),
    loaded: img.classList.contains("ok") && img.naturalWidth > 0,
    message: !document.getElementById("v-msg").hidden,
    width: img.getBoundingClientRect().width,
    natural: img.naturalWidth,
    zoom: document.getElementById("v-zoom").textContent,
  };
});

const settledOn = (page, name) => page.waitForFunction((n) => {
  const img = document.getElementById("v-img");
  return document.getElementById("v-name").textContent === n &&
    ((img.classList.contains("ok") && img.naturalWidth > 0) || !document.getElementById("v-msg").hidden);
}, name);

async function openShots(hash = "#/Shots") {
  const opened = await openGallery(session.browser, hash);
  await shown(opened.page, "Shots");
  return opened;
}

test("click opens a picture; arrows, Home and End move; the hash follows", async () => {
  const { context, page } = await openShots();
  await page.click("#pics .tile[title='s2.jpg']");
  await settledOn(page, "s2.jpg");
  let s = await viewerState(page);
  assert.deepEqual([s.open, s.modal, s.count, s.hash, s.loaded], [true, true, "2 / 5", "#/Shots?view=s2.jpg", true]);
  const keys = [
    ["ArrowRight", "s3.png", "3 / 5"],
    ["ArrowRight", "s4.png", "4 / 5"],
    ["End", "s5.jpeg", "5 / 5"],
    ["ArrowRight", "s1.png", "1 / 5"],
    ["ArrowLeft", "s5.jpeg", "5 / 5"],
    ["Home", "s1.png", "1 / 5"],
  ];
  for (const [key, name, count] of keys) {
    await page.keyboard.press(key);
    await settledOn(page, name);
    s = await viewerState(page);
    assert.equal(s.count, count, key);
    assert.equal(s.hash, `#/Shots?view=${name}`, key);
  }
  await closeGallery({ context, page });
});

test("a picture that cannot be loaded shows a message, not a broken image", async () => {
  const { context, page } = await openShots("#/Shots?view=s4.png");
  await settledOn(page, "s4.png");
  const s = await viewerState(page);
  assert.equal(s.open, true);
  assert.equal(s.message, true);
  assert.equal(s.loaded, false);
  assert.equal(await page.evaluate(() => document.getElementById("v-img").hasAttribute("src")), false);
  await closeGallery({ context, page });
});

test("Esc, the close button and the Back button close the viewer and return to the picture", async () => {
  const { context, page } = await openShots();
  const focusedTile = () => page.evaluate(() => document.activeElement.classList.contains("tile") ? document.activeElement.title : null);
  const ways = [
    ["Escape", async () => page.keyboard.press("Escape")],
    ["close button", async () => page.click("#v-close")],
    ["Back button", async () => page.goBack()],
  ];
  for (const [how, close] of ways) {
    await page.focus("#pics .tile[title='s1.png']");
    await page.keyboard.press("Enter");
    await settledOn(page, "s1.png");
    await page.keyboard.press("ArrowRight");
    await settledOn(page, "s2.jpg");
    await close();
    await page.waitForFunction(() => !document.getElementById("viewer").open && !location.hash.includes("view="));
    assert.equal(await page.evaluate(() => location.hash), "#/Shots", how);
    assert.equal(await focusedTile(), "s2.jpg", `${how}: focus is on the picture that was open`);
  }
  // The Back button left the viewer; Forward opens it again.
  await page.goForward();
  await settledOn(page, "s2.jpg");
  assert.equal((await viewerState(page)).open, true);
  await closeGallery({ context, page });
});

test("a link to a picture opens it, also after a reload", async () => {
  const { context, page } = await openShots("#/Shots?view=s5.jpeg");
  await settledOn(page, "s5.jpeg");
  assert.equal((await viewerState(page)).count, "5 / 5");
  await page.reload();
  await settledOn(page, "s5.jpeg");
  assert.equal((await viewerState(page)).open, true);
  // A name that is not in the folder leaves the folder open without the viewer.
  await page.evaluate(() => { location.hash = "#/Shots?view=nothere.png"; });
  await page.waitForFunction(() => location.hash === "#/Shots" && !document.getElementById("viewer").open);
  await closeGallery({ context, page });
});

test("zoom: actual size, fit, plus and minus, double-click and the wheel", async () => {
  const { context, page } = await openShots("#/Shots?view=s3.png");
  await settledOn(page, "s3.png");
  const fit = await viewerState(page);
  assert.equal(fit.natural, 1800);
  assert.ok(fit.width < 1280 && fit.width > 500, `fitted width ${fit.width}`);
  assert.equal(fit.zoom, "Fit");
  const width = async () => (await viewerState(page)).width;
  const steps = [
    ["1", (w) => Math.abs(w - 1800) < 1],
    ["0", (w) => Math.abs(w - fit.width) < 1],
    ["+", (w) => w > fit.width * 1.2],
    ["-", (w) => Math.abs(w - fit.width) < 1],
  ];
  for (const [key, ok] of steps) {
    await page.keyboard.press(key);
    await framesDrawn(page);
    const w = await width();
    assert.ok(ok(w), `after ${key}: width ${w}`);
  }
  await page.dblclick("#stage", { position: { x: 640, y: 400 } });
  assert.ok(Math.abs((await width()) - 1800) < 1, "double-click shows actual size");
  assert.equal((await viewerState(page)).zoom, "100%");
  // A zoomed picture can be dragged.
  const before = await page.$eval("#v-img", (i) => i.getBoundingClientRect().left);
  await page.mouse.move(640, 400);
  await page.mouse.down();
  await page.mouse.move(840, 450, { steps: 5 });
  await page.mouse.up();
  const after = await page.$eval("#v-img", (i) => i.getBoundingClientRect().left);
  assert.ok(Math.abs(after - before - 200) < 2, `panned by ${after - before}`);
  await page.dblclick("#stage", { position: { x: 640, y: 400 } });
  assert.ok(Math.abs((await width()) - fit.width) < 1, "second double-click fits again");
  await page.mouse.move(640, 400);
  await page.mouse.wheel(0, -300);
  await page.waitForFunction((w) => document.getElementById("v-img").getBoundingClientRect().width > w * 1.2, fit.width);
  await closeGallery({ context, page });
});

test("slideshow with a chosen interval and shuffle; space starts and stops it", async () => {
  const { context, page } = await openShots("#/Shots?view=s1.png");
  await settledOn(page, "s1.png");
  await page.selectOption("#v-interval", "1");
  await page.focus("#stage");
  await page.keyboard.press(" ");
  assert.equal(await page.getAttribute("#v-play", "aria-pressed"), "true");
  const t0 = Date.now();
  await settledOn(page, "s2.jpg");
  await settledOn(page, "s3.png");
  const ms = Date.now() - t0;
  console.log(`# slideshow: two steps at a 1 s interval took ${ms} ms`);
  assert.equal((await viewerState(page)).hash, "#/Shots?view=s3.png");
  await page.keyboard.press(" ");
  assert.equal(await page.getAttribute("#v-play", "aria-pressed"), "false");
  const stoppedAt = (await viewerState(page)).name;
  await page.waitForTimeout(1500);
  assert.equal((await viewerState(page)).name, stoppedAt, "stopped slideshow stays");
  await page.keyboard.press("s");
  assert.equal(await page.getAttribute("#v-shuffle", "aria-pressed"), "true");
  await page.keyboard.press(" ");
  const seen = new Set([stoppedAt]);
  for (let i = 0; i < 4; i++) {
    const prev = (await viewerState(page)).name;
    await page.waitForFunction((p) => document.getElementById("v-name").textContent !== p, prev);
    seen.add((await viewerState(page)).name);
  }
  // Shuffle deals every picture once before repeating one.
  assert.equal(seen.size, 5, [...seen].join());
  await page.keyboard.press("s");
  assert.equal(await page.getAttribute("#v-shuffle", "aria-pressed"), "false");
  await closeGallery({ context, page });
});

test("the viewer is a modal dialog that keeps focus inside, and Shift+F asks for fullscreen", async () => {
  const { context, page } = await openShots("#/Shots?view=s1.png");
  await settledOn(page, "s1.png");
  for (let i = 0; i < 16; i++) {
    await page.keyboard.press(i % 5 === 4 ? "Shift+Tab" : "Tab");
    const inside = await page.evaluate(() => document.getElementById("viewer").contains(document.activeElement));
    assert.ok(inside, `focus inside after ${i + 1} presses`);
  }
  await page.focus("#stage");
  await page.keyboard.press("Shift+F");
  await page.waitForFunction(() => document.fullscreenElement !== null && document.getElementById("v-full").getAttribute("aria-pressed") === "true");
  await page.keyboard.press("Shift+F");
  await page.waitForFunction(() => document.fullscreenElement === null && document.getElementById("v-full").getAttribute("aria-pressed") === "false");
  // The help opens over the viewer and the viewer is still there afterwards.
  await page.keyboard.press("?");
  assert.equal(await page.evaluate(() => document.getElementById("help").open), true);
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.getElementById("help").open), false);
  assert.equal((await viewerState(page)).open, true);
  await closeGallery({ context, page });
});

// Firefox reports no requests for file: URLs to its remote protocol, so this looks in Chromium only.
test("the neighbours of the open picture are loaded ahead", { skip: inFirefox && "no request log for file: URLs in Firefox" }, async () => {
  const { context, page } = await openShots();
  // Every tile has finished, so later requests come from the viewer alone.
  await page.waitForFunction(() => [...document.querySelectorAll("#pics .tile")].every((t) => t.matches(".ok, .bad")));
  const client = await context.newCDPSession(page);
  await client.send("Network.enable");
  await client.send("Network.setCacheDisabled", { cacheDisabled: true });
  const requested = [];
  client.on("Network.requestWillBeSent", (e) => requested.push(decodeURIComponent(e.request.url)));
  await page.click("#pics .tile[title='s3.png']");
  await settledOn(page, "s3.png");
  await waitFor(() => ["s2.jpg", "s4.png"].every((n) => requested.some((u) => u.endsWith("/" + n))), 30000, "the neighbours to be asked for");
  // The open picture first, then its neighbours; the strip of nearby pictures only after.
  const names = [...new Set(requested.map((u) => u.split("/").pop()))];
  assert.equal(names[0], "s3.png", names.join(" "));
  assert.deepEqual(names.slice(1, 3).sort(), ["s2.jpg", "s4.png"], names.join(" "));
  await closeGallery({ context, page });
});

test("swiping on a touch screen moves between pictures", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shots?view=s2.jpg", { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
  await settledOn(page, "s2.jpg");
  const finger = await touchscreen(context, page);
  const swipe = async (x0, x1) => {
    const y = 420;
    await finger.start(x0, y);
    for (let i = 1; i <= 6; i++) await finger.move(x0 + ((x1 - x0) * i) / 6, y + i);
    await finger.end();
  };
  await swipe(320, 80);
  await settledOn(page, "s3.png");
  await swipe(80, 320);
  await settledOn(page, "s2.jpg");
  await swipe(80, 320);
  await settledOn(page, "s1.png");
  await closeGallery({ context, page });
});

test("the viewer covers the whole window, also where scrollbars take room", async () => {
  const browser = await launchBrowser({ scrollbars: true });
  try {
    const opened = await openGallery(browser, "#/Shots", { viewport: { width: 800, height: 300 } });
    const { page } = opened;
    await shown(page, "Shots");
    // The folder is longer than the window, so the page has a scrollbar of its own.
    assert.ok(await page.evaluate(() => document.documentElement.clientWidth < innerWidth), "the folder scrolls");
    await page.click("#pics .tile[title='s1.png']");
    await settledOn(page, "s1.png");
    const cover = await page.evaluate(() => {
      const v = document.getElementById("viewer"), r = v.getBoundingClientRect();
      const close = document.getElementById("v-close").getBoundingClientRect();
      const edge = document.elementFromPoint(innerWidth - 2, innerHeight / 2);
      return { rect: [r.left, r.top, r.width, r.height], window: [0, 0, innerWidth, innerHeight],
        edgeInViewer: v.contains(edge), closeInside: close.right <= innerWidth && close.top >= 0 };
    });
    assert.deepEqual(cover.rect, cover.window);
    assert.ok(cover.edgeInViewer, "the right edge of the window is the viewer's");
    assert.ok(cover.closeInside, "Close is whole on screen");
    await closeGallery(opened);
  } finally {
    await browser.close();
  }
});

test("the info panel, the original in a new tab, the strip of nearby pictures and the tab title", async () => {
  const { context, page } = await openShots("#/Shots?view=s1.png");
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await settledOn(page, "s1.png");
  assert.equal(await page.title(), "s1.png – Shots – Gallery");
  const path = await page.evaluate(() => document.getElementById("v-i-path").textContent);
  await page.keyboard.press("i");
  await page.waitForSelector("#v-panel:not([hidden])");
  const info = await page.evaluate(() => Object.fromEntries(["name", "folder", "size"].map((k) => [k, document.getElementById("v-i-" + k).textContent])));
  assert.deepEqual(info, { name: "s1.png", folder: "Desktop › Shots", size: "320 × 240 pixels" });
  assert.ok(path.endsWith("/Desktop/Shots/s1.png"), path);
  await page.click("#v-copy");
  await page.waitForFunction(() => document.getElementById("v-copied").textContent === "Copied");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), path);
  // The original opens by itself in a new tab.
  const open = await page.evaluate(() => { const a = document.getElementById("v-open"); return { href: a.href, target: a.target }; });
  assert.equal(open.target, "_blank");
  assert.equal(open.href, await page.evaluate((p) => window.gallery.fileUrl(p), path));
  // The strip holds the folder's pictures, the open one marked; a click opens another.
  const strip = await page.$$eval("#v-strip .vthumb", (bs) => bs.map((b) => [b.getAttribute("aria-label"), b.getAttribute("aria-current")]));
  assert.deepEqual(strip, [["s1.png", "true"], ["s2.jpg", "false"], ["s3.png", "false"], ["s4.png", "false"], ["s5.jpeg", "false"]]);
  await page.click('#v-strip .vthumb[aria-label="s3.png"]');
  await settledOn(page, "s3.png");
  assert.equal(await page.textContent("#v-count"), "3 / 5");
  assert.equal(await page.textContent("#v-i-size"), await page.evaluate(() => {
    const nf = new Intl.NumberFormat();
    return nf.format(1800) + " × " + nf.format(1200) + " pixels";
  }));
  assert.equal(await page.title(), "s3.png – Shots – Gallery");
  // The panel stays open for the next picture, and for the next visit.
  await page.keyboard.press("Escape");
  assert.equal(await page.title(), "Shots – Gallery");
  await page.reload();
  await shown(page, "Shots");
  await page.click("#pics .tile[title='s2.jpg']");
  await settledOn(page, "s2.jpg");
  assert.equal(await page.isVisible("#v-panel"), true);
  await closeGallery({ context, page });
});

test("Space on a focused button presses that button, not the slideshow", async () => {
  const { context, page } = await openShots("#/Shots?view=s1.png");
  await settledOn(page, "s1.png");
  const playing = () => page.getAttribute("#v-play", "aria-pressed");
  await page.focus("#v-next");
  await page.keyboard.press(" ");
  await settledOn(page, "s2.jpg");
  assert.equal(await playing(), "false", "Next");
  await page.focus("#v-info-btn");
  await page.keyboard.press(" ");
  await page.waitForSelector("#v-panel:not([hidden])");
  assert.equal(await playing(), "false", "Info");
  await page.focus("#v-close");
  await page.keyboard.press(" ");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  assert.equal(await playing(), "false", "Close");
  await closeGallery({ context, page });
});

test("on a touch screen a tap brings back the controls a slideshow has hidden", async () => {
  const { context, page } = await openGallery(session.browser, "#/Shots?view=s1.png", { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
  await settledOn(page, "s1.png");
  await page.click("#v-play");
  assert.equal(await page.getAttribute("#v-play", "aria-pressed"), "true");
  await page.waitForFunction(() => document.getElementById("viewer").classList.contains("idle"), null, { timeout: 5000 });
  // A finger down and up at one place.
  await page.touchscreen.tap(195, 400);
  await page.waitForFunction(() => !document.getElementById("viewer").classList.contains("idle"), null, { timeout: 1000 });
  assert.equal(await page.getAttribute("#v-play", "aria-pressed"), "true", "the tap leaves the slideshow running");
  await closeGallery({ context, page });
});

// Where two boxes of the viewer overlap, in pixels of width and height; [0, 0] when apart.
const overlap = (page, a, b) => page.evaluate(([a, b]) => {
  const r = document.querySelector(a).getBoundingClientRect(), s = document.querySelector(b).getBoundingClientRect();
  return [Math.max(0, Math.min(r.right, s.right) - Math.max(r.left, s.left)), Math.max(0, Math.min(r.bottom, s.bottom) - Math.max(r.top, s.top))]
    .map((x) => Math.round(x)).map((x, i, all) => all[0] && all[1] ? x : 0);
}, [a, b]);

test("the info panel makes room beside or below the picture; an idle slideshow leaves no empty band", async () => {
  for (const viewport of [{ width: 1440, height: 900 }, { width: 900, height: 700 }, { width: 390, height: 844 }]) {
    const { context, page } = await openGallery(session.browser, "#/Shots?view=s3.png", { viewport });
    await settledOn(page, "s3.png");
    await page.keyboard.press("i");
    await page.waitForSelector("#v-panel:not([hidden])");
    await framesDrawn(page);
    assert.deepEqual(await overlap(page, "#v-img", "#v-panel"), [0, 0], `${viewport.width} px: the panel covers the picture`);
    await page.screenshot({ path: artifactFile(`${viewport.width}-viewer-info-beside.png`) });
    if (viewport.width > 640) assert.deepEqual(await overlap(page, "#v-next", "#v-panel"), [0, 0], `${viewport.width} px: the panel covers Next`);
    const area = () => page.evaluate(() => { const r = document.getElementById("stage").getBoundingClientRect(); return r.width * r.height; });
    const before = await area();
    await page.keyboard.press("i");
    await page.waitForSelector("#v-panel", { state: "hidden" });
    await framesDrawn(page);
    const after = await area();
    assert.ok(after > before, `${viewport.width} px: the picture takes the room back (${before} → ${after})`);
    // While the slideshow's controls rest, the picture has the window to itself.
    await page.focus("#stage");
    await page.keyboard.press("[");
    await page.keyboard.press("[");
    await page.keyboard.press(" ");
    await page.waitForFunction(() => document.getElementById("viewer").classList.contains("idle"), null, { timeout: 5000 });
    const stage = await page.evaluate(() => { const r = document.getElementById("stage").getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; });
    assert.deepEqual(stage, [0, 0, viewport.width, viewport.height], `${viewport.width} px: the idle stage`);
    await motionEnded(page); // the controls' fade
    await page.screenshot({ path: artifactFile(`${viewport.width}-viewer-slideshow-idle.png`) });
    await closeGallery({ context, page });
  }
});

test("stepping to another picture tells a screen reader its name and place", async () => {
  const { context, page } = await openShots("#/Shots?view=s1.png");
  await settledOn(page, "s1.png");
  const said = () => page.evaluate(() => {
    const s = document.querySelector("#viewer [role=status]#v-said");
    return s ? s.textContent : null;
  });
  await page.keyboard.press("ArrowRight");
  await settledOn(page, "s2.jpg");
  await page.waitForFunction(() => document.getElementById("v-said")?.textContent === "s2.jpg, 2 of 5", null, { timeout: 2000 }).catch(() => {});
  assert.equal(await said(), "s2.jpg, 2 of 5");
  await page.keyboard.press("End");
  await settledOn(page, "s5.jpeg");
  await page.waitForFunction(() => document.getElementById("v-said")?.textContent === "s5.jpeg, 5 of 5", null, { timeout: 2000 }).catch(() => {});
  assert.equal(await said(), "s5.jpeg, 5 of 5");
  await closeGallery({ context, page });
});
