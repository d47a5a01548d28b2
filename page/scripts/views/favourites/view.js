// The favourites view, #/?favourites: the favourites by folder, each folder's listing asked for
// so that a picture gone from it shows as gone; the viewer over them; export to a file and
// import from one, the pictures' turns with them. A favourite's path may come from an imported
// file: its picture is shown only once its folder's listing holds it, so the page loads no file
// the service does not list.

import { favView } from "./state.js";
import { favouritesSource, stack, showFavouriteCounts, syncFavouritesViewer } from "./shown.js";
import { renderFavourites, stopChecking } from "./render.js";
import { showUndo } from "./transfer.js";
import { $ } from "../../core/dom.js";
import { goTo } from "../../core/address.js";
import { favouriteList, favouritesChanged, replaceFavourites } from "../../model/favourites.js";
import { isFavouritesHash } from "../../logic/routes.js";
import { plural } from "../../logic/counts.js";
import { loader } from "../../parts/loader.js";
import { setBusy, showHeading, titleEl } from "../../parts/heading.js";
import { showControls } from "../../parts/bar-controls.js";
import { setFilterText } from "../../parts/filter-box.js";
import { hideState } from "../../parts/state-box.js";
import { showSortChoices } from "../../parts/sort-control.js";
import { closeViewer, isViewerOpen } from "../../viewer/index.js";

const mainEl = $("main"), favsEl = $("favs"), favsSaid = $("favs-said");

export const favouritesView = {
  matches: () => isFavouritesHash(),
  enter: beginFavourites,
  update(route, force) { if (force) beginFavourites(); else syncFavouritesViewer(); },
  leave: endFavourites,
  // The way up from the favourites is the Desktop.
  up: () => goTo("#/"),
  focusFirst,
  filter: { typed() {}, cleared() {}, flush() {}, focusFirst },
  // Every favourite shown can be picked, each named by its path below the Desktop.
  selection: {
    items: () => favView.items,
    idOf: (item) => item.rel,
    // Only the folders near the view have grids.
    grids: () => [...stack.sections()].map(([, s]) => s.grid),
    get source() { return favouritesSource; },
  },
};

// The first favourite's tile, or the heading where there is none.
function focusFirst() {
  if (!stack.focusItem(0, 0)) titleEl.focus();
}

function beginFavourites() {
  if (isViewerOpen()) closeViewer(true);
  favView.on = true;
  hideState();
  showHeading({ segs: [], here: "Favourites", title: "Favourites", tip: "", tab: "Favourites – Gallery" });
  setBusy(false);
  mainEl.dataset.state = "favourites";
  delete mainEl.dataset.folder;
  setFilterText("");
  showControls({ filter: null, sort: false, search: false, subfolders: null });
  showSortChoices("folder");
  $("favs-btn").setAttribute("aria-current", "page");
  favsSaid.textContent = "";
  favsEl.hidden = false;
  showUndo();
  window.scrollTo(0, 0);
  renderFavourites();
  syncFavouritesViewer();
  if (!isViewerOpen() && (document.activeElement === document.body || !document.activeElement)) titleEl.focus({ preventScroll: true });
}

function endFavourites() {
  if (isViewerOpen()) closeViewer(true);
  favView.on = false;
  stopChecking();
  stack.clear();
  favView.groups = [];
  favView.items = [];
  favView.there = null;
  favView.shown = new Set();
  favsEl.hidden = true;
  $("favs-btn").removeAttribute("aria-current");
  delete mainEl.dataset.favourites;
}

$("favs-remove-gone").addEventListener("click", () => {
  const gone = new Set(favView.items.filter((x) => x.gone).map((x) => x.fav.path));
  favView.quiet = true;
  try { replaceFavourites(favouriteList().filter((f) => !gone.has(f.path))); } finally { favView.quiet = false; }
  renderFavourites();
  favsSaid.textContent = plural(gone.size, "favourite", "favourites") + " that had gone removed.";
  titleEl.focus({ preventScroll: true });
});

// Another tab, or an import, brought favourites this view does not show: draw them. Stars
// taken off here leave their tiles in place until the view is opened again, so a slip of the
// finger can be undone.
favouritesChanged.on(() => {
  if (!favView.on || favView.quiet) return;
  if (favouriteList().some((f) => !favView.shown.has(f.path))) renderFavourites();
  else showFavouriteCounts();
});

let favScroll = 0;
window.addEventListener("scroll", () => {
  if (!favView.on || favScroll) return;
  favScroll = requestAnimationFrame(() => { favScroll = 0; stack.update(); loader.pump(); });
}, { passive: true });
if (window.ResizeObserver) new ResizeObserver(() => { if (favView.on) stack.layout(); }).observe($("favs-groups"));
