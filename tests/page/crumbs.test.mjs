// The breadcrumbs of a deep folder with long names: at every width each folder on the way is
// on screen, long enough to tell, or one click away in the menu of the folders folded away.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import { galleryForFile, makeProfile, openGallery, closeGallery, shown, artifactFile } from "./support/harness.mjs";

const NAMES = [
  "Photos from the summer holiday in Portugal 2023",
  "Day trip to the old town of Sintra and the palace",
  "Afternoon at the beach near Cascais with the family",
  "Sunset over the Atlantic from the cliffs at Cabo da Roca",
];
const tree = {};
let at = tree;
for (const name of NAMES) { at[`${name}/`] = { "IMG_1.jpg": ["jpeg", 160, 120, 40] }; at = at[`${name}/`]; }
const session = galleryForFile(() => makeProfile(tree));

const WIDTHS = [
  { width: 1440, height: 900 },
  { width: 900, height: 800 },
  { width: 390, height: 844, touch: true },
];
// Fewer letters than this, and a name is not told from its neighbours.
const LEAST_SHOWN = 80;

// Each crumb's target as the page shows it: a link in the path, long enough to read; or, once
// the path's button is pressed, a link in the menu it opens, with the whole name.
async function reachable(page) {
  return page.evaluate((least) => {
    const visible = (e) => { const r = e.getBoundingClientRect(); return r.width > 1 && r.height > 1 && getComputedStyle(e).visibility !== "hidden"; };
    const nav = document.querySelector("nav.crumbs"), ol = nav.querySelector("ol");
    const inPath = {};
    for (const a of nav.querySelectorAll("a[href], [aria-current=page]")) {
      if (!visible(a)) continue;
      const label = a.querySelector(".label") || a;
      const r = a.getBoundingClientRect(), box = nav.getBoundingClientRect();
      const inside = r.left >= box.left - 1 && r.right <= box.right + 1;
      const readable = visible(label) ? label.clientWidth >= Math.min(label.scrollWidth, least) : a.querySelector("svg") !== null;
      inPath[a.getAttribute("href") || "here"] = inside && readable;
    }
    return { inPath, overflows: ol.scrollWidth > ol.clientWidth + 1 };
  }, LEAST_SHOWN);
}

test("every folder on a long path is on screen and readable, or in the menu of folded folders", async () => {
  const hash = "#/" + NAMES.map(encodeURIComponent).join("/");
  const hrefs = ["#/"].concat(NAMES.slice(0, -1).map((_, i) => "#/" + NAMES.slice(0, i + 1).map(encodeURIComponent).join("/")));
  for (const { touch, ...viewport } of WIDTHS) {
    for (const scheme of ["light", "dark"]) {
      const opened = await openGallery(session.browser, hash, { viewport, colorScheme: scheme, ...(touch ? { isMobile: true, hasTouch: true } : {}) });
      const { page } = opened;
      await shown(page, NAMES.join("/"));
      const where = `${viewport.width} px ${scheme}`;
      const seen = await reachable(page);
      assert.equal(seen.overflows, false, `${where}: the path scrolls`);
      assert.equal(seen.inPath.here, true, `${where}: the open folder's crumb`);
      const folded = hrefs.filter((h) => !seen.inPath[h]);
      await page.screenshot({ path: artifactFile(`${viewport.width}-${scheme}-crumbs.png`) });
      if (folded.length) {
        const more = await page.evaluate(() => !!document.querySelector("nav.crumbs button"));
        assert.ok(more, `${where}: ${folded.join(" ")} are neither shown nor behind a button`);
        await page.click("nav.crumbs button");
        const menu = await page.evaluate((want) => want.map((h) => {
          const a = [...document.querySelectorAll(`a[href="${h}"]`)].find((x) => !x.closest("nav.crumbs ol") && x.getBoundingClientRect().width > 0);
          return a ? a.textContent.trim() : null;
        }), folded);
        const names = folded.map((h) => h === "#/" ? "Desktop" : NAMES[hrefs.indexOf(h) - 1]);
        assert.deepEqual(menu, names, `${where}: the menu of folded folders`);
        await page.screenshot({ path: artifactFile(`${viewport.width}-${scheme}-crumbs-menu.png`) });
        assert.ok(fs.existsSync(artifactFile(`${viewport.width}-${scheme}-crumbs-menu.png`)));
        // A folder from the menu opens, and the menu goes.
        const target = folded[folded.length - 1];
        await page.click(`a[href="${target}"]:not(nav.crumbs ol a)`);
        await page.waitForFunction((h) => location.hash === h, target);
        await shown(page, target === "#/" ? "" : NAMES.slice(0, hrefs.indexOf(target)).join("/"));
        const open = await page.evaluate(() => [...document.querySelectorAll("[popover]")].some((p) => p.matches(":popover-open")));
        assert.equal(open, false, `${where}: the menu closes on the way`);
      }
      await closeGallery(opened);
    }
  }
});

test("the menu of folded folders works with the keyboard", async () => {
  const hash = "#/" + NAMES.map(encodeURIComponent).join("/");
  // Narrow enough that every folder between folds.
  const opened = await openGallery(session.browser, hash, { viewport: { width: 390, height: 800 } });
  const { page } = opened;
  await shown(page, NAMES.join("/"));
  assert.ok(await page.evaluate(() => !!document.querySelector("nav.crumbs button")), "a button for the folded folders");
  await page.focus("nav.crumbs button");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement.closest("[popover]") !== null);
  const focused = () => page.evaluate(() => document.activeElement.textContent.trim());
  const first = await focused();
  assert.ok(first === "Desktop" || NAMES.includes(first), `focus goes into the menu: ${first}`);
  await page.keyboard.press("ArrowDown");
  assert.notEqual(await focused(), first, "ArrowDown moves on");
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.activeElement.matches("nav.crumbs button")), true, "Esc goes back to the button");
  await closeGallery(opened);
});
