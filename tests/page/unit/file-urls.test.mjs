import { test } from "node:test";
import assert from "node:assert/strict";
import { fileUrl } from "../../../page/scripts/logic/file-urls.js";

const base = "file:///opt/gallery/index.html";

test("native paths become file URLs with every component percent-encoded", () => {
  const cases = [
    // POSIX
    ["/home/ann/Desktop/a.jpg", "file:///home/ann/Desktop/a.jpg"],
    ["/home/ann/Desktop/Holiday/a b #1?%ä.png", "file:///home/ann/Desktop/Holiday/a%20b%20%231%3F%25%C3%A4.png"],
    ["/home/ann/Desktop/emoji 😀.png", "file:///home/ann/Desktop/emoji%20%F0%9F%98%80.png"],
    ["/home/ann/Desktop/back\\slash.png", "file:///home/ann/Desktop/back%5Cslash.png"],
    ["//home/ann/x.jpg", "file:////home/ann/x.jpg"],
    // drives, either separator, either letter case
    ["C:\\Users\\ann\\Desktop\\a.jpg", "file:///C:/Users/ann/Desktop/a.jpg"],
    ["C:\\Users\\ann\\Desktop\\Ärger\\Bild 1#.png", "file:///C:/Users/ann/Desktop/%C3%84rger/Bild%201%23.png"],
    ["C:\\Users\\ann\\Desktop\\Holiday/Day1\\IMG_1.JPG", "file:///C:/Users/ann/Desktop/Holiday/Day1/IMG_1.JPG"],
    ["C:/Users/ann/a.jpg", "file:///C:/Users/ann/a.jpg"],
    ["d:\\Fotos\\100% sicher.jpg", "file:///d:/Fotos/100%25%20sicher.jpg"],
    // UNC, and the long-path forms of drives and UNC
    ["\\\\nas\\photos\\Desktop\\a.jpg", "file://nas/photos/Desktop/a.jpg"],
    ["\\\\nas", "file://nas/"],
    ["\\\\?\\C:\\Users\\ann\\Desktop\\a.jpg", "file:///C:/Users/ann/Desktop/a.jpg"],
    ["\\\\.\\C:\\a.jpg", "file:///C:/a.jpg"],
    ["\\\\?\\UNC\\nas\\photos\\a b.jpg", "file://nas/photos/a%20b.jpg"],
    // relative paths resolve against the page
    ["Desktop\\Holiday\\a.jpg", "file:///opt/gallery/Desktop/Holiday/a.jpg"],
    ["Desktop/Holiday/a b.jpg", "file:///opt/gallery/Desktop/Holiday/a%20b.jpg"],
  ];
  for (const [native, url] of cases) assert.equal(fileUrl(native, base), url, native);
});

test("names that are not valid Unicode keep the rest of the URL usable", () => {
  const cases = [
    ["/d/a\uD800b.jpg", "file:///d/a%EF%BF%BDb.jpg"],           // a lone high surrogate
    ["/d/a\uDC00.jpg", "file:///d/a%EF%BF%BD.jpg"],             // a lone low surrogate
    ["/d/\uDC00\uD800.jpg", "file:///d/%EF%BF%BD%EF%BF%BD.jpg"], // a pair the wrong way round
    ["/d/😀\uD800.jpg", "file:///d/%F0%9F%98%80%EF%BF%BD.jpg"],  // a good pair stays
    ["C:\\x\\\uD83D", "file:///C:/x/%EF%BF%BD"],
    // bytes that are not UTF-8, as the service writes them on Linux: the byte again
    ["/d/pic\uDCFE.png", "file:///d/pic%FE.png"],
    ["/d/caf\uDCE9/\uDC80\uDCFF x.jpg", "file:///d/caf%E9/%80%FF%20x.jpg"],
    ["/d/\uDCC3\uDCA4.png", "file:///d/%C3%A4.png"],             // as the bytes of ä: that is what is on disk
  ];
  for (const [native, url] of cases) assert.equal(fileUrl(native, base), url, JSON.stringify(native));
});
