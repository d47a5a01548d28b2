// A timeline from the names: "Date in name" sorts pictures by the date their names carry (or
// their folder's), newest or oldest first, under a heading for each day, or each month in a
// large folder, with "No date" last; in a folder, in "Include subfolders" and in the search's
// results; and the date scrubber at the side jumps through the years and months.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { galleryForFile, openGallery, closeGallery, shown, makeProfile, tileNames } from "./support/harness.mjs";
import { yearsTree, PHONE_NAMES } from "./support/fixtures.mjs";

const LARGE = 1100, UNDATED = 30;
const session = galleryForFile(() => {
  const phone = Object.fromEntries(Object.keys(PHONE_NAMES).map((n, i) => [n, [n.endsWith(".png") ? "png" : "jpeg", 48, 36, i * 40]]));
  const profile = makeProfile({
    ...yearsTree({ years: 2 }),
    "Phone/": phone,
    "2018-05-01 Picnic/": { "DSC_0001.jpg": ["jpeg", 48, 36, 10], "IMG_20180502_120000.jpg": ["jpeg", 48, 36, 60] },
  });
  // A camera roll of six months, and pictures with no date: names alone (the files are empty).
  const large = path.join(profile, "Desktop", "Large");
  fs.mkdirSync(large);
  for (let i = 0; i < LARGE; i++) {
    const day = new Date(Date.UTC(2021, 0, 1) + Math.floor(i * 180 / LARGE) * 86400000).toISOString().slice(0, 10).replace(/-/g, "");
    fs.writeFileSync(path.join(large, `IMG_${day}_${String(i % 24).padStart(2, "0")}${String(i % 60).padStart(2, "0")}00.jpg`), "");
  }
  for (let i = 0; i < UNDATED; i++) fs.writeFileSync(path.join(large, `scan ${i}.png`), "");
  return profile;
});

// The headings on screen in order: their day or month ("" for no date), words and count.
const headings = (page, grid = "#pics") => page.$$eval(`${grid} .group-head`, (els) => els
  .sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top)
  .map((h) => ({ key: h.dataset.key, words: h.querySelector(".gh-words").textContent, count: h.querySelector(".gh-count").textContent })));
// The heading above each tile on screen, by its key, in the tiles' order.
const headingOfEach = (page, grid = "#pics", tile = ".tile") => page.evaluate(([g, t]) => {
  const heads = [...document.querySelectorAll(`${g} .group-head`)].map((h) => ({ key: h.dataset.key, r: h.getBoundingClientRect() }));
  return [...document.querySelectorAll(`${g} > ${t}`)].sort((a, b) => a.dataset.index - b.dataset.index).map((x) => {
    const r = x.getBoundingClientRect();
    const above = heads.filter((h) => h.r.bottom <= r.top + 1).sort((a, b) => b.r.top - a.r.top)[0];
    return above ? above.key : null;
  });
}, [grid, tile]);
// A day's or month's words as the page writes them, in the browser's language.
const words = (page, key) => page.evaluate((k) => {
  const d = new Date(Date.UTC(+k.slice(0, 4), +k.slice(5, 7) - 1, k.length > 7 ? +k.slice(8, 10) : 1));
  return new Intl.DateTimeFormat(undefined, k.length > 7
    ? { weekday: "short", day: "numeric", month: "long", year: "numeric", timeZone: "UTC" }
    : { month: "long", year: "numeric", timeZone: "UTC" }).format(d);
}, key);
const done = (page) => page.waitForFunction(() => document.getElementById("main").dataset.search === "done");
const sortBy = async (page, mode) => {
  await page.selectOption("#sort", mode);
  await page.waitForFunction((m) => document.getElementById("sort").value === m, mode);
};

test("Date in name sorts a folder's pictures newest or oldest first, under a heading for each day, those without a date last", async () => {
  const g = await openGallery(session.browser, "#/Phone", { viewport: { width: 1280, height: 1400 } });
  const { page } = g;
  await shown(page, "Phone");
  assert.deepEqual(await page.$$eval("#sort option", (os) => os.map((o) => (o.parentNode.label ? o.parentNode.label + ": " : "") + o.textContent)),
    ["Name A → Z", "Name Z → A", "Date in name: Newest first", "Date in name: Oldest first", "Unsorted"]);
  assert.equal((await page.$$("#pics .group-head")).length, 0, "by name there are no headings");
  const dated = Object.entries(PHONE_NAMES).filter(([, w]) => w).sort((a, b) => (a[1] < b[1] ? 1 : -1)).map(([n]) => n);
  const undated = Object.entries(PHONE_NAMES).filter(([, w]) => !w).map(([n]) => n).sort();
  await sortBy(page, "date-desc");
  assert.deepEqual(await tileNames(page), [...dated, ...undated]);
  const days = [["2023-08-16", 2], ["2023-08-15", 2], ["2023-07-02", 1], ["2022-01-01", 1]];
  const want = [];
  for (const [key, n] of days) want.push({ key, words: await words(page, key), count: `${n} picture${n > 1 ? "s" : ""}` });
  want.push({ key: "", words: "No date", count: "2 pictures" });
  assert.deepEqual(await headings(page), want);
  // Each picture under the heading of its own day.
  const dayOf = (n) => (PHONE_NAMES[n] ? PHONE_NAMES[n].slice(0, 10) : "");
  assert.deepEqual(await headingOfEach(page), [...dated, ...undated].map(dayOf));
  // Oldest first: the days the other way round, "No date" still last.
  await sortBy(page, "date-asc");
  assert.deepEqual(await tileNames(page), [...dated.slice().reverse(), ...undated]);
  assert.deepEqual((await headings(page)).map((h) => h.key), ["2022-01-01", "2023-07-02", "2023-08-15", "2023-08-16", ""]);
  // The filter keeps the headings of what it leaves; the order is kept over a reload.
  await page.fill("#filter", "Screenshot");
  await page.waitForFunction(() => document.querySelectorAll("#pics .tile").length === 2);
  assert.deepEqual((await headings(page)).map((h) => h.key), ["2023-07-02", "2023-08-16"]);
  await page.fill("#filter", "");
  // The filter's end has been drawn (and so kept for the session) before the page is left.
  await page.waitForFunction((n) => document.querySelectorAll("#pics .tile").length === n, dated.length + undated.length);
  await page.reload();
  await shown(page, "Phone");
  assert.equal(await page.inputValue("#sort"), "date-asc");
  await page.waitForFunction(() => document.querySelectorAll("#pics .group-head").length >= 5, null, { timeout: 5000 }).catch(() => {});
  assert.equal((await headings(page)).length, 5);
  // The viewer steps in the timeline's order.
  await page.click("#pics .tile[data-index='0']");
  await page.waitForFunction(() => document.getElementById("viewer").open);
  assert.equal(await page.textContent("#v-name"), dated[dated.length - 1]);
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.textContent("#v-name"), dated[dated.length - 2]);
  await page.keyboard.press("Escape");
  await sortBy(page, "asc");
  await closeGallery(g);
});

test("a picture with no date of its own takes its folder's, in a folder, in Include subfolders and in the search", async () => {
  const g = await openGallery(session.browser, "#/2018-05-01%20Picnic", { viewport: { width: 1280, height: 3200 } });
  const { page } = g;
  await shown(page, "2018-05-01 Picnic");
  await sortBy(page, "date-desc");
  assert.deepEqual(await tileNames(page), ["IMG_20180502_120000.jpg", "DSC_0001.jpg"]);
  assert.deepEqual((await headings(page)).map((h) => h.key), ["2018-05-02", "2018-05-01"]);
  // Every picture beneath 2019, by date: each event's day, the one with no date among them.
  await page.evaluate(() => { location.hash = "#/2019?subfolders=1"; });
  await done(page);
  await sortBy(page, "date-desc");
  const keys = ["2019-08-12", "2019-08-03", "2019-07-12", "2019-07-03"];
  assert.deepEqual(await headings(page, "#found-pics"), await Promise.all(keys.map(async (key) => ({ key, words: await words(page, key), count: "3 pictures" }))));
  const under = await headingOfEach(page, "#found-pics", ".hit");
  assert.deepEqual(under, keys.flatMap((k) => [k, k, k]));
  const names = await page.$$eval("#found-pics .hit", (els) => els.sort((a, b) => a.dataset.index - b.dataset.index).map((e) => e.querySelector(".hit-name").textContent));
  assert.deepEqual(names.slice(0, 3), ["PXL_20190812_100500123.jpg", "IMG_20190812_090500.jpg", "DSC_0003.jpg"]);
  // The search's results, oldest first: the same order of days across the folders found.
  await page.evaluate(() => { location.hash = "#/?find=DSC"; });
  await done(page);
  await sortBy(page, "date-asc");
  assert.deepEqual((await headings(page, "#found-pics")).map((h) => h.key),
    ["2018-05-01", "2019-07-03", "2019-07-12", "2019-08-03", "2019-08-12", "2020-07-03", "2020-07-12", "2020-08-03", "2020-08-12", ""]);
  // By folder, a heading for each folder there too.
  await sortBy(page, "folder");
  assert.deepEqual((await headings(page, "#found-pics")).map((h) => h.words).slice(0, 2), ["2018-05-01 Picnic", "2019 / 2019-07 / 2019-07-03 Party"]);
  await closeGallery(g);
});

test("a large folder has a heading for each month, and stays windowed to its end", async () => {
  const g = await openGallery(session.browser, "#/Large");
  const { page } = g;
  await shown(page, "Large");
  await sortBy(page, "date-desc");
  await page.waitForSelector("#pics .group-head");
  const first = await headings(page);
  assert.equal(first[0].key, "2021-06");
  assert.ok(first.every((h) => h.key.length === 7), JSON.stringify(first));
  const counts = await page.evaluate(() => ({ heads: document.querySelectorAll("#pics .group-head").length, tiles: document.querySelectorAll("#pics .tile").length }));
  assert.ok(counts.heads <= 3 && counts.tiles < 400, JSON.stringify(counts));
  // The end: the pictures without a date, under their heading, the last of all.
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await page.waitForFunction((n) => document.querySelector(`#pics .tile[data-index="${n - 1}"]`), LARGE + UNDATED);
  const last = await headings(page);
  assert.equal(last[last.length - 1].key, "");
  assert.equal(last[last.length - 1].count, `${UNDATED} pictures`);
  assert.equal(await page.$eval(`#pics .tile[data-index="${LARGE + UNDATED - 1}"]`, (t) => t.title), `scan ${UNDATED - 1}.png`);
  // Home on the tiles goes back across every month.
  await page.focus(`#pics .tile[data-index="${LARGE + UNDATED - 1}"]`);
  await page.keyboard.press("Home");
  assert.equal(await page.evaluate(() => document.activeElement.dataset.index), "0");
  assert.equal((await headings(page))[0].key, "2021-06");
  await sortBy(page, "asc");
  await closeGallery(g);
});

test("the arrows cross from one day to the next, and justified rows break at each heading", async () => {
  const g = await openGallery(session.browser, "#/Phone", { viewport: { width: 1280, height: 1400 } });
  const { page } = g;
  await shown(page, "Phone");
  await sortBy(page, "date-desc");
  const focused = () => page.evaluate(() => document.activeElement.title);
  // Down from the first of two pictures on 16 August: the first of 15 August, then of 2 July.
  await page.focus("#pics .tile[data-index='0']");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "IMG_20230815_143022.jpg");
  await page.keyboard.press("ArrowDown");
  assert.equal(await focused(), "Screenshot 2023-07-02 101010.png");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focused(), "PXL_20230815_091500123.jpg");
  await page.keyboard.press("ArrowRight");
  assert.equal(await focused(), "Screenshot 2023-07-02 101010.png", "on into the next day");
  // Rows: each day starts a row of its own, below its heading.
  await page.click("#view-btn");
  await page.check("input[name=tile-shape][value=rows]");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.getElementById("pics").classList.contains("rows") &&
    [...document.querySelectorAll("#pics .tile")].every((t) => !t.classList.contains("pending")));
  const rows = await page.evaluate(() => {
    const left = document.getElementById("pics").getBoundingClientRect().left;
    const heads = [...document.querySelectorAll("#pics .group-head")].map((h) => h.getBoundingClientRect());
    return [...document.querySelectorAll("#pics .tile")].sort((a, b) => a.dataset.index - b.dataset.index).map((t) => {
      const r = t.getBoundingClientRect();
      return { left: Math.round(r.left - left), headsAbove: heads.filter((h) => h.bottom <= r.top + 1).length };
    });
  });
  assert.deepEqual(rows.map((r) => r.headsAbove), [1, 1, 2, 2, 3, 4, 5, 5]);
  assert.deepEqual(rows.filter((r, i) => i === 0 || r.headsAbove !== rows[i - 1].headsAbove).map((r) => r.left), [0, 0, 0, 0, 0]);
  await page.click("#view-btn");
  await page.check("input[name=tile-shape][value=square]");
  await page.keyboard.press("Escape");
  await sortBy(page, "asc");
  await closeGallery(g);
});

test("the date scrubber goes through the years and months: by the keys, a press on a year, and a drag", async () => {
  const g = await openGallery(session.browser, "#/?subfolders=1", { viewport: { width: 1280, height: 700 } });
  const { page } = g;
  await done(page);
  assert.equal(await page.isVisible(".scrubber"), false, "by folder there is no scrubber");
  await sortBy(page, "date-desc");
  await page.waitForSelector(".scrubber", { state: "visible" });
  // Months, newest first: the large folder's six, then those of the phone, the years and the picnic.
  const months = ["2023-08", "2023-07", "2022-01", "2021-06", "2021-05", "2021-04", "2021-03", "2021-02", "2021-01",
    "2020-08", "2020-07", "2019-08", "2019-07", "2018-05"];
  const slider = () => page.$eval(".scrubber", (s) => ({ now: +s.getAttribute("aria-valuenow"), max: +s.getAttribute("aria-valuemax"), text: s.getAttribute("aria-valuetext") }));
  assert.deepEqual(await slider(), { now: 0, max: months.length - 1, text: await words(page, "2023-08") });
  // A year's name stands at its first month where there is room for it, the newest first.
  const years = await page.$$eval(".scrubber .sc-year", (ys) => ys.map((y) => y.textContent));
  assert.equal(years[0], "2023");
  assert.ok(years.length >= 3 && years.every((y, i) => i === 0 || y < years[i - 1]), years.join());
  // The month's first heading comes to the top of the view, under the bar.
  const topNow = () => {
    const bar = document.querySelector(".bar").getBoundingClientRect().bottom;
    const h = [...document.querySelectorAll("#found-pics .group-head")].find((x) => x.getBoundingClientRect().top >= bar - 1);
    // Its top 8 px under the bar, give or take a pixel of rounding.
    return h ? { key: h.dataset.key.slice(0, 7), gap: Math.abs(h.getBoundingClientRect().top - bar - 8) <= 1 ? 8 : h.getBoundingClientRect().top - bar } : null;
  };
  // What heads the view once the scroll the scrubber asked for has come: it waits for `month` at
  // the top, and says what is there if it does not come.
  const atTop = async (month) => {
    await page.waitForFunction(([f, m]) => { const t = new Function("return (" + f + ")()")(); return t && t.key === m && t.gap === 8; },
      [topNow.toString(), month], { timeout: 5000 }).catch(() => {});
    return page.evaluate((f) => new Function("return (" + f + ")()")(), topNow.toString());
  };
  await page.focus(".scrubber");
  const cases = [
    ["ArrowDown", "2023-07"], ["PageDown", "2022-01"], ["PageDown", "2021-06"], ["ArrowDown", "2021-05"],
    ["PageUp", "2021-06"], ["PageUp", "2022-01"], ["Home", "2023-08"],
  ];
  for (const [key, month] of cases) {
    await page.keyboard.press(key);
    await page.waitForFunction((i) => document.querySelector(".scrubber").getAttribute("aria-valuenow") === String(i), months.indexOf(month));
    assert.equal((await slider()).text, await words(page, month), key);
    if (key !== "Home") assert.deepEqual(await atTop(month), { key: month, gap: 8 }, `${key} to ${month}`);
  }
  await page.keyboard.press("End");
  await page.waitForFunction((i) => document.querySelector(".scrubber").getAttribute("aria-valuenow") === String(i), months.length - 1);
  assert.deepEqual(await atTop("2018-05"), { key: "2018-05", gap: 8 });
  // A press on a year's name: its first month at the top.
  const year = await page.$$eval(".scrubber .sc-year", (ys) => { const r = ys[1].getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2, text: ys[1].textContent }; });
  const first = months.findIndex((m) => m.startsWith(year.text));
  await page.mouse.click(year.x, year.y);
  await page.waitForFunction((i) => document.querySelector(".scrubber").getAttribute("aria-valuenow") === String(i), first);
  assert.deepEqual(await atTop(months[first]), { key: months[first], gap: 8 });
  // A drag from the top of the track to its bottom goes through to the end.
  const box = await page.$eval(".scrubber", (s) => { const r = s.getBoundingClientRect(); return { x: r.left + r.width / 2, top: r.top, bottom: r.bottom }; });
  await page.mouse.move(box.x, box.top + 14);
  await page.mouse.down();
  await page.mouse.move(box.x, (box.top + box.bottom) / 2, { steps: 4 });
  const middle = await page.evaluate(() => scrollY);
  await page.mouse.move(box.x, box.bottom - 2, { steps: 4 });
  await page.mouse.up();
  const end = await page.evaluate(() => ({ y: scrollY, max: document.documentElement.scrollHeight - innerHeight }));
  assert.ok(middle > end.max * 0.3 && middle < end.max * 0.7, `the middle of the track: ${middle} of ${end.max}`);
  assert.ok(end.y >= end.max - 2, `the end of the track: ${end.y} of ${end.max}`);
  // Back in name order, no scrubber.
  await sortBy(page, "asc");
  await page.waitForSelector(".scrubber", { state: "hidden" });
  await sortBy(page, "folder");
  await closeGallery(g);
});
