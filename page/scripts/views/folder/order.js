// The folder's order and filter: its listing sorted as the settings say (by name either way,
// in natural number order or not, or as listed), without hidden names unless they are shown,
// and what of it the filter's text leaves.

import { setting } from "../../model/settings.js";
import { sortEntries, matchText, matching } from "../../logic/name-order.js";
import { withoutHidden } from "../../logic/listing.js";

// The sorted lists last until the order or the listing changes; the filter runs on them.
const sorted = { key: "", src: null, folders: [], images: [] };
const orderKey = () => setting("sort") + setting("natural") + setting("hidden");

// Sorts a listing about to be shown, in a task before the one that shows it (filtered() then
// finds it sorted).
export function sortListing(folders, images) {
  const mode = setting("sort"), natural = setting("natural"), hidden = setting("hidden");
  sorted.key = orderKey(); sorted.src = images;
  sorted.folders = sortEntries(withoutHidden(folders, hidden), mode, natural);
  sorted.images = sortEntries(withoutHidden(images, hidden), mode, natural);
}

// The listing as shown, for the filter's text: { folders, images, total, filter } where total
// counts what the folder shows unfiltered and filter is the text matched.
export function filtered(folders, images, text) {
  if (sorted.key !== orderKey() || sorted.src !== images) sortListing(folders, images);
  const f = matchText(text);
  return {
    folders: matching(sorted.folders, f), images: matching(sorted.images, f), filter: f,
    sortedFolders: sorted.folders.length, sortedImages: sorted.images.length,
  };
}
