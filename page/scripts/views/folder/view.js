// The folder view: the folder the address names, its subfolders and pictures as the service
// lists them, sorted and filtered (by date: a timeline, with the date scrubber); each card's
// cover and count; the service waited for while it is not there yet; scroll and focus put back
// where the user left them; and the viewer over its pictures.

import { state } from "./state.js";
import { sortListing, datesFor, filtered } from "./order.js";
import { folderGrid, picGrid, folderSource, folderSelection, focusFirstItem, cardDistance } from "./grids.js";
import { $, nextTask } from "../../core/dom.js";
import { askService, closeFolderRequest } from "../../core/service.js";
import { currentRoute, goTo, goUp, replaceAddress } from "../../core/address.js";
import { showNote } from "../../core/notes.js";
import { setting, settingChanged } from "../../model/settings.js";
import { scrollOf, rememberScroll, savedFilter, rememberFilter } from "../../model/memory.js";
import { startCovers, stopCovers } from "../../model/covers.js";
import { holdFolder } from "../../model/crawl.js";
import { isDateOrder, timeRuns, timelineUnit } from "../../logic/timeline.js";
import { readListing, isHiddenName } from "../../logic/listing.js";
import { hashFor, keyOf } from "../../logic/routes.js";
import { retryPlan } from "../../logic/retry.js";
import { nf, plural } from "../../logic/counts.js";
import { loader } from "../../parts/loader.js";
import { showHeading, setCounts, setBusy, titleEl } from "../../parts/heading.js";
import { showState, hideState, startCountdown, stopCountdown, resetCountdown } from "../../parts/state-box.js";
import { showControls } from "../../parts/bar-controls.js";
import { filterText, setFilterText } from "../../parts/filter-box.js";
import { showSortChoices } from "../../parts/sort-control.js";
import { showScrubber, hideScrubber } from "../../parts/date-scrubber.js";
import { isViewerOpen, viewerItem, openViewer, closeViewer } from "../../viewer/index.js";

const mainEl = $("main");
// Entries past which a listing is handled in several tasks.
const LARGE_LISTING = 2000;
let on = false, routedKey = null, filterFrame = 0;

export const folderView = {
  // The view of any address the other views do not take.
  matches: () => true,
  enter(route) {
    on = true;
    routedKey = null;
    showSortChoices("folder");
    this.update(route, true);
  },
  // force: list the folder again even when it is the one shown.
  update({ segs }, force) {
    const key = keyOf(segs);
    if (force || key !== routedKey) {
      routedKey = key;
      if (state.loadedKey !== key) closeViewer(true);
      loadFolder(segs);
    } else {
      syncViewer();
    }
  },
  // Stops waiting for the folder, and for a listing on its way, and lets the listing go,
  // keeping where it was scrolled: it is listed afresh when shown again.
  leave() {
    on = false;
    state.seq++;
    closeFolderRequest();
    stopCovers();
    hideScrubber();
    clearTimeout(state.retryTimer);
    stopCountdown();
    cancelFilterFrame();
    saveScroll();
    state.loadedKey = null;
    hideState();
  },
  up: goUp,
  focusFirst: focusFirstItem,
  // Typing filters once a frame.
  filter: {
    typed() { cancelAnimationFrame(filterFrame); filterFrame = requestAnimationFrame(applyFilter); },
    cleared() { applyFilter(); },
    flush() { if (filterFrame) applyFilter(); },
    focusFirst: focusFirstItem,
  },
  selection: folderSelection,
};
const reload = () => folderView.update(currentRoute(), true);

function applyFilter() {
  cancelFilterFrame();
  window.scrollTo(0, 0);
  applyView();
}
function cancelFilterFrame() { cancelAnimationFrame(filterFrame); filterFrame = 0; }

function saveScroll() {
  if (state.loadedKey !== null) rememberScroll(state.loadedKey, window.scrollY);
}

// Entries of the folder left out for their names.
function hiddenCount() {
  if (setting("hidden")) return 0;
  let n = 0;
  for (const x of state.folders) if (isHiddenName(x.name)) n++;
  for (const x of state.images) if (isHiddenName(x.name)) n++;
  return n;
}

// The message in place of the grids (parts/state-box.js), or null for the grids, and the
// controls that act on what there is. Filter and sort act on a listing: there is none while
// connecting, without the service, for a folder that can't be shown or an empty one. Sorting
// nothing does nothing. The search and the pictures beneath need folders beneath.
function showFolderState(kind, filter) {
  const noListing = kind === "connecting" || kind === "down" || kind === "refused" || kind === "empty";
  const beneath = !noListing && state.folders.length > 0;
  showControls({ filter: noListing ? null : "folder", sort: !noListing && kind !== "nomatch", search: beneath,
    subfolders: { on: beneath, pressed: false } });
  showState(kind, { segs: state.segs, filter, hidden: kind === "empty" ? hiddenCount() : 0, act: {
    retry: reload, up: goUp, home: () => goTo("#/"),
    clearFilter() { setFilterText(""); applyView(); $("filter").focus(); },
  } });
}

async function loadFolder(segs) {
  const key = keyOf(segs);
  const seq = ++state.seq;
  clearTimeout(state.retryTimer);
  resetCountdown();
  closeFolderRequest();
  stopCovers();
  const from = state.loadedKey;
  state.segs = segs;
  showHeading({ segs });
  // Waiting out the service is a state of its own, not a load in progress.
  setBusy(true, mainEl.dataset.state !== "down");
  if (state.loadedKey === null && mainEl.dataset.state !== "down") showFolderState("connecting");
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
      setBusy(false);
      if (mainEl.dataset.state !== "down") {
        saveScroll();
        state.loadedKey = null;
        state.folders = []; state.images = [];
        folderGrid.setItems([]); picGrid.setItems([]);
        setCounts("");
        showFolderState("down");
      }
      startCountdown(retry.delay);
    }
    state.retryTimer = setTimeout(() => { if (seq === state.seq) loadFolder(segs); }, retry.delay);
    return;
  }
  state.attempt = 0;
  setBusy(false);
  mainEl.dataset.loadMs = String(Math.round(performance.now() - started));
  const hadFocus = mainEl.contains(document.activeElement) || (from !== null && document.activeElement === document.body);
  if (from !== null && from !== key) saveScroll();
  if (from !== key) setFilterText(from === null ? savedFilter(key) : "");
  if (res.status !== "ok") {
    state.folders = []; state.images = [];
    state.loadedKey = key;
    folderGrid.setItems([]); picGrid.setItems([]);
    $("folders-sec").hidden = $("pics-sec").hidden = true;
    setCounts("");
    showFolderState("refused");
    window.scrollTo(0, 0);
    closeViewer(true);
    return;
  }
  const listing = readListing(res.entries);
  if (large) {
    // Read, dated (by date), sorted: a task each.
    for (const step of [() => datesFor(listing.folders, listing.images), () => sortListing(listing.folders, listing.images)]) {
      await nextTask();
      if (seq !== state.seq) return;
      step();
    }
    await nextTask();
    if (seq !== state.seq) return;
  }
  state.folders = listing.folders;
  state.images = listing.images;
  state.loadedKey = key;
  startCovers(cardDistance);
  applyView(from === key);
  // Restore where the user left this folder, or start at the top of a new one.
  const y = from === key ? window.scrollY : scrollOf(key);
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
  // Held for a search of the folder to start from, in a task of its own.
  await nextTask();
  if (seq === state.seq) holdFolder(segs, res.entries);
}

// Draws the folder's grids and counts from its listing, its order and its filter. keep: the
// grids keep their active tile (the same listing again).
function applyView(keep) {
  const text = filterText();
  if (state.loadedKey !== null) rememberFilter(state.loadedKey, text);
  const v = filtered(state.folders, state.images, text);
  state.shownFolders = v.folders;
  state.shownImages = v.images;
  $("folders-sec").hidden = state.shownFolders.length === 0;
  $("pics-sec").hidden = state.shownImages.length === 0;
  $("folders-title").textContent = "Folders · " + nf.format(state.shownFolders.length);
  $("pics-title").textContent = "Pictures · " + nf.format(state.shownImages.length);
  const total = v.sortedFolders + v.sortedImages;
  const parts = [];
  if (v.sortedFolders) parts.push(plural(v.sortedFolders, "folder", "folders"));
  if (v.sortedImages) parts.push(plural(v.sortedImages, "picture", "pictures"));
  const hidden = hiddenCount();
  if (hidden) parts.push(nf.format(hidden) + " hidden");
  let counts = parts.join(" · ");
  if (v.filter) counts += " · " + plural(state.shownFolders.length + state.shownImages.length, "match", "matches");
  setCounts(counts);
  if (total === 0) showFolderState("empty");
  else if (v.filter && !state.shownFolders.length && !state.shownImages.length) showFolderState("nomatch", text.trim());
  else showFolderState(null);
  const focusedGrid = [folderGrid, picGrid].find((g) => g.host.contains(document.activeElement));
  const timeline = isDateOrder(setting("sort"));
  picGrid.setGroups(timeline ? timeRuns(state.shownImages, timelineUnit(v.sortedImages)) : null);
  // The scrubber takes its room before the grids are laid out in what is left.
  if (timeline && picGrid.groups) showScrubber(picGrid, picGrid.groups); else hideScrubber();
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

// Opens, or moves to, the picture in the address; closes the viewer when there is none.
function syncViewer() {
  const { segs, view } = currentRoute();
  if (state.loadedKey !== keyOf(segs)) return;
  if (view == null) { if (isViewerOpen()) closeViewer(false, true); return; }
  const open = viewerItem();
  if (open && open.name === view) return;
  let i = state.shownImages.findIndex((x) => x.name === view);
  if (i < 0 && filterText()) {
    setFilterText("");
    applyView();
    i = state.shownImages.findIndex((x) => x.name === view);
  }
  if (i < 0) { replaceAddress(hashFor(segs)); showNote(missingNote(view)); return; }
  openViewer(folderSource, i, false);
}

// Why a picture named in the address is not shown.
function missingNote(name) {
  if (!setting("hidden") && isHiddenName(name) && state.images.some((x) => x.name === name)) {
    return "“" + name + "” is a hidden file: turn on Show hidden files under View options to see it.";
  }
  return "“" + name + "” isn't in this folder any more.";
}

settingChanged.on((name) => {
  if (!on) return;
  if (name === "sort" || name === "natural") applyView();
  else if (name === "hidden" && state.loadedKey !== null && mainEl.dataset.state !== "refused") applyView(true);
});
window.addEventListener("pagehide", () => { if (on) saveScroll(); });
// Back to a window whose page waits for the service: try at once.
window.addEventListener("focus", () => { if (on && mainEl.dataset.state === "down") reload(); });
