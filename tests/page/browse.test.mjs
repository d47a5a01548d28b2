// Browsing the fixture Desktop through the real page and the real gallery service.
import { test } from "node:test";
import assert from "node:assert/strict";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, tileNames, pageUrl, canHoldReplies, releaseReplies } from "./support/harness.mjs";
import { desktopTree, TRICKY, HOSTILE, ODD_FOLDER } from "./support/fixtures.mjs";

const session = galleryForFile(() => makeProfile(desktopTree()));

const crumbs = (page) => page.$$eval("#crumbs li", (els) => els.map((e) => e.textContent.trim()));
const cardNames = (page) => tileNames(page, "#folders .card");

// Waits until the card's preview has settled and reports how it went.
async function preview(page, name) {
  const card = page.locator("#folders .card", { has: page.locator(".name span", { hasText: name }) }).first();
  await card.waitFor();
  return card.evaluate(async (c) => {
    const img = c.querySelector("img");
    if (c.classList.contains("has-img")) {
      while (!c.classList.contains("ok") && !c.classList.contains("bad")) await new Promise((r) => setTimeout(r, 20));
    }
    return { hasImg: c.classList.contains("has-img"), ok: c.classList.contains("ok"), natural: img.naturalWidth, src: img.getAttribute("src") };
  });
}

test("the Desktop shows folder cards with loaded previews and a neutral tile for an empty folder", async () => {
  const { context, page } = await openGallery(session.browser);
  await shown(page, "");
  assert.deepEqual(await cardNames(page), ["Empty", "Holiday", "Many", ODD_FOLDER, "Work"]);
  for (const name of ["Work", "Many"]) {
    const p = await preview(page, name);
    assert.ok(p.ok && p.natural > 0, `${name} preview loaded: ${JSON.stringify(p)}`);
    assert.match(p.src, /^file:\/\/\//);
  }
  const empty = await preview(page, "Empty");
  assert.equal(empty.hasImg, false);
  assert.equal(empty.src, null);
  assert.ok(await page.locator("#folders .card:not(.has-img) .none svg").count() >= 1);
  assert.deepEqual(await tileNames(page), ["top.png"]);
  await page.waitForFunction(() => document.querySelector("#pics .tile img").naturalWidth > 0);
  assert.equal(await page.textContent("#counts"), "5 folders · 1 picture");
  assert.deepEqual(await crumbs(page), ["Desktop"]);
  await closeGallery({ context, page });
});

test("clicking folder cards and breadcrumbs moves through the folders", async () => {
  const { context, page } = await openGallery(session.browser);
  await shown(page, "");
  const steps = [
    { click: "#folders .card[title='Holiday']", hash: "#/Holiday", key: "Holiday", crumbs: ["Desktop", "Holiday"] },
    { click: "#folders .card[title='Day1']", hash: "#/Holiday/Day1", key: "Holiday/Day1", crumbs: ["Desktop", "Holiday", "Day1"] },
    { click: "#crumbs a[title='Holiday']", hash: "#/Holiday", key: "Holiday", crumbs: ["Desktop", "Holiday"] },
    { click: "#folders .card[title='album.jpg']", hash: "#/Holiday/album.jpg", key: "Holiday/album.jpg", crumbs: ["Desktop", "Holiday", "album.jpg"] },
    { click: "#crumbs a[title='Desktop']", hash: "#/", key: "", crumbs: ["Desktop"] },
    { click: `#folders .card[title="${ODD_FOLDER}"]`, hash: "#/Odd%20%3F%23%25%20%C3%A4", key: ODD_FOLDER, crumbs: ["Desktop", ODD_FOLDER] },
  ];
  for (const s of steps) {
    await page.click(s.click);
    await shown(page, s.key);
    assert.equal(await page.evaluate(() => location.hash), s.hash);
    assert.deepEqual(await crumbs(page), s.crumbs);
    assert.equal(await page.textContent("#title"), s.crumbs[s.crumbs.length - 1]);
  }
  await closeGallery({ context, page });
});

test("a folder's pictures load from file URLs, odd names included, and a non-picture shows its name", async () => {
  const { context, page } = await openGallery(session.browser, "#/Holiday");
  await shown(page, "Holiday");
  // The folder album.jpg is listed once, as a folder, not also as a broken picture.
  assert.deepEqual(await cardNames(page), ["album.jpg", "Day1", "Day2"]);
  const names = await tileNames(page);
  assert.deepEqual([...names].sort(), [HOSTILE, TRICKY, "notes.png.txt", "sunset.jpg"].sort());
  assert.ok(!names.includes("album.jpg"));

  const settle = (name) => page.locator(`#pics .tile[title="${name.replace(/"/g, '\\"')}"]`).evaluate(async (t) => {
    while (!t.classList.contains("ok") && !t.classList.contains("bad")) await new Promise((r) => setTimeout(r, 20));
    const img = t.querySelector("img");
    return { ok: t.classList.contains("ok"), natural: img.naturalWidth, caption: t.querySelector(".cap").textContent, imgShown: getComputedStyle(img).display !== "none",
      text: t.querySelector(".oops").innerText, src: img.src };
  });
  const tricky = await settle(TRICKY);
  assert.ok(tricky.ok && tricky.natural === 80, JSON.stringify(tricky));
  assert.ok(tricky.src.endsWith("/a%20b%20%231%3F%25%C3%A4.png"), tricky.src);
  const hostile = await settle(HOSTILE);
  assert.ok(hostile.ok && hostile.natural === 60, JSON.stringify(hostile));
  assert.equal(hostile.caption, HOSTILE);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.equal(await page.locator("#pics img[src='x']").count(), 0);
  const notes = await settle("notes.png.txt");
  assert.equal(notes.ok, false);
  assert.equal(notes.imgShown, false, "no broken-image icon");
  assert.match(notes.text, /notes\.png\.txt/);
  assert.match(notes.text, /Can't show this picture/);
  assert.equal(await page.textContent("#counts"), "3 folders · 4 pictures");
  await closeGallery({ context, page });
});

test("the hash names the folder: direct links, back and forward", async () => {
  const { context, page } = await openGallery(session.browser, "#/Holiday/Day1");
  await shown(page, "Holiday/Day1");
  assert.deepEqual(await tileNames(page), ["beach.png", "IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg"]);
  const visits = [
    ["#/Holiday/album.jpg", "Holiday/album.jpg", ["inside.png"]],
    ["#/Work", "Work", ["cover.png"]],
    ["#/", "", ["top.png"]],
  ];
  for (const [hash, key, pics] of visits) {
    await page.evaluate((h) => { location.hash = h; }, hash);
    await shown(page, key);
    assert.deepEqual(await tileNames(page), pics);
  }
  const history = [["back", "Work"], ["back", "Holiday/album.jpg"], ["back", "Holiday/Day1"], ["forward", "Holiday/album.jpg"], ["forward", "Work"]];
  for (const [dir, key] of history) {
    await (dir === "back" ? page.goBack() : page.goForward());
    await shown(page, key);
    assert.deepEqual(await crumbs(page), ["Desktop", ...key.split("/").filter(Boolean)]);
  }
  await page.reload();
  await shown(page, "Work");
  assert.deepEqual(await tileNames(page), ["cover.png"]);
  // A bookmark of a folder with awkward characters in its name.
  await page.goto(page.url().replace(/#.*$/, "#/Odd%20%3F%23%25%20%C3%A4"));
  await shown(page, ODD_FOLDER);
  assert.deepEqual(await tileNames(page), ["in.png"]);
  await page.waitForFunction(() => document.querySelector("#pics .tile img").naturalWidth === 50);
  await closeGallery({ context, page });
});

test("sorting by name, natural order and the filter box", async () => {
  const { context, page } = await openGallery(session.browser, "#/Holiday/Day1");
  await shown(page, "Holiday/Day1");
  const cases = [
    { sort: "asc", natural: true, filter: "", want: ["beach.png", "IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg"] },
    { sort: "desc", natural: true, filter: "", want: ["IMG_10.jpg", "IMG_2.jpg", "IMG_1.jpg", "beach.png"] },
    { sort: "asc", natural: false, filter: "", want: ["beach.png", "IMG_1.jpg", "IMG_10.jpg", "IMG_2.jpg"] },
    { sort: "asc", natural: true, filter: "img_1", want: ["IMG_1.jpg", "IMG_10.jpg"] },
    { sort: "desc", natural: true, filter: ".PNG", want: ["beach.png"] },
  ];
  for (const c of cases) {
    await page.selectOption("#sort", c.sort);
    if ((await page.getAttribute("#natural-btn", "aria-pressed")) !== String(c.natural)) {
      await page.click("#view-btn");
      await page.click("#natural-btn");
      await page.keyboard.press("Escape");
    }
    await page.fill("#filter", c.filter);
    await page.waitForFunction((n) => document.querySelectorAll("#pics .tile").length === n, c.want.length);
    assert.deepEqual(await tileNames(page), c.want, JSON.stringify(c));
  }
  await page.fill("#filter", "zzz");
  await page.waitForSelector("#state:not([hidden])");
  assert.equal(await page.textContent("#state-title"), "Nothing matches your filter");
  await page.press("#filter", "Escape");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 4);
  // The chosen order is kept for the next visit.
  await page.selectOption("#sort", "desc");
  await page.reload();
  await shown(page, "Holiday/Day1");
  assert.deepEqual(await tileNames(page), ["IMG_10.jpg", "IMG_2.jpg", "IMG_1.jpg", "beach.png"]);
  await closeGallery({ context, page });
});

test("the filter box has a clear button, in every browser, big enough for a finger on a phone", async () => {
  for (const options of [{}, { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true }]) {
    const { context, page } = await openGallery(session.browser, "#/Holiday/Day1", options);
    await shown(page, "Holiday/Day1");
    assert.equal(await page.isVisible("#filter-clear"), false, "nothing to clear");
    await page.fill("#filter", "img_1");
    await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 2);
    const box = await page.locator("#filter-clear").boundingBox();
    const field = await page.locator("#filter").boundingBox();
    assert.ok(box.x >= field.x && box.x + box.width <= field.x + field.width + 0.5, `inside the box: ${JSON.stringify([box, field])}`);
    if (options.hasTouch) assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
    await page.click("#filter-clear");
    await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 4);
    assert.deepEqual(await page.evaluate(() => [document.getElementById("filter").value, document.activeElement.id]), ["", "filter"]);
    assert.equal(await page.isVisible("#filter-clear"), false);
    await closeGallery({ context, page });
  }
});

test("folders that cannot be shown, and an empty folder, say so", async () => {
  const { context, page } = await openGallery(session.browser);
  await shown(page, "");
  const cases = [
    { hash: "#/Missing", title: "This folder can't be shown" },
    { hash: "#/Holiday/sunset.jpg", title: "This folder can't be shown" },
    { hash: "#/Holiday/notes.png.txt", title: "This folder can't be shown" },
    { hash: "#/Holiday/Day2", title: "This folder is empty" },
    { hash: "#/Empty", title: "This folder is empty" },
  ];
  for (const c of cases) {
    await page.evaluate((h) => { location.hash = h; }, c.hash);
    await page.waitForFunction((t) => !document.getElementById("state").hidden && document.getElementById("state-title").textContent === t && document.getElementById("main").getAttribute("aria-busy") !== "true", c.title);
    assert.equal(await page.locator("#pics .tile").count(), 0, c.hash);
    assert.equal(await page.locator("#folders .card").count(), 0, c.hash);
  }
  await page.evaluate(() => { location.hash = "#/Holiday/Missing"; });
  await page.waitForFunction(() => document.getElementById("main").dataset.state === "refused");
  assert.deepEqual(await crumbs(page), ["Desktop", "Holiday", "Missing"]);
  // The status line says so once; a folder that can be shown takes it back.
  await page.waitForFunction(() => document.getElementById("announce").textContent === "This folder can't be shown");
  await page.click("#state-actions >> text=Up one folder");
  await shown(page, "Holiday");
  assert.equal(await page.evaluate(() => location.hash), "#/Holiday");
  assert.equal(await page.textContent("#announce"), "");
  await closeGallery({ context, page });
});

test("the status line says the gallery is waited for, and takes it back once the folder is shown", async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await canHoldReplies(context, true);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.goto(pageUrl("#/Holiday"));
  await page.waitForFunction(() => document.getElementById("announce").textContent === "Connecting to the gallery…");
  await releaseReplies(page);
  await shown(page, "Holiday");
  assert.equal(await page.textContent("#announce"), "");
  await closeGallery({ context, page });
});

test("coming back up to a folder restores where it was scrolled to", async () => {
  const { context, page } = await openGallery(session.browser, "#/Many");
  await shown(page, "Many");
  await page.evaluate(() => window.scrollTo(0, 700));
  await page.waitForFunction(() => Math.abs(window.scrollY - 700) < 1);
  await page.evaluate(() => { location.hash = "#/Many/Inner"; });
  await shown(page, "Many/Inner");
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await page.click("#crumbs a[title='Many']");
  await shown(page, "Many");
  assert.equal(await page.evaluate(() => Math.round(window.scrollY)), 700);
  // And through the history too.
  await page.goBack();
  await shown(page, "Many/Inner");
  await page.goBack();
  await shown(page, "Many");
  assert.equal(await page.evaluate(() => Math.round(window.scrollY)), 700);
  await closeGallery({ context, page });
});

test("the keyboard moves through the grid, opens folders and goes back up", async () => {
  const { context, page } = await openGallery(session.browser);
  await shown(page, "");
  const focused = () => page.evaluate(() => document.activeElement.title || document.activeElement.id);
  await page.focus("#folders .card[title='Empty']");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focused(), "Holiday");
  await page.keyboard.press("End");
  assert.equal(await focused(), "Work");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await focused(), ODD_FOLDER);
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "top.png");
  // Changing the order redraws the grid; the keys keep working from the same grid.
  await page.keyboard.press("o");
  assert.equal(await page.inputValue("#sort"), "desc");
  assert.equal(await focused(), "top.png");
  await page.keyboard.press("ArrowUp");
  assert.equal(await focused(), "Work");
  // On through the dates' two orders and the listing's to names A → Z.
  for (const mode of ["date-desc", "date-asc", "disk", "asc"]) {
    await page.keyboard.press("o");
    assert.equal(await page.inputValue("#sort"), mode);
  }
  await page.focus("#folders .card[title='Empty']");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "top.png");
  await page.keyboard.press("ArrowUp");
  assert.equal(await focused(), "Empty");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  await shown(page, "Holiday");
  await page.keyboard.press("Backspace");
  await shown(page, "");
  assert.equal(await focused(), "Holiday", "focus is back on the folder we came out of");
  const visible = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(visible, "none");
  await page.keyboard.press("/");
  assert.equal(await focused(), "filter");
  await page.keyboard.type("wor");
  // Enter searches every folder beneath; the down arrow goes to the first match here.
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Work");
  await page.keyboard.press("?");
  assert.equal(await page.evaluate(() => document.getElementById("help").open), true);
  assert.ok((await page.textContent("#help")).includes("Slideshow"));
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.getElementById("help").open), false);
  const before = await page.evaluate(() => document.documentElement.classList.contains("dark"));
  await page.keyboard.press("t");
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dark")), !before);
  await closeGallery({ context, page });
});
