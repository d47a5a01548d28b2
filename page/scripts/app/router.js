// The one router of views: the address names what is shown (a folder, a search's results, every
// picture beneath a folder, the favourites), and the view that takes it is entered, the one
// before left, the viewer closed over it. Its keys, what typing in the filter box means and what
// can be picked in it go with it; the selection and the comparison follow the address too. The
// views know nothing of each other.

import { currentRoute, goTo } from "../core/address.js";
import { viewKeys } from "../core/keys.js";
import { foundHashFor } from "../logic/routes.js";
import { setFilterHandler, searchAsked } from "../parts/filter-box.js";
import { followAddress } from "../model/selection.js";
import { selectionKeys, useSelection } from "../parts/selection.js";
import { closeViewer } from "../viewer/index.js";
import { syncCompare } from "../compare/index.js";
import { folderView } from "../views/folder/view.js";
import { searchView, subfoldersView } from "../views/found/view.js";
import { favouritesView } from "../views/favourites/view.js";

// The first that matches takes the address; the folder view takes any.
const VIEWS = [favouritesView, searchView, subfoldersView, folderView];
let current = null;

export const currentView = () => current;

// force: show the address afresh even where the view shows it already (read it again).
export function route(force) {
  const r = currentRoute();
  const view = VIEWS.find((v) => v.matches(r));
  // The selection is the view's: it ends with it, or comes back with its address.
  followAddress();
  if (view === current) { view.update(r, force); syncCompare(); return; }
  closeViewer(true);
  if (current) current.leave();
  current = view;
  useSelection(view.selection);
  viewKeys((e, ctx) => selectionKeys(e, ctx) || (view.keys ? view.keys(e, ctx) : false));
  setFilterHandler(view.filter);
  view.enter(r);
  syncCompare();
}
window.addEventListener("hashchange", () => route(false));

// Searches the folder shown (or the one searched) and every folder beneath it, at once, not on
// the address's change that follows, which then finds the search running.
searchAsked.on((text) => {
  const h = foundHashFor(currentRoute().segs, text);
  if (location.hash === h) route(true); else { goTo(h); route(false); }
});
