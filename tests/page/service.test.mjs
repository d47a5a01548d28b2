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
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "down" &&
    /not running/.test(document.getElementById("announce").textContent));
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
  assert.equal(await page.textContent("#announce"), "", "the status line keeps no state that has gone");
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

test("while the service stays away the message stands still: focus stays on its button, the countdown counts down", async () => {
  if (server) { await server.stop(); server = null; }
  await waitForFreePort();
  const { context, page } = await openGallery(browser, "#/Trip");
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "down" &&
    /not running/.test(document.getElementById("announce").textContent));
  const retry = page.getByRole("button", { name: "Try again now" });
  await retry.focus();
  // Everything that changes in the message, and in what a screen reader is told, from now on.
  await page.evaluate(() => {
    const note = document.getElementById("retry-note");
    window.__seen = { notes: [], other: 0, announced: 0 };
    new MutationObserver(() => window.__seen.notes.push(note.textContent))
      .observe(note, { childList: true, characterData: true, subtree: true });
    new MutationObserver((ms) => { window.__seen.other += ms.filter((m) => !note.contains(m.target)).length; })
      .observe(document.getElementById("state"), { childList: true, characterData: true, subtree: true, attributes: true });
    new MutationObserver(() => window.__seen.announced++)
      .observe(document.getElementById("announce"), { childList: true, characterData: true, subtree: true });
  });
  await page.keyboard.press("Enter"); // one retry by hand among the page's own
  // Until it has tried twice more, and counted down a longer wait.
  await page.waitForFunction(() => window.__seen.notes.filter((t) => t === "Trying again…").length >= 2 &&
    window.__seen.notes.some((t) => +(/in (\d+) s/.exec(t)?.[1] ?? 0) >= 3), null, { timeout: 60000 });
  const seen = await page.evaluate(() => window.__seen);
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Try again now");
  assert.equal(seen.other, 0, "only the countdown changed");
  assert.equal(seen.announced, 0, "nothing new was announced");
  const secs = (t) => { const m = /in (\d+) s/.exec(t); return m ? +m[1] : null; };
  for (let i = 1; i < seen.notes.length; i++) {
    const [a, b] = [secs(seen.notes[i - 1]), secs(seen.notes[i])];
    // Within one wait the seconds go down one at a time; a new wait starts after "Trying again…".
    if (a !== null && b !== null) assert.equal(b, a - 1, seen.notes.join(" | "));
    if (a === null) assert.match(seen.notes[i - 1], /^Trying again…$/);
  }
  assert.ok(seen.notes.map(secs).some((s) => s >= 3), "a longer wait was counted down: " + seen.notes.join(" | "));
  assert.ok(seen.notes.filter((t) => t === "Trying again…").length >= 2, "it kept trying");
  await closeGallery({ context, page });
});
