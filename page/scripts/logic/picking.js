// Picking pictures: the range that Shift draws, and what is said of each change of the
// selection.

import { plural } from "./counts.js";

// Every id between from and to in ids (the order the view shows), both included; [to] when from
// is not among them, [] when to is not.
export function rangeOf(ids, from, to) {
  const b = ids.indexOf(to);
  if (b < 0) return [];
  const a = from === null || from === undefined ? -1 : ids.indexOf(from);
  if (a < 0) return [to];
  return ids.slice(Math.min(a, b), Math.max(a, b) + 1);
}

// What a change says: kind as model/selection.js tells it, name the picture toggled, count how
// many the view shows picked now, of `total` it shows.
export function selectionSaid(kind, name, picked, count, total) {
  const n = count ? plural(count, "picture", "pictures") + " selected" : "Nothing selected";
  switch (kind) {
    case "toggle": return "“" + name + "” " + (picked ? "selected" : "no longer selected") + ". " + n + ".";
    case "all": return count && count === total ? "All " + plural(count, "picture", "pictures") + " selected." : n + ".";
    case "mode": return "Select mode: click pictures, or press Space on one, to select them. Esc ends it.";
    case "clear": return "Selection cleared.";
    default: return n + ".";
  }
}
