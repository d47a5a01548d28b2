// The page on a phone: targets big enough for a finger, a top bar that stays at hand, a way
// back to the top, no keyboard shortcuts button, and Close in the viewer's corner.
import { test } from "node:test";
import assert from "node:assert/strict";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown } from "./support/harness.mjs";

const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true };

const session = galleryForFile(() => {
  const long = {};
  for (let i = 1; i <= 90; i++) long[`P_${i}.png`] = ["png", 40, 40, (i * 37) % 360];
  return makeProfile({ "Long/": { "Sub/": {}, ...long }, "Empty/": {} });
});

// Visible controls smaller than 44 by 44 pixels, with their sizes, in the element `scope`,
// which must hold at least `least` visible controls.
async function smallTargets(page, scope, least = 1) {
  const { out, seen } = await page.evaluate((sel) => {
    const out = [];
    let seen = 0;
    for (const e of document.querySelectorAll(`${sel} :is(a[href], button, select, input)`)) {
      const r = e.getBoundingClientRect();
      if (!r.width || !r.height || getComputedStyle(e).visibility === "hidden") continue;
      if (e.type === "radio") continue; // the radios are drawn as the 44 pixel tall labels around them
      seen++;
      if (r.width < 44 - 0.5 || r.height < 44 - 0.5) out.push(`${e.id || e.className || e.tagName} ${Math.round(r.width)}x${Math.round(r.height)}`);
    }
    return { out, seen };
  }, scope);
  assert.ok(seen >= least, `${scope}: only ${seen} controls`);
  return out;
}

test("on a phone every control is at least 44 by 44 pixels, and there is no shortcuts button", async () => {
  const { context, page } = await openGallery(session.browser, "#/Long", PHONE);
  await shown(page, "Long");
  assert.deepEqual(await smallTargets(page, ".bar", 5), []);
  // The same controls are smaller for a mouse: the check sees them.
  const desk = await openGallery(session.browser, "#/Long");
  await shown(desk.page, "Long");
  assert.notDeepEqual(await smallTargets(desk.page, ".bar", 6), []);
  await closeGallery(desk);
  assert.equal(await page.isVisible("#help-btn"), false);
  await page.click("#view-btn");
  await page.waitForSelector("#view-menu:popover-open");
  assert.deepEqual(await smallTargets(page, "#view-menu", 4), []);
  for (const label of await page.$$("#view-menu .seg label")) assert.ok((await label.boundingBox()).height >= 44);
  await page.keyboard.press("Escape");
  await page.evaluate(() => { location.hash = "#/Long?view=P_1.png"; });
  await page.waitForFunction(() => document.getElementById("v-img").classList.contains("ok"));
  assert.deepEqual(await smallTargets(page, "#viewer", 8), []);
  assert.equal(await page.isVisible("#v-help"), false);
  // Close sits in the top right corner.
  const close = await page.locator("#v-close").boundingBox();
  assert.ok(close.y < 20 && 390 - (close.x + close.width) < 20, JSON.stringify(close));
  await page.keyboard.press("Escape");
  await page.evaluate(() => { location.hash = "#/Empty"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "empty");
  assert.deepEqual(await smallTargets(page, "#state"), []);
  await closeGallery({ context, page });
});

test("on a phone no gutter is kept for a scrollbar", async () => {
  const { context, page } = await openGallery(session.browser, "#/Empty", PHONE);
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "empty");
  const width = await page.evaluate(() => ({ page: document.documentElement.clientWidth, window: innerWidth,
    scrolls: document.documentElement.scrollHeight > innerHeight }));
  assert.deepEqual(width, { page: 390, window: 390, scrolls: false });
  await closeGallery({ context, page });
});

test("on a phone the top bar steps aside while scrolling down and comes back on the way up", async () => {
  const { context, page } = await openGallery(session.browser, "#/Long", PHONE);
  await shown(page, "Long");
  const barTop = () => page.evaluate(() => document.querySelector(".bar").getBoundingClientRect().bottom);
  await page.mouse.wheel(0, 1500);
  await page.waitForFunction(() => window.scrollY > 1000);
  await page.waitForFunction(() => document.querySelector(".bar").getBoundingClientRect().bottom <= 0);
  assert.ok((await barTop()) <= 0, "the bar is out of the way");
  await page.mouse.wheel(0, -200);
  await page.waitForFunction(() => window.scrollY < 1400);
  await page.waitForFunction(() => document.querySelector(".bar").getBoundingClientRect().bottom > 40);
  assert.ok((await barTop()) > 40, "the bar is back");
  assert.ok(await page.isVisible("#filter"));
  await closeGallery({ context, page });
});

test("a long folder has a way back to its top", async () => {
  for (const options of [PHONE, { viewport: { width: 1280, height: 800 } }]) {
    const { context, page } = await openGallery(session.browser, "#/Long", options);
    await shown(page, "Long");
    assert.equal(await page.isVisible("#to-top"), false);
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await page.waitForSelector("#to-top", { state: "visible" });
    const box = await page.locator("#to-top").boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
    await page.click("#to-top");
    await page.waitForFunction(() => window.scrollY === 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), "title");
    await closeGallery({ context, page });
  }
});
