// The viewer's star: the open picture as a favourite, with its button and the key f.
// Provides: showViewerStar, toggleViewerFavourite.
// Uses: V, viewerItem (viewer.js), state (state.js), $ (dom.js), isFavourite, toggleFavourite,
//   favouriteFor, onFavouritesChange (favourites.js).

const vFav = $("v-fav");
function showViewerStar(item) {
  vFav.setAttribute("aria-pressed", String(!!item && isFavourite(item.fullpath)));
}
function toggleViewerFavourite() {
  const item = viewerItem();
  if (!item) return;
  const on = toggleFavourite(favouriteFor(item, state.segs));
  // The page's notes are outside the dialog; the viewer says it itself.
  $("v-said").textContent = on ? "Favourite" : "No longer a favourite";
}
vFav.addEventListener("click", toggleViewerFavourite);
onFavouritesChange(() => { if (V.open) showViewerStar(viewerItem()); });
