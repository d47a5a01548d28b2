// The box in the top bar, written here alone. It filters the folder shown as one types, and
// Enter searches every folder beneath it; over a search's results it holds the search's text.
// What it does where it is: its icon, its label, and a hint under it while it has focus. What
// typing means is the view's: the router hands its handler in.

import { $, el } from "../core/dom.js";
import { makeEmitter } from "../core/emitter.js";

export const filterEl = $("filter");
const filterHint = $("filter-hint"), filterIcon = $("filter-icon");
// "folder": it filters the folder; "results": the pictures found; "search": it is the search's.
let mode = "folder", searchOn = false;
// The view's: typed() after the text changed, cleared() after Esc emptied it, flush() to apply
// what waits now, focusFirst() to go on into the view.
let handler = null;

// Enter (or the Search button) asks for a search of the text: fn(text).
export const searchAsked = makeEmitter();

export const filterText = () => filterEl.value;
export function setFilterText(text) { filterEl.value = text; }
export function setFilterHandler(h) { handler = h; }

// What the box is for in the view shown, and whether a search beneath can be asked for.
export function setFilterMode(m, search) {
  mode = m;
  searchOn = search;
  syncFilterHint();
}

function syncFilterHint() {
  const searching = mode === "search";
  const label = searching ? "Search text: Enter searches again" : mode === "results" ? "Filter these pictures by name (/)" : "Filter this folder by name (/)";
  if (filterEl.getAttribute("aria-label") !== label) {
    filterEl.setAttribute("aria-label", label);
    filterEl.placeholder = searching ? "Search all folders beneath" : mode === "results" ? "Filter by name" : "Filter this folder";
    filterIcon.setAttribute("href", searching ? "#i-search" : "#i-filter");
  }
  const parts = [];
  if (searching) parts.push([{ key: "Enter" }, " searches again"], [{ key: "Esc" }, " back to the folder"]);
  else if (filterEl.value.trim() && searchOn) parts.push([{ key: "Enter" }, " searches all folders beneath"]);
  const key = JSON.stringify(parts);
  if (filterHint.dataset.key !== key) {
    filterHint.dataset.key = key;
    filterHint.replaceChildren();
    parts.forEach((p, i) => {
      if (i) filterHint.append(" · ");
      for (const x of p) filterHint.append(typeof x === "string" ? x : el("kbd", "", x.key));
    });
  }
  filterHint.hidden = !parts.length || document.activeElement !== filterEl;
}

filterEl.addEventListener("input", () => { if (handler) handler.typed(); });
for (const type of ["focus", "blur", "input"]) filterEl.addEventListener(type, syncFilterHint);
filterEl.addEventListener("keydown", (e) => {
  if (!handler) return;
  if (e.key === "Escape") {
    e.preventDefault();
    if (filterEl.value) { filterEl.value = ""; handler.cleared(); }
    else handler.focusFirst();
  } else if (e.key === "Enter" && filterEl.value.trim() && searchOn) {
    e.preventDefault();
    searchAsked.emit(filterEl.value.trim());
  } else if (e.key === "Enter" || e.key === "ArrowDown") {
    e.preventDefault();
    handler.flush();
    handler.focusFirst();
  }
});
// The clear button empties the box as typing would, and leaves the caret there.
$("filter-clear").addEventListener("click", () => {
  filterEl.value = "";
  filterEl.dispatchEvent(new Event("input", { bubbles: true }));
  filterEl.focus();
});
