// What the page keeps of each folder for the browser session (where it was scrolled, its
// filter), as read back. Another page opened from disk may have written it (Chromium gives every
// file: page one storage), so a value is taken only where it is one this page could have
// written, within bounds; anything else is left out, as if never kept.

export const FOLDER_MEMORY = { folders: 200, key: 32768, scroll: 1e7, filter: 1000 };

const isKey = (k) => typeof k === "string" && k.length <= FOLDER_MEMORY.key;

// The scrolls kept, [[key, y], …], as entries of the folders most recently left, last.
export function readScrolls(value) {
  if (!Array.isArray(value)) return [];
  return value.filter((e) => Array.isArray(e) && e.length === 2 && isKey(e[0]) &&
    typeof e[1] === "number" && e[1] >= 0 && e[1] <= FOLDER_MEMORY.scroll).slice(-FOLDER_MEMORY.folders);
}

// The filters kept, { key: text }, as entries [[key, text], …].
export function readFilters(value) {
  if (!value || typeof value !== "object" || Array.isArray(value)) return [];
  return Object.entries(value).filter(([k, t]) => isKey(k) && typeof t === "string" && t.length > 0 &&
    t.length <= FOLDER_MEMORY.filter).slice(-FOLDER_MEMORY.folders);
}
