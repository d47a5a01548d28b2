// Every picture beneath a folder: "Include subfolders" shows them in one grid, each with its
// folder, sorted as the sort control says, in one viewer and one slideshow, and in the address.
import { test } from "node:test";
import assert from "node:assert/strict";
import { galleryForFile, openGallery, closeGallery, shown, makeProfile, pageUrl, canHoldReplies, holdReplies, releaseReplies } from "./support/harness.mjs";

const pic = (hue) => ["png", 48, 36, hue];
const session = galleryForFile(() => makeProfile({
  "Trips/": {
    "b.png": pic(10),
    "Alps/": { "summit.png": pic(40), "IMG_10.png": pic(70), "Hut/": { "IMG_2.png": pic(100) } },
    "Coast/": { "a beach.png": pic(130), ".hidden.png": pic(160) },
    ".cache/": { "thumb.png": pic(190) },
    "Empty/": {},
  },
  "Flat/": { "one.png": pic(220) },
  // One picture, one folder down; one picture, beside an empty folder.
  "Solo/": { "Deep/": { "outside.png": pic(250) } },
  "Pair/": { "p1.png": pic(280), "Sub/": {} },
}));

const hits = (page) => page.$$eval("#found-pics .hit", (els) => els
  .sort((a, b) => a.dataset.index - b.dataset.index)
  .map((e) => e.querySelector(".hit-where").title + "/" + e.querySelector(".hit-name").textContent));
const done = (page) => page.waitForFunction(() => document.getElementById("main").dataset.search === "done");

const disabled = (page, selector) => page.$eval(selector, (e) => e.disabled);

test("Include subfolders shows every picture beneath in one grid with its folder, sorted by folder or by name", async () => {
  const g = await openGallery(session.browser, "#/Trips");
  const { page } = g;
  await shown(page, "Trips");
  assert.equal(await page.getAttribute("#subfolders-btn", "aria-pressed"), "false");
  await page.click("#subfolders-btn");
  await done(page);
  assert.equal(await page.evaluate(() => location.hash), "#/Trips?subfolders=1");
  assert.equal(await page.getAttribute("#subfolders-btn", "aria-pressed"), "true");
  assert.equal(await page.textContent("#title"), "Trips");
  assert.equal(await page.textContent("#counts"), "5 pictures here and in 5 folders beneath");
  // Hidden files stay hidden, as in a folder: the dot-file and the dot-folder's pictures.
  const byFolder = ["Trips/b.png", "Trips / Alps/IMG_10.png", "Trips / Alps/summit.png", "Trips / Alps / Hut/IMG_2.png", "Trips / Coast/a beach.png"];
  assert.deepEqual(await hits(page), byFolder);
  assert.deepEqual(await page.$$eval("#sort option", (os) => os.map((o) => o.textContent)), ["Name A → Z", "Name Z → A", "Newest first", "Oldest first", "By folder"]);
  assert.equal(await page.inputValue("#sort"), "folder");
  await page.selectOption("#sort", "asc");
  assert.deepEqual(await hits(page), ["Trips / Coast/a beach.png", "Trips/b.png", "Trips / Alps / Hut/IMG_2.png", "Trips / Alps/IMG_10.png", "Trips / Alps/summit.png"]);
  await page.selectOption("#sort", "desc");
  assert.deepEqual((await hits(page))[0], "Trips / Alps/summit.png");
  // The filter narrows them; o goes on from Z → A through the dates to by folder.
  await page.fill("#filter", "img");
  await page.waitForFunction(() => document.querySelectorAll("#found-pics .hit").length === 2);
  assert.match(await page.textContent("#counts"), / · 2 matches$/);
  await page.fill("#filter", "");
  await page.evaluate(() => document.activeElement.blur());
  for (const mode of ["date-desc", "date-asc", "folder"]) {
    await page.keyboard.press("o");
    assert.equal(await page.inputValue("#sort"), mode);
  }
  assert.deepEqual(await hits(page), byFolder);
  // The folder view is back with the toggle, or with i, and Back.
  await page.keyboard.press("i");
  await shown(page, "Trips");
  assert.equal(await page.evaluate(() => location.hash), "#/Trips");
  assert.deepEqual(await page.$$eval("#sort option", (os) => os.map((o) => o.value)), ["asc", "desc", "date-desc", "date-asc", "disk"]);
  await page.goBack();
  await done(page);
  assert.deepEqual(await hits(page), byFolder);
  await closeGallery(g);
});

test("the viewer and the slideshow run across all the pictures beneath, and the address survives a reload", async () => {
  const g = await openGallery(session.browser, "#/Trips?subfolders=1");
  const { page } = g;
  await done(page);
  await page.click("#found-pics .hit[data-index='0'] .tile");
  await page.waitForFunction(() => document.getElementById("viewer").open);
  assert.equal(await page.textContent("#v-count"), "1 / 5");
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.textContent("#v-name"), "IMG_10.png");
  assert.equal(await page.evaluate(() => location.hash), "#/Trips?subfolders=1&view=" + encodeURIComponent("Alps/IMG_10.png"));
  await page.reload();
  await done(page);
  await page.waitForFunction(() => document.getElementById("viewer").open);
  assert.equal(await page.textContent("#v-name"), "IMG_10.png");
  assert.equal(await page.textContent("#v-count"), "2 / 5");
  // The slideshow goes on into the folders further down.
  await page.keyboard.press("ArrowRight");
  await page.selectOption("#v-interval", "1");
  await page.focus("#stage");
  await page.keyboard.press(" ");
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "IMG_2.png", null, { timeout: 5000 });
  await page.waitForFunction(() => document.getElementById("v-name").textContent === "a beach.png", null, { timeout: 5000 });
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.getElementById("viewer").open);
  assert.match(await page.evaluate(() => location.hash), /^#\/Trips\?subfolders=1/);
  await closeGallery(g);
});

test("Include subfolders is there only where there are folders beneath", async () => {
  const g = await openGallery(session.browser, "#/Flat");
  const { page } = g;
  await shown(page, "Flat");
  assert.equal(await disabled(page, "#subfolders-btn"), true);
  assert.equal(await disabled(page, "#search-btn"), true);
  await page.evaluate(() => { location.hash = "#/Trips?find=summit"; });
  await done(page);
  assert.equal(await page.isHidden("#subfolders-btn"), true, "a search goes beneath already");
  await closeGallery(g);
});

test("a search after Include subfolders shows what it found, got to by the buttons or by the address", async () => {
  // The search draws its first frame before its hits come, as it does on a large tree: the
  // gallery's replies are held while it starts, in a folder whose listing the page holds not.
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await canHoldReplies(context);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  const g = { context, page };
  // A search after every picture beneath Solo: one hit after one. `status`: what the search
  // says while the replies are held (its listings held from before show at once).
  const searchFor = async (start, status) => {
    await holdReplies(page);
    await start();
    await page.waitForFunction((re) => document.getElementById("main").dataset.mode === "find" &&
      new RegExp(re).test(document.getElementById("found-status").textContent), status);
    await releaseReplies(page);
    await done(page);
    return page.evaluate(() => ({
      hits: [...document.querySelectorAll("#found-pics .hit .hit-name")].map((e) => e.textContent),
      height: document.getElementById("found-pics").getBoundingClientRect().height,
    }));
  };
  await page.goto(pageUrl("#/Solo"));
  await shown(page, "Solo");
  await page.click("#subfolders-btn");
  await done(page);
  assert.deepEqual(await hits(page), ["Solo / Deep/outside.png"]);
  // By the address, into a folder never read.
  const byAddress = await searchFor(() => page.evaluate(() => { location.hash = "#/Flat?find=one"; }), "^Searching… ");
  assert.deepEqual(byAddress.hits, ["one.png"]);
  assert.ok(byAddress.height > 0, "the grid has room for its hit");
  // By the buttons, from a folder the Desktop's cards have read already.
  await page.evaluate(() => { location.hash = "#/Solo?subfolders=1"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.mode === "all" && document.getElementById("main").dataset.search === "done");
  await page.click("#crumbs a[title='Desktop']");
  await shown(page, "");
  await page.click("#folders .card[title='Pair']");
  await shown(page, "Pair");
  const byButtons = await searchFor(async () => { await page.fill("#filter", "p1"); await page.press("#filter", "Enter"); },
    "^(Searching|Checking for changes)… ");
  assert.deepEqual(byButtons.hits, ["p1.png"]);
  assert.ok(byButtons.height > 0, "the grid has room for its hit");
  await closeGallery(g);
});

test("the search leaves hidden files and folders out as Include subfolders does, until they are shown", async () => {
  // Tall enough for every hit, each folder's under its heading.
  const g = await openGallery(session.browser, "#/Trips", { viewport: { width: 1280, height: 2400 } });
  const { page } = g;
  await shown(page, "Trips");
  const search = async (text) => {
    await page.evaluate((t) => { location.hash = "#/Trips?find=" + encodeURIComponent(t); }, text);
    await page.waitForFunction((t) => location.hash.endsWith(encodeURIComponent(t)) && document.getElementById("main").dataset.search === "done", text);
    return { pics: await hits(page), folders: await page.$$eval("#found-folders .card", (els) => els.map((e) => e.title)) };
  };
  const cases = [
    // a hidden picture; a hidden folder by its name; a picture inside a hidden folder
    { find: "hidden", hidden: { pics: [], folders: [] }, shown: { pics: ["Trips / Coast/.hidden.png"], folders: [] } },
    { find: "cache", hidden: { pics: [], folders: [] }, shown: { pics: [], folders: ["Trips / .cache"] } },
    { find: "thumb", hidden: { pics: [], folders: [] }, shown: { pics: ["Trips / .cache/thumb.png"], folders: [] } },
    { find: "png", hidden: { pics: ["Trips/b.png", "Trips / Alps/IMG_10.png", "Trips / Alps/summit.png", "Trips / Alps / Hut/IMG_2.png", "Trips / Coast/a beach.png"], folders: [] } },
  ];
  for (const c of cases) assert.deepEqual(await search(c.find), c.hidden, c.find);
  // Shown under View options (h), the search shown is gathered again with them.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("h");
  await page.waitForFunction(() => document.getElementById("main").dataset.search === "done" &&
    document.querySelectorAll("#found-pics .hit").length === 7);
  for (const c of cases.filter((x) => x.shown)) assert.deepEqual(await search(c.find), c.shown, c.find + ", hidden files shown");
  await page.keyboard.press("h");
  await closeGallery(g);
});
