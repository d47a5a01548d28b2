// The picture viewer: a dialog over the page that opens on a picture of the folder (or of the
// search's results), kept in step with the address, and closes back onto the picture's tile.
// Provides: V (the viewer's state, shared by the viewer's own files), viewer, stage, vimg,
//   openViewer, closeViewer, syncViewer, onTileClick, isViewerOpen, viewerItem, viewerListGrew,
//   syncViewerControls.
// Uses: state (state.js), $, store (dom.js), nf (logic/counts.js), parseHash, hashFor, keyOf
//   (logic/routes.js), isZoomed, maxZoom (logic/zoom-limits.js), picGrid (folder-grids.js),
//   filterEl, applyView (sort-filter.js), setDisabled (controls.js), found, foundHash
//   (search.js), syncFoundViewer, revealFound (search-results.js), showNote, missingNote
//   (notes.js), barHeight (bar.js), show, releaseAll (viewer-show.js), stopSlideshow
//   (slideshow.js), hideExtras (viewer-extras.js), favouritesOn, favouriteItems,
//   syncFavouritesViewer, revealFavourite (favourites-view.js), favouritesHashFor
//   (logic/routes.js).

const viewer = $("viewer"), stage = $("stage"), vimg = $("v-img");
const V = {
  open: false, list: [], index: 0, pushed: false, quiet: false,
  scale: 1, fit: 1, tx: 0, ty: 0, nw: 0, nh: 0,
  playing: false, timer: 0, shuffle: store.get("shuffle", "0") === "1", deck: [],
  interval: +store.get("interval", "5") || 5, preload: [], warm: null, token: 0,
};
// An interval the menu does not offer falls back to 5 s.
$("v-interval").value = String(V.interval);
if ($("v-interval").value !== String(V.interval)) { V.interval = 5; $("v-interval").value = "5"; }
$("v-shuffle").setAttribute("aria-pressed", String(V.shuffle));

function isViewerOpen() { return V.open; }
// The item the open viewer shows, or null.
function viewerItem() { return V.open ? V.list[V.index] || null : null; }
// The list the open viewer steps through has changed (a crawl's results come in or go): it
// stays on item, the picture it showed, and its count follows.
function viewerListGrew(list, item) {
  if (!V.open || V.list !== list) return;
  const i = item ? list.indexOf(item) : -1;
  V.index = i >= 0 ? i : Math.max(0, Math.min(V.index, list.length - 1));
  $("v-count").textContent = nf.format(V.index + 1) + " / " + nf.format(list.length);
}

function onTileClick(e) {
  if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return; // new tab etc.
  e.preventDefault();
  const i = +e.currentTarget.dataset.index;
  picGrid.setActive(i);
  openViewer(i, true);
}

// Opens, or moves to, the picture in the hash; closes the viewer when there is none.
function syncViewer() {
  if (favouritesOn()) return syncFavouritesViewer();
  if (found.on) return syncFoundViewer();
  const { segs, view } = parseHash();
  if (state.loadedKey !== keyOf(segs)) return;
  if (view == null) { if (V.open) closeViewer(false, true); return; }
  if (V.open && V.list[V.index] && V.list[V.index].name === view) return;
  let i = state.shownImages.findIndex((x) => x.name === view);
  if (i < 0 && filterEl.value) {
    filterEl.value = "";
    applyView();
    i = state.shownImages.findIndex((x) => x.name === view);
  }
  if (i < 0) { location.replace(hashFor(segs)); showNote(missingNote(view)); return; }
  openViewer(i, false);
}

// push: a new history entry, so that Back closes the viewer.
function openViewer(i, push) {
  V.list = favouritesOn() ? favouriteItems() : found.on ? found.shown : state.shownImages;
  if (!V.open) {
    V.open = true;
    V.quiet = true;
    V.pushed = push;
    viewer.showModal();
    stage.focus({ preventScroll: true });
    document.documentElement.classList.add("viewing");
  }
  show(i, push ? "push" : "none");
}

// silent: the page moves on elsewhere, the address and focus are its business; fromHistory:
// the address has changed already.
function closeViewer(silent, fromHistory) {
  if (!V.open) return;
  V.open = false;
  stopSlideshow();
  clearTimeout(V.timer);
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  viewer.close();
  document.documentElement.classList.remove("viewing");
  V.token++;
  vimg.removeAttribute("src");
  releaseAll();
  hideExtras();
  if (silent) return;
  if (!fromHistory) {
    if (V.pushed && history.length > 1) history.back();
    else location.replace(favouritesOn() ? favouritesHashFor(null) : found.on ? foundHash(null) : hashFor(state.segs));
  }
  if (favouritesOn()) return revealFavourite(V.list[V.index]);
  if (found.on) return revealFound(V.list[V.index]);
  // Back to the picture that was open, scrolled into view.
  const item = V.list[V.index];
  const i = state.shownImages.indexOf(item);
  if (i >= 0) {
    const t = picGrid.tile(i);
    const r = t && t.getBoundingClientRect();
    const barH = barHeight();
    const visible = r && r.top >= barH && r.bottom <= window.innerHeight;
    picGrid.setActive(i);
    if (!visible) picGrid.reveal(i, true);
    picGrid.update();
    const tt = picGrid.tile(i);
    if (tt) tt.focus({ preventScroll: true });
  }
}

// Stepping, the slideshow and shuffle need more pictures; zooming needs room.
function syncViewerControls() {
  const n = V.list.length;
  setDisabled($("v-prev"), n < 2, stage);
  setDisabled($("v-next"), n < 2, stage);
  setDisabled($("v-play"), n < 2, stage);
  setDisabled($("v-interval"), n < 2, stage);
  setDisabled($("v-shuffle"), n < 3, stage);
  setDisabled($("v-zoomout"), !V.nw || !isZoomed(V.scale, V.fit), stage);
  setDisabled($("v-zoomin"), !V.nw || V.scale >= maxZoom(V.fit) - 1e-6, stage);
  setDisabled($("v-zoom"), !V.nw, stage);
}
