// The search across folders, #/Holiday?find=beach, and every picture beneath a folder,
// #/Holiday?subfolders=1: both crawl the folder and every folder beneath it and gather what
// they find, each hit with the folder it is in, in the order the sort control says.
// Provides: found, foundHash, searchAll, routeSearch, cancelSearch, leaveSearch, toggleSubfolders,
//   foundOrder, setFoundOrder, foundTyped, flushFound, searchBtn, subfoldersBtn, whereText.
// Uses: mainEl, titleEl, countsEl, progress (state.js), crawlBeneath, stopCrawl (crawl.js),
//   parseHash, hashFor, foundHashFor, beneathHashFor, keyOf (logic/routes.js), fold, matchText
//   (logic/name-order.js), parseQuery, queryMatches, describeQuery (logic/query.js),
//   RESULT_ORDERS, resultOrder, mergeInto (logic/result-order.js), $, store (dom.js), filterEl,
//   naturalOrder, syncSortControls, cancelFilterFrame (sort-filter.js), forgetFilter (filter-memory.js),
//   hideFolderView (messages.js), syncFoundControls (controls.js), renderCrumbs (crumbs.js),
//   setAsideFolder, route (navigation.js), showProgress, clearResults, syncFoundViewer,
//   refreshFound (search-results.js), isViewerOpen, viewerItem, viewerListGrew, closeViewer
//   (viewer.js), isHelpOpen (help.js), showsHidden, isHiddenName (view-options.js).

// What is shown, read by the rest of the page: on; mode, "find" (a search for text) or "all"
// (every picture beneath segs); the crawl's run; the folders and images found so far, sorted
// (shown: the images the filter leaves in "all"); pending, those found since the last frame.
const found = {
  on: false, mode: null, key: null, segs: [], text: "", query: null, run: null,
  folders: [], images: [], shown: [], pending: { folders: [], images: [] },
  hits: new Map(), changes: { added: 0, gone: 0 }, cmp: null, dirty: false,
};
const foundEl = $("found"), searchBtn = $("search-btn"), subfoldersBtn = $("subfolders-btn");

// A folder below the Desktop as the search names it.
const whereText = (segs) => segs.length ? segs.join(" / ") : "Desktop";

function foundHash(item) {
  const view = item ? item.rel : null;
  return found.mode === "all" ? beneathHashFor(found.segs, view) : foundHashFor(found.segs, found.text, view);
}
// Searches the folder shown (or the one searched) and every folder beneath it.
function searchAll(text) {
  if (!text) return;
  const h = foundHashFor(parseHash().segs, text);
  // At once, not on the hash change that follows, which then finds the search running.
  if (location.hash === h) route(true); else { location.hash = h; route(false); }
}
searchBtn.addEventListener("click", () => {
  const text = filterEl.value.trim();
  if (text) searchAll(text); else filterEl.focus();
});
// Back to the folder the search began in.
function leaveSearch() {
  if (found.on && found.mode === "find") location.hash = hashFor(found.segs);
}
function toggleSubfolders() {
  if (subfoldersBtn.disabled || subfoldersBtn.hidden) return;
  const { segs } = parseHash();
  location.hash = found.on && found.mode === "all" ? hashFor(segs) : beneathHashFor(segs);
}
subfoldersBtn.addEventListener("click", toggleSubfolders);
$("found-close").addEventListener("click", leaveSearch);
// Esc stops a running crawl first, wherever the focus is; then it leaves a search.
document.addEventListener("keydown", (e) => {
  if (e.key !== "Escape" || isViewerOpen() || isHelpOpen() || !found.on || e.defaultPrevented) return;
  if (found.run && !found.run.finished) cancelSearch();
  else if (found.mode === "find" && e.target !== filterEl) leaveSearch();
  else return;
  e.preventDefault();
  e.stopPropagation();
}, true);

// Returns false when the address is neither; ends what was shown until then.
function routeSearch(force) {
  const { segs, find, subfolders } = parseHash();
  const text = find == null ? "" : find.trim();
  const mode = text ? "find" : subfolders ? "all" : null;
  if (!mode) { if (found.on) endSearch(); return false; }
  const key = mode + "\n" + keyOf(segs) + "\n" + text;
  if (!found.on || found.key !== key || force) beginSearch(segs, mode, text, key);
  else syncFoundViewer();
  return true;
}

function beginSearch(segs, mode, text, key) {
  const from = found.on ? found.mode : null;
  stopRun();
  cancelFilterFrame();
  if (isViewerOpen()) closeViewer(true);
  // The text typed into the box was this search's, not a filter of the folder to come back to.
  if (mode === "find") forgetFilter(keyOf(segs));
  setAsideFolder();
  const query = mode === "find" ? parseQuery(text) : null;
  Object.assign(found, { on: true, mode, key, segs, text, query, folders: [], images: [], shown: [],
    pending: { folders: [], images: [] }, hits: new Map(), changes: { added: 0, gone: 0 }, dirty: true });
  found.cmp = resultOrder(foundOrder(), naturalOrder());
  renderCrumbs(segs, mode === "find" ? { name: "Search", icon: "search" } : null);
  const where = whereText(segs);
  if (mode === "find") {
    titleEl.textContent = "Search: " + text;
    document.title = "“" + text + "” – Gallery";
    countsEl.textContent = "Names with " + describeQuery(query) + " · in " + where + " and every folder beneath";
    filterEl.value = text;
  } else if (from === "find") {
    filterEl.value = ""; // else the folder's filter carries over to the pictures beneath it
  }
  titleEl.title = titleEl.textContent;
  mainEl.dataset.mode = mode;
  hideFolderView();
  foundEl.hidden = false;
  progress.hidden = true;
  mainEl.classList.remove("busy");
  mainEl.removeAttribute("aria-busy");
  mainEl.dataset.state = "search";
  mainEl.dataset.search = "running";
  delete mainEl.dataset.folder;
  syncFoundControls();
  syncSortControls();
  clearResults();
  window.scrollTo(0, 0);
  found.run = null;
  const visitor = hitsVisitor();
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
  if (mode === "find") filterEl.value = "";
  delete mainEl.dataset.search;
  delete mainEl.dataset.mode;
  syncSortControls();
}
function finishRun(run) {
  run.finished = true;
  showProgress(run);
}

// What the crawl reads becomes hits: each folder's hits are taken away when it shows again or
// is gone, and what changed is counted while held listings are read again.
// Changes count only once the held listings are shown: the visitor's run is set after that.
function hitsVisitor() {
  return {
    run: null,
    folder(job, listing) {
      const key = keyOf(job.segs), run = this.run;
      const before = takeHits(key);
      const where = job.segs, rel = job.segs.slice(found.segs.length);
      const path = found.mode === "find" ? job.segs.map(fold) : null;
      const hiddenOut = found.mode === "all" && !showsHidden();
      if (hiddenOut && rel.some(isHiddenName)) return;
      let n = 0;
      const count = (id) => {
        n++;
        if (!run || !run.recheck) return;
        if (before && before.has(id)) before.delete(id); else found.changes.added++;
      };
      if (found.mode === "find") {
        for (const f of listing.folders) {
          if (!queryMatches(found.query, f.fold, path)) continue;
          found.pending.folders.push({ name: f.name, fullpath: f.fullpath, segs: job.segs.concat(f.name), where, key, preview: f.preview });
          count("d:" + f.fullpath);
        }
      }
      for (const im of listing.images) {
        if (found.mode === "find" ? !queryMatches(found.query, im.fold, path) : hiddenOut && isHiddenName(im.name)) continue;
        found.pending.images.push({ name: im.name, fullpath: im.fullpath, where, key, low: im.low, rel: rel.concat(im.name).join("/") });
        count(im.fullpath);
      }
      if (run && run.recheck && before) found.changes.gone += before.size;
      if (n) found.hits.set(key, n);
    },
    gone(key) {
      const before = takeHits(key);
      if (before && this.run && this.run.recheck) found.changes.gone += before.size;
    },
    changed() { if (this.run) showProgress(this.run); },
  };
}
// Takes away the hits of the folder at key; returns what they were, or null when it had none.
function takeHits(key) {
  if (!found.hits.has(key)) return null;
  found.hits.delete(key);
  const ids = new Set();
  const drop = (list) => {
    let j = 0;
    for (const x of list) {
      if (x.key === key) ids.add(x.segs ? "d:" + x.fullpath : x.fullpath);
      else list[j++] = x;
    }
    list.length = j;
  };
  for (const list of [found.folders, found.images, found.pending.folders, found.pending.images]) drop(list);
  found.dirty = true;
  return ids;
}

// Puts the hits found since the last frame into their places; returns whether the lists
// changed anywhere other than at their ends.
function flushFound() {
  const open = viewerItem();
  const nf0 = found.folders.length, ni0 = found.images.length;
  const atF = mergeInto(found.folders, found.pending.folders, found.cmp);
  const atI = mergeInto(found.images, found.pending.images, found.cmp);
  found.pending = { folders: [], images: [] };
  let moved = found.dirty || atF < nf0 || atI < ni0;
  found.dirty = false;
  if (found.mode === "all" && matchText(filterEl.value)) {
    const f = matchText(filterEl.value), before = found.shown.length;
    if (found.shown === found.images) found.shown = [];
    found.shown.length = 0;
    for (const x of found.images) if (x.low.includes(f)) found.shown.push(x);
    moved = moved || found.shown.length !== before;
  } else {
    found.shown = found.images;
  }
  viewerListGrew(found.shown, open);
  return moved;
}

// The order of the results, kept across visits.
function foundOrder() {
  const m = store.get("found-order", "folder");
  return RESULT_ORDERS.includes(m) ? m : "folder";
}
function setFoundOrder(mode) {
  if (!RESULT_ORDERS.includes(mode)) return;
  store.set("found-order", mode);
  found.cmp = resultOrder(mode, naturalOrder());
  if (!found.on) return;
  const open = viewerItem();
  found.folders.sort(found.cmp);
  found.images.sort(found.cmp);
  found.dirty = true;
  syncSortControls();
  viewerListGrew(found.images, open);
  refreshFound();
}

// Typing in the box: in "all" it filters the pictures shown; in a search it is the next
// search's text, and a box emptied leaves the search.
function foundTyped() {
  if (found.mode === "all") { found.dirty = true; refreshFound(); window.scrollTo(0, 0); }
  else if (!filterEl.value.trim()) leaveSearch();
}
