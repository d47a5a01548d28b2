// The folder's order and filter: the sort control, natural order, the filter box, and drawing
// the folder's grids and counts from them.
// Provides: applyView, sortListing, setSortMode, cycleSortMode, toggleNatural, naturalOrder, syncSortControls,
//   cancelFilterFrame, filterEl, sortEl.
// Uses: state, titleEl, countsEl (state.js), folderGrid, picGrid, focusFirstItem
//   (folder-grids.js), $, store (dom.js), nf, plural (logic/counts.js), sortEntries, matchText,
//   matching (logic/name-order.js), withoutHidden, hiddenCount, showsHidden (view-options.js),
//   showState (messages.js), rememberFilter (filter-memory.js), found, searchAll, searchBtn,
//   foundOrder, setFoundOrder, foundTyped (search.js), RESULT_ORDERS (logic/result-order.js),
//   favouritesOn (favourites-view.js).

const filterEl = $("filter"), sortEl = $("sort"), naturalBtn = $("natural-btn");
const SORT_MODES = ["asc", "desc", "disk"];
let sortMode = store.get("sort", "asc");
if (!SORT_MODES.includes(sortMode)) sortMode = "asc";
let natural = store.get("natural", "1") === "1";
// The sorted lists last until the order or the listing changes; the filter runs on them.
const sorted = { key: "", folders: [], images: [] };

// Sorts a listing about to be shown, in a task before the one that shows it (applyView then
// finds it sorted).
function sortListing(folders, images) {
  sorted.key = sortMode + natural + showsHidden(); sorted.src = images;
  sorted.folders = sortEntries(withoutHidden(folders), sortMode, natural);
  sorted.images = sortEntries(withoutHidden(images), sortMode, natural);
}

// keep: the grids keep their active tile (the same listing again).
function applyView(keep) {
  if (favouritesOn()) return; // no folder on screen to order or filter
  if (sorted.key !== sortMode + natural + showsHidden() || sorted.src !== state.images) sortListing(state.folders, state.images);
  rememberFilter();
  const f = matchText(filterEl.value);
  state.shownFolders = matching(sorted.folders, f);
  state.shownImages = matching(sorted.images, f);
  $("folders-sec").hidden = state.shownFolders.length === 0;
  $("pics-sec").hidden = state.shownImages.length === 0;
  $("folders-title").textContent = "Folders · " + nf.format(state.shownFolders.length);
  $("pics-title").textContent = "Pictures · " + nf.format(state.shownImages.length);
  const total = sorted.folders.length + sorted.images.length;
  const parts = [];
  if (sorted.folders.length) parts.push(plural(sorted.folders.length, "folder", "folders"));
  if (sorted.images.length) parts.push(plural(sorted.images.length, "picture", "pictures"));
  const hidden = hiddenCount();
  if (hidden) parts.push(nf.format(hidden) + " hidden");
  let counts = parts.join(" · ");
  if (f) counts += " · " + plural(state.shownFolders.length + state.shownImages.length, "match", "matches");
  countsEl.textContent = counts;
  if (total === 0) showState("empty");
  else if (f && !state.shownFolders.length && !state.shownImages.length) showState("nomatch", filterEl.value.trim());
  else showState(null);
  const focusedGrid = [folderGrid, picGrid].find((g) => g.host.contains(document.activeElement));
  folderGrid.setItems(state.shownFolders, keep);
  picGrid.setItems(state.shownImages, keep);
  // The focused tile was redrawn: keep focus in the same grid, on what is on screen.
  if (focusedGrid) {
    if (focusedGrid.items.length) {
      const i = focusedGrid.firstVisible();
      focusedGrid.setActive(i);
      focusedGrid.update();
      const t = focusedGrid.tile(i);
      focusedGrid.quiet = true;
      if (t) t.focus({ preventScroll: true });
      focusedGrid.quiet = false;
    } else titleEl.focus({ preventScroll: true });
  }
}
// The results of a crawl sort by name or by folder; a folder by name or as listed.
const SORT_CHOICES = {
  folder: [["asc", "Name A → Z"], ["desc", "Name Z → A"], ["disk", "Unsorted"]],
  found: [["asc", "Name A → Z"], ["desc", "Name Z → A"], ["folder", "By folder"]],
};
function syncSortControls() { syncSortChoices(found.on); }
function syncSortChoices(forFound) {
  const choices = SORT_CHOICES[forFound ? "found" : "folder"];
  if ([...sortEl.options].map((o) => o.value).join() !== choices.map((c) => c[0]).join()) {
    sortEl.replaceChildren(...choices.map(([value, label]) => new Option(label, value)));
  }
  sortEl.value = forFound ? foundOrder() : sortMode;
  naturalBtn.setAttribute("aria-pressed", String(natural));
  naturalBtn.disabled = !forFound && sortMode === "disk";
}
function naturalOrder() { return natural; }
function setSortMode(mode) { sortMode = mode; store.set("sort", sortMode); syncSortControls(); applyView(); }
function cycleSortMode() {
  if (found.on) setFoundOrder(RESULT_ORDERS[(RESULT_ORDERS.indexOf(foundOrder()) + 1) % RESULT_ORDERS.length]);
  else setSortMode(SORT_MODES[(SORT_MODES.indexOf(sortMode) + 1) % SORT_MODES.length]);
}
function toggleNatural() {
  natural = !natural;
  store.set("natural", natural ? "1" : "0");
  syncSortControls();
  if (found.on) setFoundOrder(foundOrder()); else applyView();
}
sortEl.addEventListener("change", () => { if (found.on) setFoundOrder(sortEl.value); else setSortMode(sortEl.value); });
naturalBtn.addEventListener("click", toggleNatural);

// Typing filters once a frame; Enter searches every folder beneath for the text, as the hint
// under the box says, where there are folders beneath.
let filterFrame = 0;
const applyFilter = () => {
  cancelAnimationFrame(filterFrame);
  filterFrame = 0;
  if (found.on) return;
  window.scrollTo(0, 0);
  applyView();
};
function cancelFilterFrame() { cancelAnimationFrame(filterFrame); filterFrame = 0; }
filterEl.addEventListener("input", () => {
  if (found.on) return foundTyped();
  cancelAnimationFrame(filterFrame);
  filterFrame = requestAnimationFrame(applyFilter);
});
filterEl.addEventListener("keydown", (e) => {
  if (e.key === "Escape") {
    e.preventDefault();
    if (filterEl.value) { filterEl.value = ""; if (found.on) foundTyped(); else applyFilter(); }
    else focusFirstItem();
  } else if (e.key === "Enter" && filterEl.value.trim() && !searchBtn.disabled) {
    e.preventDefault();
    cancelFilterFrame();
    searchAll(filterEl.value.trim());
  } else if (e.key === "Enter" || e.key === "ArrowDown") {
    e.preventDefault();
    if (filterFrame) applyFilter();
    focusFirstItem();
  }
});
// The clear button empties the box as typing would, and leaves the caret there.
$("filter-clear").addEventListener("click", () => {
  filterEl.value = "";
  filterEl.dispatchEvent(new Event("input", { bubbles: true }));
  filterEl.focus();
});
syncSortChoices(false);
