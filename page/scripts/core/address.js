// The page's address: the one place that moves it. The router follows every change.

import { parseHash, hashFor } from "../logic/routes.js";

// The route the address names now (logic/routes.js).
export const currentRoute = () => parseHash();

// What every address the page moves to carries along (the selection of the view shown):
// fn(hash) gives the address to go to.
let carry = (hash) => hash;
export function carryInAddress(fn) { carry = fn; }

// A new history entry, so that Back returns.
export function goTo(hash) { location.hash = carry(hash); }
// The same history entry, another address: a place corrected or stepped through.
export function replaceAddress(hash) {
  const to = carry(hash);
  if (to !== location.hash) location.replace(to);
}

// Up one folder from the one the address names, if it names one below the Desktop.
export function goUp() {
  const { segs } = parseHash();
  if (segs.length) goTo(hashFor(segs.slice(0, -1)));
}
