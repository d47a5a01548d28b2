// The viewer's star: the open picture as a favourite, with its button and the key f.

import { V, viewerEvents } from "./state.js";
import { $ } from "../core/dom.js";
import { FULL_TEXT, isFavourite, toggleFavourite, favouriteFor, favouritesChanged } from "../model/favourites.js";

const vFav = $("v-fav");
const openItem = () => (V.open ? V.list[V.index] || null : null);
function showViewerStar(item) {
  vFav.setAttribute("aria-pressed", String(!!item && isFavourite(item.fullpath)));
}
export function toggleViewerFavourite() {
  const item = openItem();
  if (!item) return;
  const on = toggleFavourite(favouriteFor(item, V.source.folderOf(item)));
  // The page's notes are outside the dialog; the viewer says it itself.
  $("v-said").textContent = on === null ? FULL_TEXT : on ? "Favourite" : "No longer a favourite";
}
vFav.addEventListener("click", toggleViewerFavourite);
viewerEvents.shown.on(showViewerStar);
favouritesChanged.on(() => { if (V.open) showViewerStar(openItem()); });
