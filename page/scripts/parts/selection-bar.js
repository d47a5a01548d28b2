// The bar of the selection, at the foot of the window while select mode is on: how many
// pictures are picked, and what to do with them: star them all or take their stars off, a
// slideshow of them or the viewer over them alone (which the page opens: viewerAsked), their
// paths to the clipboard one a line, and a comparison side by side of two to four of them.

import { $, el } from "../core/dom.js";
import { goTo } from "../core/address.js";
import { makeEmitter } from "../core/emitter.js";
import { setDisabled } from "../core/focus.js";
import { showNote } from "../core/notes.js";
import { selecting, setSelecting } from "../model/selection.js";
import { favouriteFor, favouriteList, favouritesChanged, isFavourite, replaceFavourites } from "../model/favourites.js";
import { plural } from "../logic/counts.js";
import { COMPARE_MOST } from "../logic/compare-layout.js";
import { withList } from "../logic/routes.js";
import { pickedItems, selectionShown, selectionView } from "./selection.js";

const bar = $("sel-bar"), countEl = $("sel-count");
const buttons = { star: $("sel-star"), unstar: $("sel-unstar"), show: $("sel-show"), view: $("sel-view"), copy: $("sel-copy"), compare: $("sel-compare") };

// fn({ slideshow }) when the viewer is asked for over the pictures picked.
export const viewerAsked = makeEmitter();

function showBar() {
  const on = selecting() && !!selectionView();
  bar.hidden = !on;
  if (!on) return;
  const picked = pickedItems(), n = picked.length;
  const text = n ? plural(n, "picture", "pictures") + " selected" : "Nothing selected";
  if (countEl.textContent !== text) countEl.textContent = text;
  const starred = picked.filter((x) => isFavourite(x.fullpath)).length;
  const fallback = $("sel-done");
  setDisabled(buttons.star, starred === n, fallback);
  setDisabled(buttons.unstar, starred === 0, fallback);
  setDisabled(buttons.show, n < 2, fallback);
  setDisabled(buttons.view, n === 0, fallback);
  setDisabled(buttons.copy, n === 0, fallback);
  setDisabled(buttons.compare, n < 2 || n > COMPARE_MOST, fallback);
  buttons.compare.title = n > COMPARE_MOST ? "Compare side by side: select 2 to 4 pictures, not " + n
    : "Compare the pictures selected side by side (2 to 4)";
}
selectionShown.on(showBar);
favouritesChanged.on(showBar);

function star(on) {
  const v = selectionView(), picked = pickedItems();
  const favs = picked.map((x) => favouriteFor(x, v.source.folderOf(x)));
  const paths = new Set(favs.map((f) => f.path));
  const mine = favouriteList();
  const fresh = favs.filter((f) => !isFavourite(f.path));
  replaceFavourites(on ? mine.concat(fresh) : mine.filter((f) => !paths.has(f.path)));
  showNote(on ? plural(fresh.length, "picture", "pictures") + " starred." : "Stars taken off " + plural(mine.length - favouriteList().length, "picture", "pictures") + ".");
  showBar();
}

// One path a line, to paste into a file manager, a script or a message.
async function copyPaths() {
  const text = pickedItems().map((x) => x.fullpath).join("\n");
  let ok = false;
  try { await navigator.clipboard.writeText(text); ok = true; } catch (e) {
    const ta = el("textarea");
    ta.value = text;
    ta.setAttribute("readonly", "");
    ta.style.position = "fixed"; ta.style.opacity = "0";
    bar.appendChild(ta);
    ta.select();
    try { ok = document.execCommand("copy"); } catch (e2) { ok = false; }
    ta.remove();
    buttons.copy.focus();
  }
  const n = text ? text.split("\n").length : 0;
  showNote(ok ? "Copied the " + plural(n, "path", "paths") + " of the pictures selected, one a line." : "Couldn't copy the paths: this browser did not allow it.");
}

function compare() {
  const v = selectionView(), ids = pickedItems().map(v.idOf);
  if (ids.length >= 2 && ids.length <= COMPARE_MOST) goTo(withList(location.hash, "compare", ids));
}

$("sel-done").addEventListener("click", () => setSelecting(false));
buttons.star.addEventListener("click", () => star(true));
buttons.unstar.addEventListener("click", () => star(false));
buttons.show.addEventListener("click", () => viewerAsked.emit({ slideshow: true }));
buttons.view.addEventListener("click", () => viewerAsked.emit({ slideshow: false }));
buttons.copy.addEventListener("click", copyPaths);
buttons.compare.addEventListener("click", compare);
