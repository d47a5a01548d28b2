// The folder's two grids: its subfolders as cards with a cover and a count, and its pictures as
// tiles, under a heading for each day or month when they are in the order of their dates; and
// the folder as the viewer's source of pictures.

import { state } from "./state.js";
import { $ } from "../../core/dom.js";
import { setting } from "../../model/settings.js";
import { favouriteFor } from "../../model/favourites.js";
import { turnOf } from "../../model/rotations.js";
import { hashFor, keyOf } from "../../logic/routes.js";
import { fileUrl } from "../../logic/file-urls.js";
import { previewShown } from "../../logic/listing.js";
import { Grid, focusGrid } from "../../parts/grid.js";
import { loader } from "../../parts/loader.js";
import { showPicture, keepLoaded, countPicturesBy } from "../../parts/kept.js";
import { makeFolderCard, leadToFolder, makePictureTile, watchOwnSizes, sizedAndQuiet, addStar } from "../../parts/tiles.js";
import { addCoverParts, fillCover, followCovers } from "../../parts/folder-covers.js";
import { makeGroupHeading, fillTimeHeading } from "../../parts/timeline.js";
import { followTileOptions } from "../../parts/tile-options.js";
import { markSelectable, markSelectableHeading } from "../../parts/selection.js";
import { showTurn } from "../../parts/turns.js";
import { barHeight } from "../../parts/bar.js";
import { openViewer } from "../../viewer/index.js";

const mainEl = $("main");

export const folderGrid = new Grid($("folders"), {
  min: 210, minPhone: 150, ratio: 0.68, extra: 62, extraPhone: 70,
  make() {
    const a = makeFolderCard();
    addCoverParts(a);
    return a;
  },
  fill(a, item, i, y) {
    a.title = item.name;
    a._label.textContent = item.name;
    a.className = "card";
    leadToFolder(a, state.segs.concat(item.name));
    const preview = previewShown(item.preview, setting("hidden"));
    if (preview) {
      a.classList.add("has-img");
      a._img.alt = "Preview of " + item.name;
      showPicture(a, fileUrl(preview), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
    } else {
      a._img.alt = "";
    }
    showTurn(a._img.parentNode, preview);
    sizedAndQuiet(a, item);
    fillCover(a, state.segs.concat(item.name), preview, y);
  },
  clear(a) { a._img = keepLoaded(a._img); },
  below(col) { return focusGrid(picGrid, picGrid.firstRow(col)); },
  covered: barHeight,
});

export const picGrid = new Grid($("pics"), {
  min: 180, minPhone: 104, ratio: 1, extra: 0,
  quarterTurned: (path) => turnOf(path) % 2 === 1,
  make() {
    const a = makePictureTile();
    a.addEventListener("click", onTileClick);
    return a;
  },
  fill(a, item, i, y) {
    a.href = hashFor(state.segs, item.name);
    a.title = item.name;
    a.className = "tile";
    a._cap.textContent = item.name;
    a._oops.textContent = item.name;
    a._img.alt = item.name;
    showPicture(a, fileUrl(item.fullpath), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
    sizedAndQuiet(a, item);
    addStar(a, favouriteFor(item, state.segs));
    showTurn(a, item.fullpath);
    markSelectable(a, item);
  },
  clear(a) { a._img = keepLoaded(a._img); },
  above(col) { return focusGrid(folderGrid, folderGrid.lastRow(col)); },
  covered: barHeight,
  head: {
    make: () => makeGroupHeading(),
    fill(h, group) { fillTimeHeading(h, group); markSelectableHeading(h); },
    height: 44, heightPhone: 40,
  },
});
followCovers(folderGrid);
watchOwnSizes(folderGrid);
watchOwnSizes(picGrid);
followTileOptions(picGrid, { rows: true });
countPicturesBy(() => picGrid.items.length);

// The viewer over the folder's pictures, as the sort and the filter show them.
export const folderSource = {
  items: () => state.shownImages,
  hashOf: (item) => (item ? hashFor(state.segs, item.name) : hashFor(state.segs)),
  folderOf: () => state.segs,
  // Back to the picture that was open, scrolled into view.
  reveal(item) {
    const i = state.shownImages.indexOf(item);
    if (i < 0) return;
    const t = picGrid.tile(i);
    const r = t && t.getBoundingClientRect();
    const visible = r && r.top >= barHeight() && r.bottom <= window.innerHeight;
    picGrid.setActive(i);
    if (!visible) picGrid.reveal(i, true);
    picGrid.update();
    const tt = picGrid.tile(i);
    if (tt) tt.focus({ preventScroll: true });
  },
};

function onTileClick(e) {
  if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return; // new tab etc.
  e.preventDefault();
  const i = +e.currentTarget.dataset.index;
  picGrid.setActive(i);
  openViewer(folderSource, i, true);
}

// How far the card of the folder at key is from the view, for which card's cover comes first:
// 0 in view, Infinity for one not in the grid.
let cardAt = new Map(), cardsOf = null;
export function cardDistance(key) {
  if (cardsOf !== state.shownFolders) {
    cardsOf = state.shownFolders;
    cardAt = new Map(cardsOf.map((f, i) => [keyOf(state.segs.concat(f.name)), i]));
  }
  const i = cardAt.get(key);
  if (i === undefined) return Infinity;
  const box = folderGrid.offset(i), y = folderGrid.top() + box.y - window.scrollY;
  return Math.max(0, y - window.innerHeight, -(y + box.h));
}

export function focusFirstItem() {
  if (!focusGrid(folderGrid, 0) && !focusGrid(picGrid, 0)) $("title").focus();
}

let frame = 0;
function onScroll() {
  if (frame) return;
  frame = requestAnimationFrame(() => { frame = 0; folderGrid.update(); picGrid.update(); loader.pump(); });
}
window.addEventListener("scroll", onScroll, { passive: true });
window.addEventListener("resize", () => { folderGrid.layout(); picGrid.layout(); });
if (window.ResizeObserver) new ResizeObserver(() => { folderGrid.layout(); picGrid.layout(); }).observe(mainEl);

// What can be picked: the pictures as the sort and the filter show them, each named by its name.
export const folderSelection = {
  items: () => state.shownImages,
  idOf: (item) => item.name,
  grids: () => [picGrid],
  source: folderSource,
};
