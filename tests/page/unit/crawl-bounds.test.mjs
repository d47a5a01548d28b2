import { test } from "node:test";
import assert from "node:assert/strict";
import { SEARCH, listingSignature, folderCapReached, leadsBack, childJobs } from "../../../page/scripts/logic/crawl-bounds.js";


test("the search's bounds: 8 requests at a time, 32 levels, 5,000 folders", () => {
  assert.deepEqual(SEARCH, { connections: 8, depth: 32, folders: 5000 });
});

test("no folder is asked for once those answered and those asked for reach the cap", () => {
  const cases = [[0, 0, false], [4995, 4, false], [4996, 4, true], [5000, 0, true], [4999, 0, false], [4999, 1, true]];
  for (const [searched, busy, want] of cases) assert.equal(folderCapReached(searched, busy), want, `${searched}+${busy}`);
  assert.equal(folderCapReached(2, 1, { folders: 3 }), true);
});

test("a listing's signature: the types and names in their order", () => {
  const a = [{ type: "folder", name: "x" }, { type: "image", name: "y.jpg" }];
  const cases = [
    [a, "folder:x\nimage:y.jpg"],
    [[a[1], a[0]], "image:y.jpg\nfolder:x"],                          // another order, another folder
    [[{ type: "folder", name: "x", fullpath: "/elsewhere/x" }], "folder:x"], // paths do not count
    [[null, {}], "null:null\nundefined:undefined"],
    [[], ""],
  ];
  for (const [entries, want] of cases) assert.equal(listingSignature(entries), want);
});

test("a link back to a folder above is cut; a sibling or a child alike is not", () => {
  const root = "folder:Loop\nimage:beach.png", back = "folder:back";
  const cases = [
    [[], root, false],
    [[root], root, true],                 // Loop/back leads to Loop: listed like Loop
    [[root, back], root, true],           // further down, any folder above counts
    [[root], back, false],
    [["folder:a", "folder:b"], "folder:a\nfolder:b", false],
  ];
  for (const [above, sig, want] of cases) assert.equal(leadsBack(above, sig), want, JSON.stringify([above, sig]));
});

test("subfolders are queued one level down, each once, up to the depth bound", () => {
  const listed = new Set(["", "Trips", "Trips/Seen"]);
  const job = (depth) => ({ segs: ["Trips"], depth, above: ["s0"] });
  const cases = [
    [job(0), ["A", "B"], { jobs: [["Trips/A", 1], ["Trips/B", 1]], deep: false }],
    [job(31), ["A"], { jobs: [["Trips/A", 32]], deep: false }],
    [job(32), ["A", "B"], { jobs: [], deep: true }],                 // too deep: left out, and said so
    [job(32), ["Seen"], { jobs: [], deep: false }],                  // listed already: not "too deep"
    [job(0), ["Seen", "A", "A"], { jobs: [["Trips/A", 1]], deep: false }],
    [job(0), [], { jobs: [], deep: false }],
  ];
  for (const [j, names, want] of cases) {
    const got = childJobs(j, "s1", names, listed);
    assert.deepEqual({ jobs: got.jobs.map((c) => [c.segs.join("/"), c.depth]), deep: got.deep }, want, JSON.stringify([j.depth, names]));
    for (const c of got.jobs) assert.deepEqual(c.above, ["s0", "s1"]);
  }
  assert.deepEqual([...listed], ["", "Trips", "Trips/Seen"], "the caller marks what it queues");
  assert.deepEqual(childJobs(job(2), "s", ["A"], new Set(), { depth: 2 }).jobs, []);
});
