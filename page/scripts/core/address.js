// The page's address: the one place that moves it. The router follows every change.

import { parseHash, hashFor } from "../logic/routes.js";

// The route the address names now (logic/routes.js).
export const currentRoute = () => parseHash();

// A new history entry, so that Back returns.
export function goTo(hash) { location.hash = hash; }
// The same history entry, another address: a place corrected or stepped through.
export function replaceAddress(hash) { location.replace(hash); }

// Up one folder from the one the address names, if it names one below the Desktop.
export function goUp() {
  const { segs } = parseHash();
  if (segs.length) goTo(hashFor(segs.slice(0, -1)));
}
