// The favourites kept in this browser by full path, the same in every tab of the gallery.

import { readFavourites, favouritesText } from "../logic/favourites.js";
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
// fav: { path, folder, name, added } as favouriteFor makes it.
function setFavourite(fav, on) {
  if (on === isFavourite(fav.path)) return;
  favStore.list = on ? favStore.list.concat(fav) : favStore.list.filter((f) => f.path !== fav.path);
  saveFavourites();
}
export function toggleFavourite(fav) {
  const on = !isFavourite(fav.path);
  setFavourite(fav, on);
  return on;
}
export function replaceFavourites(list) {
  favStore.list = list.slice();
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
