// What the page remembers of each folder for the browser session, so that Back and a reload
// find it as it was left: where it was scrolled, and its filter.

import { sessionValue, keepForSession } from "../core/store.js";

const scrolls = new Map();
try { for (const [k, v] of sessionValue("gallery.scrolls", [])) scrolls.set(k, v); } catch (e) { /* nothing kept */ }
history.scrollRestoration = "manual";

export function scrollOf(key) { return scrolls.get(key) || 0; }
export function rememberScroll(key, y) {
  scrolls.set(key, y);
  keepForSession("gallery.scrolls", [...scrolls].slice(-200));
}

const filters = () => {
  const all = sessionValue("gallery.filters", {});
  return all && typeof all === "object" && !Array.isArray(all) ? all : {};
};
export function savedFilter(key) { return String(filters()[key] || ""); }
// Keeps text as the filter of the folder at key; an empty one is none.
export function rememberFilter(key, text) {
  const all = filters();
  if (text) all[key] = text; else delete all[key];
  keepForSession("gallery.filters", all);
}
export function forgetFilter(key) { rememberFilter(key, ""); }
