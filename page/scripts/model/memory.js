// What the page remembers of each folder for the browser session, so that Back and a reload
// find it as it was left: where it was scrolled, and its filter. What is read back goes through
// the checks of logic/folder-memory.js.

import { sessionValue, keepForSession } from "../core/store.js";
import { FOLDER_MEMORY, readScrolls, readFilters } from "../logic/folder-memory.js";

const scrolls = new Map(readScrolls(sessionValue("gallery.scrolls", [])));
const filters = new Map(readFilters(sessionValue("gallery.filters", {})));
history.scrollRestoration = "manual";

// Keeps value as the folder's at key, the folder now the most recent of those kept.
function keep(map, key, value) {
  map.delete(key);
  if (value) map.set(key, value);
  while (map.size > FOLDER_MEMORY.folders) map.delete(map.keys().next().value);
}

export function scrollOf(key) { return scrolls.get(key) || 0; }
export function rememberScroll(key, y) {
  keep(scrolls, key, Math.max(0, Math.min(FOLDER_MEMORY.scroll, y)));
  keepForSession("gallery.scrolls", [...scrolls]);
}

export function savedFilter(key) { return filters.get(key) || ""; }
// Keeps text as the filter of the folder at key; an empty one is none, and one too long to be
// read back is not kept.
export function rememberFilter(key, text) {
  keep(filters, key, text.length <= FOLDER_MEMORY.filter ? text : "");
  keepForSession("gallery.filters", Object.fromEntries(filters));
}
export function forgetFilter(key) { rememberFilter(key, ""); }
