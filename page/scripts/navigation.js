// Navigation: the address names the folder (or the search) to show; this loads the folder's
// listing, waits out a service that is not there yet, and puts scroll and focus back where the
// user left them.
// Provides: route, goUp, setAsideFolder.
// Uses: state, saveScroll, mainEl, titleEl, countsEl, progress (state.js), askService,
//   closeFolderRequest (service.js), readListing (logic/listing.js), parseHash, hashFor, keyOf
//   (logic/routes.js), retryPlan (logic/retry.js), $ (dom.js), folderGrid, picGrid
//   (folder-grids.js), applyView, sortListing, filterEl (sort-filter.js), showState, startCountdown,
//   stopCountdown, resetCountdown (messages.js), renderCrumbs (crumbs.js), savedFilter
//   (filter-memory.js), routeSearch (search.js), syncViewer, closeViewer (viewer.js),
//   routeFavourites (favourites-view.js), loader (loader.js), nextTask (dom.js).

// Entries past which a listing is handled in several tasks.
const LARGE_LISTING = 2000;

function goUp() {
  const segs = parseHash().segs;
  if (segs.length) location.hash = hashFor(segs.slice(0, -1));
}

async function loadFolder(segs, opts) {
  const key = keyOf(segs);
  const seq = ++state.seq;
  clearTimeout(state.retryTimer);
  resetCountdown();
  closeFolderRequest();
  const from = state.loadedKey;
  state.segs = segs;
  renderCrumbs(segs);
  progress.hidden = false;
  mainEl.classList.add("busy");
  // Waiting out the service is a state of its own, not a load in progress.
  if (mainEl.dataset.state !== "down") mainEl.setAttribute("aria-busy", "true");
  if (state.loadedKey === null && mainEl.dataset.state !== "down") showState("connecting");
  const started = performance.now();
  const res = await askService(key);
  if (seq !== state.seq) return;
  // A large listing is read, sorted and drawn in tasks apart from the one that parsed it, so
  // that no one task holds the page for long (20,000 pictures: some 50 ms each).
  const large = res.status === "ok" && res.entries.length > LARGE_LISTING;
  if (large) { await nextTask(); if (seq !== state.seq) return; }
  if (res.status === "down") {
    state.attempt++;
    const retry = retryPlan(state.attempt, state.loadedKey !== null);
    if (retry.down) {
      progress.hidden = true;
      mainEl.classList.remove("busy");
      if (mainEl.dataset.state !== "down") {
        if (state.loadedKey !== null) saveScroll();
        state.loadedKey = null;
        state.folders = []; state.images = [];
        folderGrid.setItems([]); picGrid.setItems([]);
        countsEl.textContent = "";
        showState("down");
      }
      mainEl.removeAttribute("aria-busy");
      startCountdown(retry.delay);
    }
    state.retryTimer = setTimeout(() => { if (seq === state.seq) loadFolder(segs, opts); }, retry.delay);
    return;
  }
  state.attempt = 0;
  progress.hidden = true;
  mainEl.classList.remove("busy");
  mainEl.removeAttribute("aria-busy");
  mainEl.dataset.loadMs = String(Math.round(performance.now() - started));
  const hadFocus = mainEl.contains(document.activeElement) || (from !== null && document.activeElement === document.body);
  if (from !== null && from !== key) saveScroll();
  if (from !== key) filterEl.value = from === null ? savedFilter(key) : "";
  if (res.status !== "ok") {
    state.folders = []; state.images = [];
    state.loadedKey = key;
    folderGrid.setItems([]); picGrid.setItems([]);
    $("folders-sec").hidden = $("pics-sec").hidden = true;
    countsEl.textContent = "";
    showState("refused");
    window.scrollTo(0, 0);
    closeViewer(true);
    return;
  }
  const listing = readListing(res.entries);
  if (large) {
    sortListing(listing.folders, listing.images);
    await nextTask();
    if (seq !== state.seq) return;
  }
  state.folders = listing.folders;
  state.images = listing.images;
  state.loadedKey = key;
  applyView(from === key);
  // Restore where the user left this folder, or start at the top of a new one.
  const y = from === key ? window.scrollY : state.scrolls.get(key) || 0;
  window.scrollTo(0, y);
  loader.rest();
  folderGrid.update(); picGrid.update();
  // Coming up out of a subfolder: put focus back on that folder's card.
  const prev = from !== null ? from.split("/") : [];
  if (from !== key && prev.length === segs.length + 1 && keyOf(prev.slice(0, -1)) === key) {
    const child = prev[prev.length - 1];
    const i = state.shownFolders.findIndex((f) => f.name === child);
    if (i >= 0) {
      folderGrid.setActive(i);
      if (hadFocus) {
        // Without moving the restored scroll position.
        folderGrid.update();
        const t = folderGrid.tile(i);
        folderGrid.quiet = true;
        if (t) t.focus({ preventScroll: true });
        folderGrid.quiet = false;
      }
    }
  } else if (from !== key && hadFocus) {
    // Arriving in a folder: the first item takes focus, so the keys work at once.
    const g = state.shownFolders.length ? folderGrid : state.shownImages.length ? picGrid : null;
    const t = g && g.tile(0);
    if (t && y === 0) t.focus({ preventScroll: true });
    else titleEl.focus({ preventScroll: true });
  }
  mainEl.dataset.folder = key;
  syncViewer();
}

// Stops waiting for the folder and lets its listing go, keeping where it was scrolled: it is
// listed afresh when shown again (a search takes its place meanwhile).
function setAsideFolder() {
  clearTimeout(state.retryTimer);
  stopCountdown();
  if (state.loadedKey !== null) saveScroll();
  state.loadedKey = null;
}

// force: list the folder again even when it is the one shown.
let routedKey = null;
function route(force) {
  // Each ends its view when the address leaves it.
  const favourites = routeFavourites(force), searching = routeSearch(force);
  if (favourites || searching) { routedKey = null; return; }
  const { segs } = parseHash();
  const key = keyOf(segs);
  if (force || key !== routedKey) {
    routedKey = key;
    if (state.loadedKey !== key) closeViewer(true);
    loadFolder(segs);
  } else {
    syncViewer();
  }
}
window.addEventListener("hashchange", () => route(false));
window.addEventListener("pagehide", saveScroll);
// Back to a window whose page waits for the service: try at once.
window.addEventListener("focus", () => { if (mainEl.dataset.state === "down") route(true); });
