// The Desktop's own path as the service writes it, learned from what it lists: the path every
// favourite's begins with, and so the test of a favourite read from a file.

import { askService } from "../core/service.js";
import { favouriteRoot } from "../logic/favourites.js";

let desktop = null;

// Learns the path from a listing of the folder at segs (below the Desktop).
export function learnDesktop(segs, entries) {
  if (desktop !== null) return;
  for (const e of entries) {
    if (!e || typeof e.fullpath !== "string" || typeof e.name !== "string") continue;
    const root = favouriteRoot(e.fullpath, segs, e.name);
    if (root !== null) { desktop = root; return; }
  }
}

// The path, asking for the Desktop's listing if it is not known yet; null where it can't be
// told (no service, or a Desktop with nothing in it).
export async function findDesktop() {
  if (desktop !== null) return desktop;
  const res = await askService("", () => {});
  if (res.status === "ok") learnDesktop([], res.entries);
  return desktop;
}
