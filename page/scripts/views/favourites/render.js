// The favourites drawn afresh from those kept, and each of their folders asked for its listing,
// over the loopback addresses as the search asks, to tell which pictures are still there.

import { favView } from "./state.js";
import { stack, showGroup, showFavouriteCounts, syncFavouritesViewer } from "./shown.js";
import { $ } from "../../core/dom.js";
import { favouriteList } from "../../model/favourites.js";
import { askFolders } from "../../model/folder-requests.js";
import { learnDesktop } from "../../model/desktop.js";
import { readListing } from "../../logic/listing.js";
import { favouriteRel, goneFavourites, groupFavourites } from "../../logic/favourites.js";
import { nameKeys, nameOrder } from "../../logic/name-order.js";

const mainEl = $("main");
// While the folders answer, the counts are written again at most this often.
const COUNTS_EVERY_MS = 500;

export function renderFavourites() {
  showGroups(groupKept());
}

// The favourites kept, by folder, as the view shows them: { groups, items, drawn }, drawn the
// count of the drawings before, so that one made in between makes these stale.
export function groupKept() {
  const groups = groupFavourites(favouriteList(), nameOrder(true), nameKeys(true));
  const items = [];
  groups.forEach((g, gi) => {
    g.items = g.items.map((f, i) => ({ name: f.name, fullpath: f.path, segs: f.folder, rel: favouriteRel(f), fav: f, gi, i, gone: false, there: false }));
    g.active = 0; g.status = null; g.gone = 0;
    for (const x of g.items) items.push(x);
  });
  return { groups, items, drawn: favView.drawn };
}

// Shows what groupKept made, unless the favourites were drawn since, and asks their folders.
export function showGroups({ groups, items, drawn }) {
  if (drawn !== favView.drawn) return;
  favView.drawn++;
  stopChecking();
  favView.groups = groups;
  favView.items = items;
  favView.there = null;
  favView.shown = new Set(items.map((x) => x.fav.path));
  stack.show(groups);
  $("favs-none").hidden = groups.length > 0;
  $("favs-export").disabled = groups.length === 0;
  checkFavourites();
}

export function stopChecking() {
  if (favView.checking) favView.checking.stop();
  favView.checking = null;
  clearTimeout(countsTimer);
  countsTimer = 0;
}

let countsTimer = 0;
function countsSoon() {
  if (!countsTimer) countsTimer = setTimeout(() => { countsTimer = 0; showFavouriteCounts(); }, COUNTS_EVERY_MS);
}

// Each folder's listing says which of its favourites are still there.
async function checkFavourites() {
  const groups = favView.groups;
  mainEl.dataset.favourites = "checking";
  const run = askFolders(groups.map((g) => g.key), (gi, res) => {
    const g = groups[gi];
    run.answered++;
    g.status = res.status;
    let gone;
    if (res.status === "ok") {
      learnDesktop(g.folder, res.entries);
      gone = new Set(goneFavourites(g.items.map((x) => x.fav), readListing(res.entries).images));
    } else gone = new Set(g.items.map((x) => x.fav.path));
    for (const x of g.items) { x.gone = gone.has(x.fav.path); x.there = !x.gone; x.folderGone = res.status !== "ok"; }
    g.gone = gone.size;
    showGroup(gi);
    countsSoon();
  });
  run.answered = 0;
  favView.checking = run;
  showFavouriteCounts();
  await run.done;
  if (favView.checking !== run) return;
  favView.checking = null;
  clearTimeout(countsTimer);
  countsTimer = 0;
  mainEl.dataset.favourites = run.down ? "unchecked" : "checked";
  favView.there = favView.items.filter((x) => x.there);
  showGroup();
  showFavouriteCounts();
  syncFavouritesViewer();
}
