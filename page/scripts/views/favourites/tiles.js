// A favourite's tile, which waits for its folder's answer and then shows its picture or that it
// is gone, and a folder's heading: the folder's path, which keeps its last folder in sight, and
// how many of its favourites there are and are gone.

import { $, el, icon, appendNames, nameEl } from "../../core/dom.js";
import { favouriteFor } from "../../model/favourites.js";
import { favouritesHashFor, hashFor } from "../../logic/routes.js";
import { nf } from "../../logic/counts.js";
import { fileUrl } from "../../logic/file-urls.js";
import { keepLoaded, showPicture } from "../../parts/kept.js";
import { addStar, makePictureTile, makeWhere } from "../../parts/tiles.js";
import { markSelectable } from "../../parts/selection.js";
import { showTurn } from "../../parts/turns.js";

const mainEl = $("main");

// The tiles of the favourites' grids, as Grid takes them; open(item) on a click.
export function favouriteTiles(open) {
  return {
    make() {
      const a = makePictureTile();
      a._img.alt = "";
      a.addEventListener("click", (e) => {
        if (a._item.there && (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey)) return;
        e.preventDefault();
        open(a._item);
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
  };
}

// A picture is loaded only once its folder's listing holds it; without the service nothing can
// be told.
export function showFavouriteTile(a, item, y) {
  const unchecked = !item.there && !item.gone && mainEl.dataset.favourites === "unchecked";
  a.classList.toggle("gone", item.gone);
  a.classList.toggle("unchecked", unchecked);
  a._why.textContent = item.gone ? (item.folderGone ? "Its folder is gone, or it can't be read" : "Gone from its folder")
    : unchecked ? "Not checked: the gallery program is not running" : "Can't show this picture";
  if (item.there && !a._shown) {
    a._shown = true;
    showPicture(a, fileUrl(item.fullpath), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
  }
}

// A folder's heading: a link to the folder, and its count, with those gone once it has answered.
export function writeHead(g, h2) {
  const label = ["Desktop"].concat(g.folder).join(" › ");
  let link = h2._link;
  if (!link) {
    link = h2._link = el("a");
    const path = h2._path = makeWhere("span", "fav-path");
    link.append(icon("folder"), path);
    h2._count = el("span", "fav-count");
    h2.append(link, h2._count);
  }
  link.href = hashFor(g.folder);
  link.title = "Open " + label;
  link.firstChild.firstChild.setAttribute("href", g.folder.length ? "#i-folder" : "#i-home");
  const path = h2._path;
  // Each name keeps its own direction (Hebrew, Arabic), the path its order.
  path._head.replaceChildren();
  path._tail.replaceChildren();
  if (g.folder.length) {
    appendNames(path._head, ["Desktop"].concat(g.folder.slice(0, -1)), " › ");
    path._tail.append("\u00a0›\u00a0", nameEl("span", "", g.folder[g.folder.length - 1]));
  } else path._tail.append("Desktop");
  const n = nf.format(g.items.length);
  h2._count.textContent = g.status === "refused" ? n + " · folder gone" : g.gone ? n + " · " + nf.format(g.gone) + " gone" : n;
  h2._count.title = g.status === "refused" ? "This folder is gone, or it can't be read: its favourites are shown as gone."
    : g.gone === 1 ? "1 favourite is gone from this folder." : g.gone ? nf.format(g.gone) + " favourites are gone from this folder." : "";
}
