// The favourites on screen: the stack of their folders' sections, the counts in the heading, and
// the viewer over them, kept in step with the address.

import { favView } from "./state.js";
import { FolderStack } from "./stack.js";
import { favouriteTiles, showFavouriteTile, writeHead } from "./tiles.js";
import { $ } from "../../core/dom.js";
import { currentRoute, replaceAddress } from "../../core/address.js";
import { showNote } from "../../core/notes.js";
import { favouritesHashFor } from "../../logic/routes.js";
import { nf, plural } from "../../logic/counts.js";
import { setCounts } from "../../parts/heading.js";
import { closeViewer, isViewerOpen, openViewer, viewerItem } from "../../viewer/index.js";

const mainEl = $("main");

// The viewer over the favourites whose folders hold them, once every folder has answered.
export const favouritesSource = {
  items: () => favView.there || [],
  hashOf: (item) => favouritesHashFor(item ? item.rel : null),
  folderOf: (item) => item.segs,
  reveal: (item) => stack.focusItem(item.gi, item.i, true),
};

function openFavourite(item) {
  if (!item.there) {
    showNote(item.gone ? "“" + item.name + "” is gone from its folder." : "“" + item.name + "” can't be shown until its folder has been checked.");
    return;
  }
  const i = favouritesSource.items().indexOf(item);
  if (i < 0) return;
  stack.setActive(item.gi, item.i);
  openViewer(favouritesSource, i, true);
}

export const stack = new FolderStack($("favs-groups"), favouriteTiles(openFavourite), writeHead);

// Group gi's tiles and heading, where they are on screen, as its folder's answer says.
export function showGroup(gi) {
  for (const [k, s] of stack.sections()) {
    if (k !== gi && gi !== undefined) continue;
    const g = favView.groups[k], top = s.grid.top();
    for (const [i, t] of s.grid.tiles) {
      const box = s.grid.offset(i);
      showFavouriteTile(t, g.items[i], top + box.y + box.h / 2);
    }
    stack.redrawHead(k);
  }
}

// The counts: the favourites, their folders, those gone; while checking, how far it has come.
export function showFavouriteCounts() {
  const n = favView.items.length, state = mainEl.dataset.favourites;
  let gone = 0;
  for (const g of favView.groups) gone += g.gone;
  const parts = [plural(n, "picture", "pictures") + (favView.groups.length > 1 ? " in " + plural(favView.groups.length, "folder", "folders") : "")];
  if (gone) parts.push(nf.format(gone) + " gone");
  if (state === "checking" && n) {
    const run = favView.checking;
    parts.push("checking which are still there…" + (run && favView.groups.length > 1 ? " " + nf.format(run.answered) + " of " + plural(favView.groups.length, "folder", "folders") : ""));
  }
  if (state === "unchecked" && n) parts.push("the gallery program is not running, so pictures that are gone can't be told");
  setCounts(n ? parts.join(" · ") : "");
  const rg = $("favs-remove-gone");
  rg.hidden = gone === 0;
  rg.textContent = "Remove " + nf.format(gone) + " gone";
  rg.title = gone === 1 ? "Remove the favourite whose picture is gone" : "Remove the " + nf.format(gone) + " favourites whose pictures are gone";
}

// Opens, moves or closes the viewer over the favourites as the address says.
export function syncFavouritesViewer() {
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
