// The page before the service listens, when it stops, and when it comes back.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startGallery, launchBrowser, makeProfile, removeDir, openGallery, closeGallery, shown, tileNames, waitForFreePort } from "./support/harness.mjs";

let profile, server, browser;

before(async () => {
  profile = makeProfile({ "Trip/": { "t1.png": ["png", 64, 48, 10] }, "home.png": ["png", 64, 48, 200] });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  removeDir(profile);
});

const stateOf = (page) => page.evaluate(() => document.getElementById("main").dataset.state);

test("without the service the page says it is not running, then recovers when it starts", async () => {
  await waitForFreePort();
  const { context, page } = await openGallery(browser, "#/Trip");
  const early = await stateOf(page);
  assert.ok(early === "connecting" || early === "down", early);
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "down");
  const text = await page.textContent("#state");
  assert.match(text, /not running/);
  assert.match(text, /gallery\.exe/);
  assert.match(await page.textContent("#retry-note"), /Trying again/);
  const t0 = Date.now();
  server = await startGallery(profile);
  await shown(page, "Trip");
  console.log(`# recovered ${Date.now() - t0} ms after the service was started`);
  assert.deepEqual(await tileNames(page), ["t1.png"]);
  assert.equal(await stateOf(page), "ready");
  await closeGallery({ context, page });
});

test("the service going away while browsing shows the message and the page comes back", async () => {
  server ??= await startGallery(profile);
  const { context, page } = await openGallery(browser);
  await shown(page, "");
  await server.stop();
  server = null;
  await page.click("#folders .card[title='Trip']");
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "down");
  assert.equal(await page.locator("#pics .tile").count(), 0);
  assert.match(await page.textContent("#state"), /not running/);
  server = await startGallery(profile);
  // The page keeps trying by itself and shows the folder that was asked for.
  await shown(page, "Trip");
  assert.deepEqual(await tileNames(page), ["t1.png"]);
  await closeGallery({ context, page });
});
