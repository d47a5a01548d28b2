// The favourites kept in this browser by full path, the same in every tab of the gallery.

import { FAVOURITES, readFavourites, favouritesText } from "../logic/favourites.js";
import { nf } from "../logic/counts.js";
import { makeEmitter } from "../core/emitter.js";
import { showNote } from "../core/notes.js";

const FAV_KEY = "gallery.favourites";
const favStore = { list: [], paths: new Set() };

// fn() after every change, made here or in another tab.
export const favouritesChanged = makeEmitter();

function loadFavourites() {
  let text = null;
  try { text = localStorage.getItem(FAV_KEY); } catch (e) { /* storage off: none kept */ }
  favStore.list = readFavourites(text);
  favStore.paths = new Set(favStore.list.map((f) => f.path));
}
function saveFavourites() {
  favStore.paths = new Set(favStore.list.map((f) => f.path));
  try { localStorage.setItem(FAV_KEY, favouritesText(favStore.list)); } catch (e) {
    showNote("This browser keeps nothing for this page, so favourites last only until it is closed. Export them to keep them.");
  }
  favouritesChanged.emit();
}

export function favouriteList() { return favStore.list.slice(); }
export function isFavourite(path) { return favStore.paths.has(path); }
// Stars a picture that is none, or takes the star off one that is: fav is { path, folder, name,
// added } as favouriteFor makes it. Returns whether it is a favourite now, or null when it could
// not be made one: the gallery keeps no more than FAVOURITES.most (FULL_TEXT says so), as many
// as a file can bring back.
export function toggleFavourite(fav) {
  const on = !isFavourite(fav.path);
  if (on && favStore.list.length >= FAVOURITES.most) return null;
  favStore.list = on ? favStore.list.concat(fav) : favStore.list.filter((f) => f.path !== fav.path);
  saveFavourites();
  return on;
}
export const FULL_TEXT = "The gallery keeps at most " + nf.format(FAVOURITES.most) + " favourites: take the star off some to keep this one.";
export function replaceFavourites(list) {
  favStore.list = list.slice(0, FAVOURITES.most);
  saveFavourites();
}

// A picture in the folder segs (below the Desktop) as a favourite.
export function favouriteFor(item, segs) {
  return { path: item.fullpath, folder: segs.slice(), name: item.name, added: Date.now() };
}

// Another tab starred or unstarred a picture.
window.addEventListener("storage", (e) => {
  if (e.key !== FAV_KEY && e.key !== null) return;
  loadFavourites();
  favouritesChanged.emit();
});
loadFavourites();
