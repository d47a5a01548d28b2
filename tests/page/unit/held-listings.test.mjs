import { test } from "node:test";
import assert from "node:assert/strict";
import { HELD_ENTRIES, makeHeld, holdListing, heldListing } from "../../../page/scripts/logic/held-listings.js";


const listing = (n) => ({ sig: "s" + n, folders: [], images: Array.from({ length: n }, (_, i) => ({ name: `${i}.jpg` })) });

test("listings are held up to a number of entries, the oldest let go first, the newest always kept", () => {
  assert.equal(HELD_ENTRIES, 250000);
  const held = makeHeld(10);
  holdListing(held, "a", listing(3));     // 4 entries with the folder itself
  holdListing(held, "b", { refused: true }); // 1
  holdListing(held, "c", listing(4));     // 5: 10 in all
  assert.deepEqual([...held.map.keys()], ["a", "b", "c"]);
  assert.equal(held.entries, 10);
  holdListing(held, "a", listing(2));     // read again: the newest now, and smaller
  assert.deepEqual([...held.map.keys()], ["b", "c", "a"]);
  assert.equal(held.entries, 9);
  holdListing(held, "d", listing(1));     // 11: b goes
  assert.deepEqual([...held.map.keys()], ["c", "a", "d"]);
  assert.equal(held.entries, 10);
  holdListing(held, "e", listing(20));    // larger than all: held alone
  assert.deepEqual([...held.map.keys()], ["e"]);
  assert.equal(held.entries, 21);
  assert.equal(heldListing(held, "e").sig, "s20");
  assert.equal(heldListing(held, "a"), undefined);
});
