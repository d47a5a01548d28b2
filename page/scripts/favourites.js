// The favourites kept in this browser, by full path: starring a picture and unstarring it, the
// star on a picture's tile, and the same favourites in every tab of the gallery.
// Provides: favouriteList, isFavourite, setFavourite, toggleFavourite, replaceFavourites,
//   onFavouritesChange, favouriteFor, addStar, toggleFocusedFavourite.
// Uses: el, icon (dom.js), readFavourites, favouritesText (logic/favourites.js), showNote
//   (notes.js).

const FAV_KEY = "gallery.favourites";
const favStore = { list: [], paths: new Set(), listeners: [] };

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
  for (const fn of favStore.listeners) fn();
}

function favouriteList() { return favStore.list.slice(); }
function isFavourite(path) { return favStore.paths.has(path); }
// fav: { path, folder, name, added } as favouriteFor makes it.
function setFavourite(fav, on) {
  if (on === isFavourite(fav.path)) return;
  favStore.list = on ? favStore.list.concat(fav) : favStore.list.filter((f) => f.path !== fav.path);
  saveFavourites();
}
function toggleFavourite(fav) {
  const on = !isFavourite(fav.path);
  setFavourite(fav, on);
  return on;
}
function replaceFavourites(list) {
  favStore.list = list.slice();
  saveFavourites();
}
// fn runs after every change, made here or in another tab.
function onFavouritesChange(fn) { favStore.listeners.push(fn); }

// A picture of the folder segs (or of its own folder, for search results and favourites) as a
// favourite.
function favouriteFor(item, segs) {
  return { path: item.fullpath, folder: (item.segs || segs).slice(), name: item.name, added: Date.now() };
}

// The star on a picture's tile: a mouse or finger target, drawn on hover and always on touch
// screens and for a favourite; the keyboard has f, and a screen reader hears "favourite" in
// the tile's name. item: the tile's picture; segs: its folder when the item does not say.
function addStar(tile, item, segs) {
  if (!tile._star) {
    const star = el("span", "star");
    star.setAttribute("aria-hidden", "true");
    star.appendChild(icon("star"));
    star.addEventListener("click", (e) => {
      e.preventDefault();
      e.stopPropagation();
      toggleFavourite(tile._fav);
    });
    const said = el("span", "sr-only");
    tile.append(star, said);
    tile._star = star; tile._starSaid = said;
  }
  tile._fav = favouriteFor(item, segs);
  showStar(tile);
}
function showStar(tile) {
  const on = isFavourite(tile._fav.path);
  tile._star.classList.toggle("on", on);
  tile._starSaid.textContent = on ? ", favourite" : "";
}
// The star on the focused tile, with f; false where no tile with a star has focus.
function toggleFocusedFavourite() {
  const t = document.activeElement;
  if (!t || !t._fav) return false;
  const on = toggleFavourite(t._fav);
  showNote(on ? "“" + t._fav.name + "” is a favourite." : "“" + t._fav.name + "” is no longer a favourite.");
  return true;
}

onFavouritesChange(() => { for (const s of document.querySelectorAll(".star")) { const t = s.parentNode; if (t && t._fav) showStar(t); } });
// Another tab starred or unstarred a picture.
window.addEventListener("storage", (e) => {
  if (e.key !== FAV_KEY && e.key !== null) return;
  loadFavourites();
  for (const fn of favStore.listeners) fn();
});
loadFavourites();
