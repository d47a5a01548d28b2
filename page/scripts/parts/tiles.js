// The tiles the grids are made of: a folder's card with its preview, a picture's tile with its
// caption, its star and what shows when the picture can't be, and the folder a search's hit is
// in, as a path cut in the middle.

import { el, icon, nameEl, appendNames } from "../core/dom.js";
import { showNote } from "../core/notes.js";
import { FULL_TEXT, isFavourite, toggleFavourite, favouritesChanged } from "../model/favourites.js";
import { hashFor, keyOf } from "../logic/routes.js";
import { canAskFor } from "../logic/requests.js";

// A folder card: its preview, or a folder drawn where there is none, and its name.
export function makeFolderCard() {
  const a = el("a", "card");
  const thumb = el("span", "thumb");
  const none = el("span", "none"); none.appendChild(icon("folder"));
  const img = el("img"); img.decoding = "async"; img.draggable = false;
  thumb.append(img, none);
  const name = el("span", "name"); name.appendChild(icon("folder"));
  const label = nameEl("span");
  name.appendChild(label);
  a.append(thumb, name);
  a._img = img; a._label = label;
  return a;
}
// A folder card leads to the folder at segs, unless no request can name it (a name that is not
// UTF-8 on Linux): then it says so and leads nowhere.
export function leadToFolder(a, segs) {
  const can = canAskFor(keyOf(segs));
  if (can) a.href = hashFor(segs); else a.removeAttribute("href");
  a.classList.toggle("unaskable", !can);
  if (!can && !a._cant) {
    a._cant = el("span", "cant", "Can't be opened: its name isn't valid text");
    a.querySelector(".thumb").appendChild(a._cant);
  }
  if (a._cant) a._cant.hidden = can;
}

// A picture's tile: the picture, its caption, and what shows when the picture can't be: the
// name in _oops and why in _why.
export function makePictureTile() {
  const a = el("a", "tile");
  const img = el("img"); img.decoding = "async"; img.draggable = false;
  const cap = nameEl("span", "cap");
  const oops = el("span", "oops");
  oops.appendChild(icon("broken"));
  const b = nameEl("b"), why = el("span", "", "Can't show this picture");
  oops.append(b, why);
  a.append(img, cap, oops);
  Object.assign(a, { _img: img, _cap: cap, _oops: b, _why: why });
  return a;
}

// A tile never shows its picture larger than the picture's own size: once a tile's picture has
// loaded (the tile turns "ok") its size is kept with the item and set on the tile.
function ownSize(box, item) {
  if (item && item.nw) { box.style.setProperty("--nw", item.nw + "px"); box.style.setProperty("--nh", item.nh + "px"); }
  else { box.style.removeProperty("--nw"); box.style.removeProperty("--nh"); }
}
// The grid learns each size too, for its rows (a picture that cannot be shown has none), and
// may ask for a picture's size before it has loaded: the browser knows it from the file's first
// bytes.
export function watchOwnSizes(g) {
  g.sizeOf = pictureSize;
  new MutationObserver((records) => {
    for (const r of records) {
      const a = r.target;
      if (a.parentNode !== g.host) continue;
      if (a.classList.contains("bad")) { g.sizeKnown(+a.dataset.index, 0, 0); continue; }
      if (!a.classList.contains("ok")) continue;
      const item = g.items[+a.dataset.index], img = a.querySelector("img");
      if (!item || !img || !img.naturalWidth) continue;
      item.nw = img.naturalWidth; item.nh = img.naturalHeight;
      ownSize(a, item);
      g.sizeKnown(+a.dataset.index, item.nw, item.nh);
    }
  }).observe(g.host, { subtree: true, attributes: true, attributeFilter: ["class"] });
}
// The size of tile a's picture once the browser knows it, loaded or not: [w, h], or null. Only
// that of the picture asked for: an element keeps the one it had until the next has come.
function pictureSize(a) {
  const img = a.querySelector("img");
  if (!img || !img.naturalWidth || !img.currentSrc || img.currentSrc !== img.src) return null;
  return [img.naturalWidth, img.naturalHeight];
}
// The link already says the name: to a screen reader its picture is decoration.
export function sizedAndQuiet(a, item) {
  ownSize(a, item);
  for (const im of a.querySelectorAll("img")) im.alt = "";
}

// The star on a picture's tile: a mouse or finger target, drawn on hover and always on touch
// screens and for a favourite; the keyboard has f, and a screen reader hears "favourite" in
// the tile's name. fav: the tile's picture as a favourite (model/favourites.js).
export function addStar(tile, fav) {
  if (!tile._star) {
    const star = el("span", "star");
    star.setAttribute("aria-hidden", "true");
    star.appendChild(icon("star"));
    star.addEventListener("click", (e) => {
      e.preventDefault();
      e.stopPropagation();
      if (toggleFavourite(tile._fav) === null) showNote(FULL_TEXT);
    });
    const said = el("span", "sr-only");
    tile.append(star, said);
    tile._star = star; tile._starSaid = said;
  }
  tile._fav = fav;
  showStar(tile);
}
function showStar(tile) {
  const on = isFavourite(tile._fav.path);
  tile._star.classList.toggle("on", on);
  tile._starSaid.textContent = on ? ", favourite" : "";
}
// The star on the focused tile, with f; false where no tile with a star has focus.
export function toggleFocusedFavourite() {
  const t = document.activeElement;
  if (!t || !t._fav) return false;
  const on = toggleFavourite(t._fav);
  showNote(on === null ? FULL_TEXT : on ? "“" + t._fav.name + "” is a favourite." : "“" + t._fav.name + "” is no longer a favourite.");
  return true;
}
favouritesChanged.on(() => { for (const s of document.querySelectorAll(".star")) { const t = s.parentNode; if (t && t._fav) showStar(t); } });

// A folder below the Desktop as the page names it in a line of text.
export const whereText = (segs) => segs.length ? segs.join(" / ") : "Desktop";

// A folder's path that keeps its last folder in sight: what gives way is the middle.
export function makeWhere(tag, cls) {
  const w = el(tag, cls);
  w._head = el("span", "where-head");
  w._tail = el("span", "where-tail");
  w.append(w._head, w._tail);
  return w;
}
// Each name keeps its own direction (Hebrew, Arabic), the path its order.
export function fillWhere(link, segs, prefix = "") {
  link.title = whereText(segs);
  const many = segs.length > 1;
  link._head.replaceChildren();
  link._tail.replaceChildren();
  if (many) {
    link._head.append(prefix);
    appendNames(link._head, segs.slice(0, -1), " / ");
    link._tail.append("\u00a0/\u00a0", nameEl("span", "", segs[segs.length - 1]));
  } else {
    link._tail.append(prefix, segs.length ? nameEl("span", "", segs[0]) : "Desktop");
  }
}
