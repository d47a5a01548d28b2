// A folder card's cover and count, from listings: what the folder holds ("124 pictures ·
// 3 folders"), and for a folder with no picture of its own the preview of its first subfolder
// that has one, or else the next listing to read, down its first subfolder, to three levels.

import { plural } from "./counts.js";
import { sortEntries } from "./name-order.js";
import { withoutHidden, previewShown } from "./listing.js";

// Listings read for one card at most: its own and two below it.
export const COVER_LEVELS = 3;

// What a listing ({ folders, images }) holds, as the folder view would show it.
export function folderCount(listing, showHidden) {
  return { pictures: withoutHidden(listing.images, showHidden).length, folders: withoutHidden(listing.folders, showHidden).length };
}

// A count in words: "124 pictures · 3 folders", "1 folder", "empty".
export function countWords({ pictures, folders }) {
  const parts = [];
  if (pictures) parts.push(plural(pictures, "picture", "pictures"));
  if (folders) parts.push(plural(folders, "folder", "folders"));
  return parts.length ? parts.join(" · ") : "empty";
}

// One step down for a cover, from the listing of a folder `level` listings below the card
// (1: the card's own): { cover } the path of the first subfolder's preview, by name, or
// { next } the name of the subfolder to read next, or {} for no cover.
export function coverStep(listing, level, showHidden, natural) {
  const folders = sortEntries(withoutHidden(listing.folders, showHidden), "asc", natural);
  for (const f of folders) {
    const p = previewShown(f.preview, showHidden);
    if (p) return { cover: p };
  }
  return folders.length && level < COVER_LEVELS ? { next: folders[0].name } : {};
}
