// How the page turns the service's native paths into file URLs, and folders into links.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launchBrowser, openGallery, pageFile } from "./support/harness.mjs";

let browser, context, page;

before(async () => {
  browser = await launchBrowser();
  ({ context, page } = await openGallery(browser));
});

after(async () => {
  await context?.close();
  await browser?.close();
});

const fileUrl = (p) => page.evaluate((x) => window.gallery.fileUrl(x), p);

test("native paths become file URLs with every component percent-encoded", async () => {
  const pageDir = pathToFileURL(path.dirname(pageFile)).href;
  const cases = [
    ["/home/ann/Desktop/a.jpg", "file:///home/ann/Desktop/a.jpg"],
    ["/home/ann/Desktop/Holiday/a b #1?%ä.png", "file:///home/ann/Desktop/Holiday/a%20b%20%231%3F%25%C3%A4.png"],
    ["/home/ann/Desktop/emoji 😀.png", "file:///home/ann/Desktop/emoji%20%F0%9F%98%80.png"],
    ["/home/ann/Desktop/back\\slash.png", "file:///home/ann/Desktop/back%5Cslash.png"],
    ["C:\\Users\\ann\\Desktop\\a.jpg", "file:///C:/Users/ann/Desktop/a.jpg"],
    ["C:\\Users\\ann\\Desktop\\Ärger\\Bild 1#.png", "file:///C:/Users/ann/Desktop/%C3%84rger/Bild%201%23.png"],
    ["C:\\Users\\ann\\Desktop\\Holiday/Day1\\IMG_1.JPG", "file:///C:/Users/ann/Desktop/Holiday/Day1/IMG_1.JPG"],
    ["d:\\Fotos\\100% sicher.jpg", "file:///d:/Fotos/100%25%20sicher.jpg"],
    ["\\\\nas\\photos\\Desktop\\a.jpg", "file://nas/photos/Desktop/a.jpg"],
    ["\\\\?\\C:\\Users\\ann\\Desktop\\a.jpg", "file:///C:/Users/ann/Desktop/a.jpg"],
    ["Desktop\\Holiday\\a.jpg", `${pageDir}/Desktop/Holiday/a.jpg`],
    ["Desktop/Holiday/a b.jpg", `${pageDir}/Desktop/Holiday/a%20b.jpg`],
  ];
  for (const [native, url] of cases) assert.equal(await fileUrl(native), url, native);
});

test("folder and picture names survive the trip through the location hash", async () => {
  const cases = [
    [["Holiday", "Day1"], null, "#/Holiday/Day1"],
    [[], null, "#/"],
    [["Holiday"], "IMG_1.JPG", "#/Holiday?view=IMG_1.JPG"],
    [["a?b", "c#d", "100%", "ä ö"], "x?view=y&z.png", null],
    [["&view=no"], "plus+sign.png", null],
  ];
  for (const [segs, view, hash] of cases) {
    const got = await page.evaluate(([s, v]) => {
      const h = window.gallery.hashFor(s, v);
      history.replaceState(null, "", h);
      return { h, back: window.gallery.parseHash() };
    }, [segs, view]);
    if (hash) assert.equal(got.h, hash);
    assert.deepEqual(got.back, { segs, view, find: null, subfolders: false }, JSON.stringify(segs));
  }
  // A search address: the text and the picture open over its results.
  const searches = [
    ["#/Holiday?find=beach", { segs: ["Holiday"], view: null, find: "beach", subfolders: false }],
    ["#/?find=%C3%84rger%20%26%20co&view=Day1%2FIMG_1.JPG", { segs: [], view: "Day1/IMG_1.JPG", find: "Ärger & co", subfolders: false }],
  ];
  for (const [hash, want] of searches) {
    const back = await page.evaluate((h) => { history.replaceState(null, "", h); return window.gallery.parseHash(); }, hash);
    assert.deepEqual(back, want, hash);
  }
});
