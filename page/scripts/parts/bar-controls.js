// The bar's controls for the view shown: the filter box, the sort, the search beneath and the
// pictures beneath ("Include subfolders"), each disabled where it would do nothing; the view
// says which act.

import { $ } from "../core/dom.js";
import { setDisabled } from "../core/focus.js";
import { currentRoute, goTo } from "../core/address.js";
import { hashFor, beneathHashFor } from "../logic/routes.js";
import { filterEl, filterText, setFilterMode, searchAsked } from "./filter-box.js";
import { sortEl } from "./sort-control.js";
import { titleEl } from "./heading.js";

const searchBtn = $("search-btn"), subfoldersBtn = $("subfolders-btn");

// filter: "folder", "results" or "search" (parts/filter-box.js), or null where it has nothing to
// act on; sort, search: whether they act; subfolders: null where the choice is none, else
// { on, pressed }. A control that is disabled with focus hands it to the heading.
export function showControls({ filter, sort, search, subfolders }) {
  setDisabled(filterEl, !filter, titleEl);
  setDisabled(sortEl, !sort, titleEl);
  setDisabled(searchBtn, !search, titleEl);
  setDisabled(subfoldersBtn, !(subfolders && subfolders.on), titleEl);
  subfoldersBtn.hidden = !subfolders;
  subfoldersBtn.setAttribute("aria-pressed", String(!!(subfolders && subfolders.pressed)));
  setFilterMode(filter || "folder", search);
}

searchBtn.addEventListener("click", () => {
  const text = filterText().trim();
  if (text) searchAsked.emit(text); else filterEl.focus();
});

// Every picture beneath the folder shown in one grid, or back to the folder.
export function toggleSubfolders() {
  if (subfoldersBtn.disabled || subfoldersBtn.hidden) return;
  const { segs } = currentRoute();
  goTo(subfoldersBtn.getAttribute("aria-pressed") === "true" ? hashFor(segs) : beneathHashFor(segs));
}
subfoldersBtn.addEventListener("click", toggleSubfolders);
