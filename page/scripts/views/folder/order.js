// The folder's order and filter: its listing sorted as the settings say (by name either way,
// in natural number order or not, by the dates in the names, or as listed), without hidden
// names unless they are shown, and what of it the filter's text leaves.

import { state } from "./state.js";
import { setting } from "../../model/settings.js";
import { sortEntries, matchText, matching } from "../../logic/name-order.js";
import { withoutHidden } from "../../logic/listing.js";
import { whenOf } from "../../logic/name-dates.js";
import { isDateOrder, sortByDate } from "../../logic/timeline.js";

// The sorted lists last until the order or the listing changes; the filter runs on them.
const sorted = { key: "", src: null, folders: [], images: [] };
const orderKey = () => setting("sort") + setting("natural") + setting("hidden");

// The date each entry's name carries, worked out once (a picture without one takes that of the
// folder shown), where the order is by date; a large listing has them in a task of its own.
export function datesFor(folders, images) {
  if (!isDateOrder(setting("sort"))) return;
  const here = state.segs.length ? state.segs[state.segs.length - 1] : "";
  for (const x of folders) if (x.when === undefined) x.when = whenOf(x.name, null);
  for (const x of images) if (x.when === undefined) x.when = whenOf(x.name, here);
}

// Sorts entries as mode says; by date, those of the same date by name.
function sortAs(list, mode, natural) {
  if (!isDateOrder(mode)) return sortEntries(list, mode, natural);
  return sortByDate(list, mode, (run) => sortEntries(run, "asc", natural));
}

// Sorts a listing about to be shown, in a task before the one that shows it (filtered() then
// finds it sorted).
export function sortListing(folders, images) {
  const mode = setting("sort"), natural = setting("natural"), hidden = setting("hidden");
  datesFor(folders, images);
  sorted.key = orderKey(); sorted.src = images;
  sorted.folders = sortAs(withoutHidden(folders, hidden), mode, natural);
  sorted.images = sortAs(withoutHidden(images, hidden), mode, natural);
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
