// The folders' listings a crawl has read during the visit, so that the next search of the same
// folders answers at once; the oldest go first once they hold too many entries.

export const HELD_ENTRIES = 250000;

export function makeHeld(budget = HELD_ENTRIES) { return { map: new Map(), entries: 0, budget }; }

// value: { sig, folders, images } as the crawl read them, or { refused: true }.
export function holdListing(held, key, value) {
  const size = (v) => 1 + (v.folders ? v.folders.length : 0) + (v.images ? v.images.length : 0);
  const old = held.map.get(key);
  if (old) { held.entries -= size(old); held.map.delete(key); }
  held.map.set(key, value);
  held.entries += size(value);
  for (const [k, v] of held.map) {
    if (held.entries <= held.budget || k === key) break;
    held.map.delete(k);
    held.entries -= size(v);
  }
}

export const heldListing = (held, key) => held.map.get(key);
