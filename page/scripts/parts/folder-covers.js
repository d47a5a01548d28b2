// A folder card's cover and count (model/covers.js) on the card: what the folder holds under its
// name, a picture from further down where it has none of its own, and "can't be read", with a
// lock, where its listing failed (its link stays: the folder view says why).

import { el, icon } from "../core/dom.js";
import { coverOf, coverChanged, wantCover } from "../model/covers.js";
import { keyOf } from "../logic/routes.js";
import { countWords } from "../logic/folder-cover.js";
import { fileUrl } from "../logic/file-urls.js";
import { showPicture } from "./kept.js";

// Gives a card made by makeFolderCard (parts/tiles.js) its count line and its lock.
export function addCoverParts(card) {
  const count = el("span", "count");
  card.appendChild(count);
  const lock = el("span", "lock");
  lock.appendChild(icon("lock"));
  card.querySelector(".thumb").appendChild(lock);
  card._count = count;
}

// Shows on card what is known of the folder at segs, and asks for the rest once it is in view.
// own: the picture the card shows of its own, or null; y: the card's place on the page.
export function fillCover(card, segs, own, y) {
  card._coverKey = keyOf(segs);
  card._own = !!own;
  card._y = y;
  card._cover = null;
  showCover(card);
  wantCover(segs, !!own);
}

function showCover(card) {
  const c = coverOf(card._coverKey);
  const unreadable = !!c && c.status === "unreadable";
  card.classList.toggle("unreadable", unreadable);
  // The link's name goes on from the folder's: "2019, 12 folders".
  card._count.replaceChildren();
  if (c) card._count.append(el("span", "sr-only", ", "), unreadable ? "can't be read" : countWords(c.count));
  if (card._own || !c || !c.cover || card._cover === c.cover) return;
  card._cover = c.cover;
  card.classList.remove("ok", "bad");
  card.classList.add("has-img");
  showPicture(card, fileUrl(c.cover), card._y, (ok) => card.classList.add(ok ? "ok" : "bad"));
}

// The cards of grid show what comes in for them.
export function followCovers(grid) {
  coverChanged.on((key) => {
    for (const [, t] of grid.tiles) if (t._coverKey === key) showCover(t);
  });
}
