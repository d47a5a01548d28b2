// The search across folders, #/Holiday?find=beach, and every picture beneath a folder,
// #/Holiday?subfolders=1: two views that crawl the folder and every folder beneath it and
// gather what they find, each hit with the folder it is in, in the order the sort control says.

import { found, foundOrder, hitsVisitor } from "./hits.js";
import { showProgress, refreshFound, clearResults, syncFoundViewer, focusFirstFound, foundSelection } from "./results.js";
import { $ } from "../../core/dom.js";
import { goTo, goUp } from "../../core/address.js";
import { crawlBeneath, stopCrawl } from "../../model/crawl.js";
import { settingChanged } from "../../model/settings.js";
import { forgetFilter } from "../../model/memory.js";
import { hashFor, keyOf } from "../../logic/routes.js";
import { parseQuery, searchSummary } from "../../logic/query.js";
import { showHeading, setCounts, setBusy, titleEl } from "../../parts/heading.js";
import { showControls } from "../../parts/bar-controls.js";
import { filterText, setFilterText } from "../../parts/filter-box.js";
import { showSortChoices } from "../../parts/sort-control.js";
import { hideState } from "../../parts/state-box.js";
import { whereText } from "../../parts/tiles.js";
import { isViewerOpen, viewerItem, viewerListGrew, closeViewer } from "../../viewer/index.js";

const mainEl = $("main"), foundEl = $("found");

// The view for mode "find" or "all": which addresses are its, and what its text is.
function foundView(mode) {
  const text = (route) => (route.find == null ? "" : route.find.trim());
  const modeOf = (route) => (text(route) ? "find" : route.subfolders ? "all" : null);
  return {
    matches: (route) => modeOf(route) === mode,
    enter(route) { showSortChoices("found"); this.update(route, true); },
    update(route, force) {
      const key = mode + "\n" + keyOf(route.segs) + "\n" + text(route);
      if (!found.on || found.key !== key || force) beginSearch(route.segs, mode, text(route), key);
      else syncFoundViewer();
    },
    leave: endSearch,
    // Up from a search's results is the folder it searched.
    up: mode === "find" ? () => leaveSearch(true) : goUp,
    focusFirst: focusFirstFound,
    // Esc stops a running crawl first, wherever the focus is; then it leaves a search.
    keys(e) {
      if (e.key !== "Escape") return false;
      if (found.run && !found.run.finished) cancelSearch();
      else if (found.mode === "find" && e.target !== $("filter")) leaveSearch(true);
      else return false;
      return true;
    },
    // Typing in the box: in "all" it filters the pictures shown; in a search it is the next
    // search's text, and a box emptied leaves the search.
    filter: { typed: foundTyped, cleared: foundTyped, flush() {}, focusFirst: focusFirstFound },
    selection: foundSelection,
  };
}
export const searchView = foundView("find");
export const subfoldersView = foundView("all");

// Back to the folder the search began in. Left by a key or by Close, focus goes on into the
// folder as on arriving in one from the keyboard: its heading holds it until the folder's
// first item takes it. Emptying the box leaves focus in the box.
function leaveSearch(focusFolder) {
  if (!found.on || found.mode !== "find") return;
  if (focusFolder) titleEl.focus({ preventScroll: true });
  goTo(hashFor(found.segs));
}
$("found-close").addEventListener("click", () => leaveSearch(true));
$("found-cancel").addEventListener("click", () => cancelSearch());

function beginSearch(segs, mode, text, key) {
  const from = found.on ? found.mode : null;
  stopRun();
  if (isViewerOpen()) closeViewer(true);
  // The text typed into the box was this search's, not a filter of the folder to come back to.
  if (mode === "find") forgetFilter(keyOf(segs));
  const query = mode === "find" ? parseQuery(text) : null;
  Object.assign(found, { on: true, mode, key, segs, text, query, folders: [], images: [], shown: [],
    pending: { folders: [], images: [] }, hits: new Map(), changes: { added: 0, gone: 0 }, dirty: true });
  found.cmp = foundOrder();
  const where = whereText(segs);
  if (mode === "find") {
    showHeading({ segs, here: { name: "Search", icon: "search" }, title: "Search: " + text, tab: "“" + text + "” – Gallery" });
    setCounts(searchSummary(query, where));
    setFilterText(text);
  } else {
    showHeading({ segs });
    if (from === "find") setFilterText(""); // else the folder's filter carries over to the pictures beneath it
  }
  mainEl.dataset.mode = mode;
  hideState();
  foundEl.hidden = false;
  setBusy(false);
  mainEl.dataset.state = "search";
  mainEl.dataset.search = "running";
  delete mainEl.dataset.folder;
  // Over a crawl's results everything acts; the pictures beneath are no choice within a search.
  showControls({ filter: mode === "find" ? "search" : "results", sort: true, search: true,
    subfolders: mode === "find" ? null : { on: true, pressed: true } });
  showSortChoices("found");
  clearResults();
  window.scrollTo(0, 0);
  found.run = null;
  const visitor = hitsVisitor(showProgress);
  const run = crawlBeneath(segs, visitor);
  found.run = visitor.run = run;
  run.done.then(() => { if (found.run === run && !run.finished) finishRun(run); });
  showProgress(run);
}

function stopRun() {
  const run = found.run;
  if (run && !run.finished) stopCrawl(run);
}
function cancelSearch() {
  const run = found.run;
  if (!run || run.finished) return;
  stopCrawl(run);
  finishRun(run);
}
function endSearch() {
  stopRun();
  if (isViewerOpen()) closeViewer(true);
  const mode = found.mode;
  Object.assign(found, { on: false, mode: null, key: null, run: null, folders: [], images: [], shown: [],
    pending: { folders: [], images: [] }, hits: new Map() });
  clearResults();
  foundEl.hidden = true;
  if (mode === "find") setFilterText("");
  delete mainEl.dataset.search;
  delete mainEl.dataset.mode;
}
function finishRun(run) {
  run.finished = true;
  showProgress(run);
}

// The results in their new order.
function reorder() {
  found.cmp = foundOrder();
  const open = viewerItem();
  found.folders.sort(found.cmp);
  found.images.sort(found.cmp);
  found.dirty = true;
  viewerListGrew(found.images, open);
  refreshFound();
}
settingChanged.on((name) => {
  if (!found.on) return;
  if (name === "found-order" || name === "natural") reorder();
  // Hidden files shown or not change what is gathered beneath: gathered again.
  else if (name === "hidden") beginSearch(found.segs, found.mode, found.text, found.key);
});

function foundTyped() {
  if (found.mode === "all") { found.dirty = true; refreshFound(); window.scrollTo(0, 0); }
  else if (!filterText().trim()) leaveSearch(false);
}
