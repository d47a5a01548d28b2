// The favourites view, #/?favourites: the favourites by folder, each folder's listing asked for
// so that a picture gone from it shows as gone; the viewer over them; export to a file and
// import from one, the pictures' turns with them. A favourite's path may come from an imported file: its picture is shown only
// once its folder's listing holds it, so the page loads no file the service does not list.

import { $, el, icon, appendNames } from "../../core/dom.js";
import { askService } from "../../core/service.js";
import { currentRoute, goTo, replaceAddress } from "../../core/address.js";
import { showNote } from "../../core/notes.js";
import { dialogKeys } from "../../core/keys.js";
import { favouriteFor, favouriteList, favouritesChanged, replaceFavourites } from "../../model/favourites.js";
import { readListing } from "../../logic/listing.js";
import { favouritesHashFor, hashFor, isFavouritesHash } from "../../logic/routes.js";
import { FAVOURITES, favouriteRel, favouritesText, goneFavourites, groupFavourites, mergeFavourites, parseFavouritesFile } from "../../logic/favourites.js";
import { nameOrder } from "../../logic/name-order.js";
import { rotationsOfFile, withRotations } from "../../logic/rotation.js";
import { importRotations, rotationList } from "../../model/rotations.js";
import { nf, plural } from "../../logic/counts.js";
import { fileUrl } from "../../logic/file-urls.js";
import { Grid } from "../../parts/grid.js";
import { loader } from "../../parts/loader.js";
import { keepLoaded, showPicture } from "../../parts/kept.js";
import { addStar, makePictureTile } from "../../parts/tiles.js";
import { markSelectable } from "../../parts/selection.js";
import { showTurn } from "../../parts/turns.js";
import { setBusy, setCounts, showHeading, titleEl } from "../../parts/heading.js";
import { showControls } from "../../parts/bar-controls.js";
import { setFilterText } from "../../parts/filter-box.js";
import { hideState } from "../../parts/state-box.js";
import { showSortChoices } from "../../parts/sort-control.js";
import { barHeight } from "../../parts/bar.js";
import { closeViewer, isViewerOpen, openViewer, viewerItem } from "../../viewer/index.js";

// on: the view is shown; groups: { key, folder, items, grid, note, status } by folder; items:
// every favourite shown, in that order; there: those their folders hold, which the viewer
// steps through once every folder has answered (null until then); shown: the paths of items.
const favView = { on: false, groups: [], items: [], there: null, shown: new Set(), run: 0 };
const mainEl = $("main"), favsEl = $("favs"), favGroupsEl = $("favs-groups"), favsSaid = $("favs-said");
// Folders asked for at once while telling which favourites are gone.
const FAV_CHECKS_AT_ONCE = 4;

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
    grids: () => favView.groups.map((g) => g.grid),
    get source() { return favouritesSource; },
  },
};

// The first favourite's tile, or the heading where there is none.
function focusFirst() {
  const g = favView.groups.find((x) => x.items.length);
  if (g) g.grid.focusItem(0); else titleEl.focus();
}

// The viewer over the favourites whose folders hold them, once every folder has answered.
const favouritesSource = {
  items: () => favView.there || [],
  hashOf: (item) => favouritesHashFor(item ? item.rel : null),
  folderOf: (item) => item.segs,
  reveal: revealFavourite,
};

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
  window.scrollTo(0, 0);
  renderFavourites();
  syncFavouritesViewer();
  if (!isViewerOpen() && (document.activeElement === document.body || !document.activeElement)) titleEl.focus({ preventScroll: true });
}

function endFavourites() {
  if (isViewerOpen()) closeViewer(true);
  favView.on = false;
  favView.run++;
  clearFavouriteGroups();
  favView.items = [];
  favView.there = null;
  favView.shown = new Set();
  favsEl.hidden = true;
  $("favs-btn").removeAttribute("aria-current");
  delete mainEl.dataset.favourites;
}

function clearFavouriteGroups() {
  for (const g of favView.groups) g.grid.setItems([]);
  favView.groups = [];
  favGroupsEl.replaceChildren();
}

// Draws the favourites kept now, and asks their folders which are gone.
function renderFavourites() {
  clearFavouriteGroups();
  const groups = groupFavourites(favouriteList(), nameOrder(true));
  favView.items = [];
  for (const g of groups) {
    g.items = g.items.map((f) => ({ name: f.name, fullpath: f.path, segs: f.folder, rel: favouriteRel(f), fav: f, gone: false, there: false }));
    favView.items.push(...g.items);
    const sec = el("section", "fav-group");
    const h = el("h2", "fav-folder");
    const link = el("a");
    link.href = hashFor(g.folder);
    const names = ["Desktop"].concat(g.folder), label = el("span");
    link.title = "Open " + names.join(" › ");
    appendNames(label, names, " › ");
    link.append(icon(g.folder.length ? "folder" : "home"), label);
    h.append(link, el("span", "fav-count", nf.format(g.items.length)));
    g.note = el("p", "fav-note");
    g.note.hidden = true;
    const host = el("div", "grid");
    sec.append(h, g.note, host);
    favGroupsEl.appendChild(sec);
    g.grid = new Grid(host, favTileOptions(g));
  }
  favView.groups = groups;
  favView.there = null;
  favView.shown = new Set(favView.items.map((x) => x.fav.path));
  groups.forEach((g) => g.grid.setItems(g.items));
  $("favs-none").hidden = groups.length > 0;
  $("favs-export").disabled = groups.length === 0;
  checkFavourites();
}

function favTileOptions(g) {
  const at = (d) => favView.groups[favView.groups.indexOf(g) + d];
  return {
    min: 180, minPhone: 104, ratio: 1, extra: 0,
    make() {
      const a = makePictureTile();
      a._img.alt = "";
      a.addEventListener("click", (e) => {
        if (a._item.there && (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey)) return;
        e.preventDefault();
        openFavourite(a._item);
      });
      return a;
    },
    fill(a, item, i, y) {
      a._item = item;
      a.href = favouritesHashFor(item.rel);
      a.title = item.name;
      a.className = "tile";
      a._cap.textContent = item.name;
      a._oops.textContent = item.name;
      a._shown = false;
      showFavouriteTile(a, item, y);
      addStar(a, favouriteFor(item, item.segs));
      showTurn(a, item.fullpath);
      markSelectable(a, item);
    },
    clear(a) { a._img = keepLoaded(a._img); },
    below(col) { const n = at(1); if (!n) return false; n.grid.focusItem(n.grid.firstRow(col)); return true; },
    above(col) { const p = at(-1); if (!p) return false; p.grid.focusItem(p.grid.lastRow(col)); return true; },
    covered: barHeight,
  };
}

// A tile waits for its folder's answer, then shows its picture or that it is gone; without the
// service nothing can be told.
function showFavouriteTile(a, item, y) {
  const unchecked = !item.there && !item.gone && mainEl.dataset.favourites === "unchecked";
  a.classList.toggle("gone", item.gone);
  a.classList.toggle("unchecked", unchecked);
  a._why.textContent = item.gone ? "Gone from its folder" : unchecked ? "Not checked: the gallery program is not running" : "Can't show this picture";
  if (item.there && !a._shown) {
    a._shown = true;
    showPicture(a, fileUrl(item.fullpath), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
  }
}
function showFavouriteTiles(g) {
  const top = g.grid.top();
  for (const [i, t] of g.grid.tiles) {
    const box = g.grid.offset(i);
    showFavouriteTile(t, g.items[i], top + box.y + box.h / 2);
  }
}

function openFavourite(item) {
  if (!item.there) {
    showNote(item.gone ? "“" + item.name + "” is gone from its folder." : "“" + item.name + "” can't be shown until its folder has been checked.");
    return;
  }
  const i = favouritesSource.items().indexOf(item);
  if (i < 0) return;
  for (const g of favView.groups) { const j = g.items.indexOf(item); if (j >= 0) g.grid.setActive(j); }
  openViewer(favouritesSource, i, true);
}

// Each folder's listing says which of its favourites are still there.
async function checkFavourites() {
  const run = ++favView.run, queue = favView.groups.slice();
  let down = false;
  mainEl.dataset.favourites = "checking";
  showFavouriteCounts(true);
  const next = async () => {
    while (queue.length && run === favView.run && !down) {
      const g = queue.shift();
      const res = await askService(g.key, () => {});
      if (run !== favView.run) return;
      if (res.status === "down") { down = true; return; }
      const gone = new Set(res.status === "ok" ? goneFavourites(g.items.map((x) => x.fav), readListing(res.entries).images) : g.items.map((x) => x.fav.path));
      for (const x of g.items) { x.gone = gone.has(x.fav.path); x.there = !x.gone; }
      g.status = res.status;
      g.note.hidden = gone.size === 0;
      g.note.textContent = res.status !== "ok" ? "This folder is gone, or it can't be read: its favourites are shown as gone."
        : gone.size === 1 ? "1 favourite is gone from this folder." : plural(gone.size, "favourite", "favourites") + " are gone from this folder.";
      showFavouriteTiles(g);
    }
  };
  await Promise.all(Array.from({ length: FAV_CHECKS_AT_ONCE }, next));
  if (run !== favView.run) return;
  mainEl.dataset.favourites = down ? "unchecked" : "checked";
  favView.there = favView.items.filter((x) => x.there);
  for (const g of favView.groups) showFavouriteTiles(g);
  showFavouriteCounts(false, down);
  syncFavouritesViewer();
}

function showFavouriteCounts(checking, down) {
  const n = favView.items.length, gone = favView.items.filter((x) => x.gone).length;
  const parts = [plural(n, "picture", "pictures") + (favView.groups.length > 1 ? " in " + plural(favView.groups.length, "folder", "folders") : "")];
  if (gone) parts.push(nf.format(gone) + " gone");
  if (checking && n) parts.push("checking which are still there…");
  if (down && n) parts.push("the gallery program is not running, so pictures that are gone can't be told");
  setCounts(n ? parts.join(" · ") : "");
  const rg = $("favs-remove-gone");
  rg.hidden = gone === 0;
  rg.textContent = "Remove " + nf.format(gone) + " gone";
  rg.title = gone === 1 ? "Remove the favourite whose picture is gone" : "Remove the " + nf.format(gone) + " favourites whose pictures are gone";
}

$("favs-remove-gone").addEventListener("click", () => {
  const gone = new Set(favView.items.filter((x) => x.gone).map((x) => x.fav.path));
  replaceFavourites(favouriteList().filter((f) => !gone.has(f.path)));
  renderFavourites();
  favsSaid.textContent = plural(gone.size, "favourite", "favourites") + " that had gone removed.";
  titleEl.focus({ preventScroll: true });
});

// Another tab, or an import, brought favourites this view does not show: draw them. Stars
// taken off here leave their tiles in place until the view is opened again, so a slip of the
// finger can be undone.
favouritesChanged.on(() => {
  if (!favView.on) return;
  if (favouriteList().some((f) => !favView.shown.has(f.path))) renderFavourites();
  else showFavouriteCounts(mainEl.dataset.favourites === "checking", mainEl.dataset.favourites === "unchecked");
});

// Opens, moves or closes the viewer over the favourites as the address says.
function syncFavouritesViewer() {
  const { view } = currentRoute();
  if (view == null) { if (isViewerOpen()) closeViewer(false, true); return; }
  const open = viewerItem();
  if (open && open.rel === view) return;
  if (!favView.there) return; // once every folder has answered
  const i = favView.there.findIndex((x) => x.rel === view);
  if (i >= 0) return openViewer(favouritesSource, i, false);
  replaceAddress(favouritesHashFor(null));
  showNote("“" + view.split("/").pop() + "” is not among the favourites.");
}
function revealFavourite(item) {
  for (const g of favView.groups) {
    const i = g.items.indexOf(item);
    if (i >= 0) { g.grid.focusItem(i, true); return; }
  }
}

// The favourites as a file: a browser's storage is easily lost, and this takes them to another.
$("favs-export").addEventListener("click", () => {
  const list = favouriteList();
  const a = el("a");
  a.href = URL.createObjectURL(new Blob([withRotations(favouritesText(list, true), rotationList())], { type: "application/json" }));
  const d = new Date(), two = (n) => String(n).padStart(2, "0");
  a.download = "gallery-favourites-" + d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + ".json";
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // Kept a while: some browsers read the file after the click has returned.
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  favsSaid.textContent = plural(list.length, "favourite", "favourites") + " exported to “" + a.download + "”.";
});

// A file read back in is outside input: only what passes the checks is taken.
const favFile = $("favs-file"), favDlg = $("favs-dlg");
$("favs-import").addEventListener("click", () => favFile.click());
favFile.addEventListener("change", async () => {
  const file = favFile.files && favFile.files[0];
  favFile.value = "";
  if (!file) return;
  const failed = (why) => { favsSaid.textContent = "“" + file.name + "” can't be imported. " + why; };
  if (file.size > FAVOURITES.bytes) return failed("It is too large to be a favourites file.");
  let text;
  try { text = await file.text(); } catch (e) { return failed("It could not be read."); }
  const read = parseFavouritesFile(text);
  if (!read.ok) return failed(read.error);
  const turns = rotationsOfFile(text).turns;
  const mine = favouriteList(), added = mergeFavourites(mine, read.favourites, "add");
  const left = read.skipped ? " " + plural(read.skipped, "entry", "entries") + " could not be read and " + (read.skipped === 1 ? "is" : "are") + " left out." : "";
  // With nothing kept here, or nothing here that the file lacks, adding is replacing.
  const theirs = new Set(read.favourites.map((f) => f.path));
  if (!mine.length || mine.every((f) => theirs.has(f.path))) return importFavourites(file.name, added.list, added.added, left, 0, turns);
  $("favs-dlg-text").textContent = "“" + file.name + "” holds " + plural(read.favourites.length, "favourite", "favourites") +
    ", " + (added.added ? nf.format(added.added) : "none") + " of them new here. This browser keeps " +
    plural(mine.length, "favourite", "favourites") + "." + left;
  $("favs-add").disabled = added.added === 0;
  favDlg.onclose = () => {
    if (favDlg.returnValue === "add") importFavourites(file.name, added.list, added.added, left, 0, turns);
    else if (favDlg.returnValue === "replace") {
      const replaced = mergeFavourites(mine, read.favourites, "replace");
      importFavourites(file.name, replaced.list, replaced.added, left, mine.length, turns);
    }
  };
  favDlg.returnValue = "";
  favDlg.showModal();
  $(added.added ? "favs-add" : "favs-cancel").focus();
});
// turns: the pictures' turns the file carries, added to those kept or, with the favourites
// replaced, in their place.
function importFavourites(name, list, added, left, replaced, turns) {
  replaceFavourites(list);
  importRotations(turns, replaced ? "replace" : "add");
  renderFavourites();
  favsSaid.textContent = (replaced ? "Favourites replaced by the " + nf.format(list.length) + " of “" + name + "”." :
    added ? "Imported " + plural(added, "new favourite", "new favourites") + " from “" + name + "”." :
    "“" + name + "” holds no favourites that are not here already.") + left;
}
$("favs-add").addEventListener("click", () => favDlg.close("add"));
$("favs-replace").addEventListener("click", () => favDlg.close("replace"));
$("favs-cancel").addEventListener("click", () => favDlg.close(""));
// The page's keys are not the dialog's.
dialogKeys(favDlg);

let favScroll = 0;
window.addEventListener("scroll", () => {
  if (!favView.on || favScroll) return;
  favScroll = requestAnimationFrame(() => { favScroll = 0; for (const g of favView.groups) g.grid.update(); loader.pump(); });
}, { passive: true });
if (window.ResizeObserver) new ResizeObserver(() => { if (favView.on) for (const g of favView.groups) g.grid.layout(); }).observe(favGroupsEl);
