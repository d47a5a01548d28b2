import { test } from "node:test";
import assert from "node:assert/strict";
import { COVER_LEVELS, folderCount, countWords, coverStep } from "../../../page/scripts/logic/folder-cover.js";

// A listing as the crawl keeps it: folders [name, preview or null], pictures by name.
const listing = (folders, images = []) => ({
  folders: folders.map(([name, preview], order) => ({ name, preview, order, low: name.toLowerCase() })),
  images: images.map((name, order) => ({ name, order, low: name.toLowerCase() })),
});

test("what a folder holds, in words, hidden files counted only while they are shown", () => {
  const l = listing([["a", null], [".cache", null], ["b", "/D/b/x.jpg"]], ["1.jpg", ".thumb.jpg", "2.png"]);
  assert.deepEqual(folderCount(l, false), { pictures: 2, folders: 2 });
  assert.deepEqual(folderCount(l, true), { pictures: 3, folders: 3 });
  const cases = [
    [{ pictures: 124, folders: 3 }, "124 pictures · 3 folders"],
    [{ pictures: 1, folders: 1 }, "1 picture · 1 folder"],
    [{ pictures: 0, folders: 12 }, "12 folders"],
    [{ pictures: 2400, folders: 0 }, "2,400 pictures"],
    [{ pictures: 0, folders: 0 }, "empty"],
  ];
  for (const [count, want] of cases) assert.equal(countWords(count), want);
});

test("a cover from the first subfolder with a preview, by name, else the first subfolder's listing next, to three levels", () => {
  const months = listing([["10", null], ["2", null], ["1", null]]);
  const events = listing([["2019-07-20 Party", "/D/2019/07/2019-07-20 Party/a.jpg"], ["2019-07-14 Beach", "/D/2019/07/2019-07-14 Beach/b.jpg"]]);
  const cases = [
    ["the first month, in natural order, is read next", months, 1, false, true, { next: "1" }],
    ["not natural: 1, 10, 2", listing([["2", null], ["10", null]]), 1, false, false, { next: "10" }],
    ["the first event's preview", events, 2, false, true, { cover: "/D/2019/07/2019-07-14 Beach/b.jpg" }],
    ["a folder with no preview is passed over for the next that has one", listing([["a", null], ["b", "/D/b/1.png"]]), 1, false, true, { cover: "/D/b/1.png" }],
    ["no further than three levels", months, COVER_LEVELS, false, true, {}],
    ["no subfolders: no cover", listing([]), 1, false, true, {}],
    ["a hidden preview is none while hidden files are hidden", listing([["x", "/D/x/.thumb.jpg"]]), 1, false, true, { next: "x" }],
    ["and a cover while they are shown", listing([["x", "/D/x/.thumb.jpg"]]), 1, true, true, { cover: "/D/x/.thumb.jpg" }],
    ["a hidden folder is passed over", listing([[".cache", "/D/.cache/a.png"], ["b", null]]), 1, false, true, { next: "b" }],
  ];
  for (const [what, l, level, hidden, natural, want] of cases) assert.deepEqual(coverStep(l, level, hidden, natural), want, what);
  assert.equal(COVER_LEVELS, 3);
});
