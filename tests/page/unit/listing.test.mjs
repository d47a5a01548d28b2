import { test } from "node:test";
import assert from "node:assert/strict";
import { readListing, looksLikePicture, previewShown } from "../../../page/scripts/logic/listing.js";


test("a listing splits into folders with their previews and pictures, each keeping its place", () => {
  const got = readListing([
    { type: "image", name: "b.JPG", fullpath: "/d/b.JPG" },
    { type: "folder", name: "Day1", fullpath: "/d/Day1", preview: "/d/Day1/x.jpg" },
    { type: "folder", name: "Empty", fullpath: "/d/Empty", preview: "none" },
    { type: "image", name: "a.png", fullpath: "/d/a.png" },
  ]);
  assert.deepEqual(got, {
    folders: [
      { name: "Day1", fullpath: "/d/Day1", preview: "/d/Day1/x.jpg", order: 0, low: "day1" },
      { name: "Empty", fullpath: "/d/Empty", preview: null, order: 1, low: "empty" },
    ],
    images: [
      { name: "b.JPG", fullpath: "/d/b.JPG", order: 2, low: "b.jpg" },
      { name: "a.png", fullpath: "/d/a.png", order: 3, low: "a.png" },
    ],
  });
});

test("awkward entries: a folder named like a picture, entries without a name or of no known type", () => {
  const cases = [
    // The service lists a folder named like a picture twice: only the folder stays.
    [[{ type: "image", name: "Scans.jpg", fullpath: "/d/Scans.jpg" },
      { type: "folder", name: "Scans.jpg", fullpath: "/d/Scans.jpg", preview: "none" }], ["Scans.jpg"], []],
    // A picture of the same name in another folder is no such folder.
    [[{ type: "image", name: "x.jpg", fullpath: "/d/x.jpg" },
      { type: "folder", name: "x.jpg", fullpath: "/e/x.jpg" }], ["x.jpg"], ["x.jpg"]],
    [[null, 7, "x", {}, { type: "image" }, { type: "image", name: 5, fullpath: "/d/5" },
      { type: "link", name: "l", fullpath: "/d/l" }], [], []],
    [[], [], []],
  ];
  for (const [entries, folders, images] of cases) {
    const got = readListing(entries);
    assert.deepEqual(got.folders.map((f) => f.name), folders, JSON.stringify(entries));
    assert.deepEqual(got.images.map((f) => f.name), images, JSON.stringify(entries));
  }
});

test("a folder without a preview field, and paths that are not text, are read as text or none", () => {
  const got = readListing([{ type: "folder", name: "F", fullpath: 12 }, { type: "image", name: "I.png", fullpath: null }]);
  assert.deepEqual(got.folders[0], { name: "F", fullpath: "12", preview: null, order: 0, low: "f" });
  assert.deepEqual(got.images[0], { name: "I.png", fullpath: "null", order: 1, low: "i.png" });
});

test("inside a folder named like a picture, only entries whose own names look like pictures are pictures", () => {
  const got = readListing([
    { type: "image", name: "readme.txt", fullpath: "/d/Scans.jpg/readme.txt" },
    { type: "image", name: "page1.JPG", fullpath: "/d/Scans.jpg/page1.JPG" },
    { type: "image", name: "Sub", fullpath: "/d/Scans.jpg/Sub" },
    { type: "folder", name: "Sub", fullpath: "/d/Scans.jpg/Sub", preview: "none" },
    { type: "image", name: "notes", fullpath: "C:\\Users\\ann\\Desktop\\Trip.png.d\\notes" },
  ]);
  assert.deepEqual(got.images.map((x) => x.name), ["page1.JPG"]);
  assert.deepEqual(got.folders.map((x) => x.name), ["Sub"]);
  const names = [["a.jpg", true], ["a.JPG", true], ["a.jpeg", true], ["a.JPEG", true], ["a.png", true], ["a.PNG", true],
    ["a.Jpg", false], ["a.gif", false], ["readme.txt", false], ["jpg", false], ["x.png.txt", true]];
  for (const [name, want] of names) assert.equal(looksLikePicture(name), want, name);
});

test("a hidden file as a folder's preview is no preview while hidden files are hidden", () => {
  const cases = [
    ["/d/F/.thumb.jpg", false, null],
    ["/d/F/.thumb.jpg", true, "/d/F/.thumb.jpg"],
    ["C:\\d\\F\\._x.JPG", false, null],
    ["/d/.F/x.jpg", false, "/d/.F/x.jpg"],   // only the picture's own name counts
    ["/d/F/x.jpg", false, "/d/F/x.jpg"],
    [null, false, null],
    [null, true, null],
  ];
  for (const [preview, showHidden, want] of cases) assert.equal(previewShown(preview, showHidden), want, `${preview} ${showHidden}`);
});
