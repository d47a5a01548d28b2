// Pictures side by side: a dialog over the view of 2 to 4 panes, in a row, a column or two by
// two to suit the window, each picture whole in its own. The address names them
// (#/Holiday?compare=IMG_1.JPG,IMG_2.JPG, each by its path below the folder the address names),
// so Back and a reload keep them; each folder is asked for its listing first, so the page shows
// no file the service does not list, and a pane steps through the pictures of its folder in the
// folder's order. It knows no view.

import { C, dlg, makePane, panesEl } from "./state.js";
import { joinPanes, refit } from "./zoom.js";
import { $ } from "../core/dom.js";
import { replaceAddress } from "../core/address.js";
import { askService } from "../core/service.js";
import { favouriteFor, favouritesChanged, isFavourite, toggleFavourite } from "../model/favourites.js";
import { rotationsChanged, turnOf, turnPicture } from "../model/rotations.js";
import { setting } from "../model/settings.js";
import { COMPARE_MOST, compareGrid } from "../logic/compare-layout.js";
import { fileUrl } from "../logic/file-urls.js";
import { readListing, withoutHidden } from "../logic/listing.js";
import { sortEntries } from "../logic/name-order.js";
import { keyOf, listIn, parseHash, pictureAt, pictureId, viewKeyOf, withList } from "../logic/routes.js";
import { plural } from "../logic/counts.js";

const GAP = 4;
const said = $("c-said");
let lastHash = null;

export const pickedPane = () => C.panes[C.picked] || null;
export function say(text) { said.textContent = text; }

// Opens, changes or closes the comparison as the address says; the router calls it on every
// change of the address.
export function syncCompare() {
  const hash = location.hash, before = lastHash;
  lastHash = hash;
  const ids = (listIn(hash, "compare") || []).slice(0, COMPARE_MOST);
  if (!ids.length) { if (C.open) shut(); return; }
  const base = parseHash(hash).segs;
  const opening = !C.open;
  // Opened from the view it is over (the selection's bar): Back leaves it.
  if (opening) open(before !== null && !listIn(before, "compare") && viewKeyOf(before) === viewKeyOf(hash));
  showPanes(base, ids);
  // Opened, or the pane that had focus gone: the pane picked takes it.
  const f = document.activeElement;
  if (opening || !dlg.contains(f) || f === dlg) C.panes[C.picked].el.focus({ preventScroll: true });
}

function open(pushed) {
  C.open = true;
  C.pushed = pushed;
  C.back = document.activeElement;
  C.listings = new Map();
  C.picked = 0;
  dlg.showModal();
  document.documentElement.classList.add("viewing");
}

// Closes it from within (Esc, its button): back in history where it made an entry, else its
// address without the comparison. The address's change then shuts it.
export function closeCompare() {
  if (!C.open) return;
  const out = withList(location.hash, "compare", null);
  shut();
  if (C.pushed && history.length > 1) history.back(); else replaceAddress(out);
}

function shut() {
  C.open = false;
  for (const p of C.panes) release(p);
  C.panes = [];
  panesEl.replaceChildren();
  dlg.close();
  document.documentElement.classList.remove("viewing");
  const back = C.back;
  C.back = null;
  if (back && back.isConnected && back.offsetParent !== null) back.focus({ preventScroll: true });
  else $("title").focus({ preventScroll: true });
}
function release(p) {
  p.token++;
  p.img.onload = p.img.onerror = null;
  p.img.removeAttribute("src");
}

// The panes for ids below base: those that name the same picture stay as they are.
function showPanes(base, ids) {
  const sameBase = keyOf(base) === keyOf(C.base);
  C.base = base;
  const old = sameBase ? C.panes.slice() : [];
  if (!sameBase) for (const p of C.panes) release(p);
  const panes = ids.map((id) => {
    const at = old.findIndex((p) => p.id === id);
    if (at >= 0) return old.splice(at, 1)[0];
    const p = makePane();
    Object.assign(p, { id }, pictureAt(base, id));
    p.fresh = true;
    return p;
  });
  for (const p of old) release(p);
  if (panes.length === C.panes.length && panes.every((p, i) => p === C.panes[i])) return;
  C.panes = panes;
  panesEl.replaceChildren(...panes.map((p) => p.el));
  C.picked = Math.min(C.picked, panes.length - 1);
  layout();
  for (const p of panes) if (p.fresh) { p.fresh = false; load(p); }
  panes.forEach(label);
  showPicked();
  $("c-title").textContent = "Comparing " + plural(panes.length, "picture", "pictures");
}

// A row, a column or two by two, as the window's shape shows the pictures largest.
function layout() {
  if (!C.open || !C.panes.length) return;
  const r = panesEl.getBoundingClientRect();
  const { cols, rows } = compareGrid(C.panes.length, r.width, r.height, GAP);
  panesEl.style.setProperty("--cols", String(cols));
  panesEl.style.setProperty("--rows", String(rows));
  panesEl.dataset.shape = rows === 1 ? "row" : cols === 1 ? "column" : "grid";
  for (const p of C.panes) refit(p);
}
if (window.ResizeObserver) new ResizeObserver(() => layout()).observe(panesEl);

function label(p, i) {
  const n = i + 1;
  p.num.textContent = String(n);
  p.nameEl.textContent = p.name;
  p.nameEl.title = p.name;
  p.el.setAttribute("aria-label", n + ": " + p.name);
  p.el.dataset.pane = String(i);
  p.img.alt = p.name;
  p.fav.setAttribute("aria-pressed", String(!!p.item && isFavourite(p.item.fullpath)));
  const steps = !!(p.listing && p.listing.all.length > 1);
  p.prev.disabled = p.next.disabled = !steps;
  p.fav.disabled = !p.item;
  p.drop.disabled = C.panes.length < 2;
}
function showPicked() {
  C.panes.forEach((p, i) => p.el.classList.toggle("picked", i === C.picked));
}
// The pane i is the one the keys act on; `focus` moves focus to it too.
export function pickPane(i, focus) {
  if (i < 0 || i >= C.panes.length) return;
  C.picked = i;
  showPicked();
  if (focus) C.panes[i].el.focus({ preventScroll: true });
}
panesEl.addEventListener("focusin", (e) => {
  const i = C.panes.findIndex((p) => p.el.contains(e.target));
  if (i >= 0 && i !== C.picked) pickPane(i, false);
});

// A folder's pictures, in the order the folder shows them (hidden ones only while they are
// shown), and all of them to find one by name.
function listingOf(segs) {
  const key = keyOf(segs);
  if (!C.listings.has(key)) {
    C.listings.set(key, askService(key, () => {}).then((res) => {
      if (res.status !== "ok") { if (res.status === "down") C.listings.delete(key); return { status: res.status, all: [], shown: [] }; }
      const all = sortEntries(readListing(res.entries).images, setting("sort"), setting("natural"));
      return { status: "ok", all, shown: withoutHidden(all, setting("hidden")) };
    }));
  }
  return C.listings.get(key);
}

const MESSAGES = {
  gone: "This picture isn't in its folder any more",
  refused: "Its folder can't be read",
  down: "The gallery program is not running",
  bad: "This picture can't be shown",
};
function showStatus(p) {
  p.el.dataset.status = p.status;
  p.spin.hidden = p.status !== "loading";
  p.msg.hidden = !MESSAGES[p.status];
  p.msg.lastChild.textContent = MESSAGES[p.status] || "";
}

async function load(p) {
  const token = ++p.token;
  p.status = "loading"; p.item = null; p.nw = p.nh = 0;
  p.img.classList.remove("ok");
  p.img.removeAttribute("src");
  showStatus(p);
  const listing = await listingOf(p.segs);
  if (token !== p.token || !C.open) return;
  p.listing = listing.status === "ok" ? listing : null;
  const item = listing.all.find((x) => x.name === p.name);
  if (!item) {
    p.status = listing.status === "ok" ? "gone" : listing.status;
    showStatus(p);
    label(p, C.panes.indexOf(p));
    return;
  }
  p.item = item;
  p.turn = turnOf(item.fullpath);
  label(p, C.panes.indexOf(p));
  const img = p.img;
  img.onload = () => {
    if (token !== p.token) return;
    img.onload = img.onerror = null;
    p.nw = img.naturalWidth; p.nh = img.naturalHeight;
    if (!p.nw) { p.status = "bad"; showStatus(p); return; }
    img.style.width = p.nw + "px";
    img.style.height = p.nh + "px";
    p.status = "ok";
    showStatus(p);
    refit(p);
    joinPanes(p);
    img.classList.add("ok");
  };
  img.onerror = () => { if (token === p.token) { p.status = "bad"; showStatus(p); } };
  img.src = fileUrl(item.fullpath);
}

// The address follows the panes, in the same history entry.
function writeIds() { replaceAddress(withList(location.hash, "compare", C.panes.map((p) => p.id))); }

// The picture before or after p's in its folder's order, in p's place.
export function stepPane(p, d) {
  if (!p || !p.listing) return;
  const list = p.listing.shown.some((x) => x.name === p.name) ? p.listing.shown : p.listing.all;
  if (list.length < 2 && list[0] && list[0].name === p.name) return;
  const i = list.findIndex((x) => x.name === p.name);
  const next = list[(((i < 0 ? (d > 0 ? -1 : 0) : i) + d) % list.length + list.length) % list.length];
  p.name = next.name;
  p.id = pictureId(C.base, p.segs, next.name);
  label(p, C.panes.indexOf(p));
  load(p);
  writeIds();
  say(next.name + ", in pane " + (C.panes.indexOf(p) + 1));
}

// p leaves the comparison; one picture at least stays.
export function dropPane(p) {
  const i = C.panes.indexOf(p);
  if (i < 0 || C.panes.length < 2) return;
  release(p);
  C.panes.splice(i, 1);
  p.el.remove();
  C.picked = Math.min(i, C.panes.length - 1);
  C.panes.forEach(label);
  showPicked();
  $("c-title").textContent = "Comparing " + plural(C.panes.length, "picture", "pictures");
  layout();
  writeIds();
  say("“" + p.name + "” dropped. " + plural(C.panes.length, "picture", "pictures") + " left.");
  C.panes[C.picked].el.focus({ preventScroll: true });
}

export function starPane(p) {
  if (!p || !p.item) return;
  const on = toggleFavourite(favouriteFor(p.item, p.segs));
  say(on ? "“" + p.name + "” is a favourite" : "“" + p.name + "” is no longer a favourite");
}
export function turnPane(p, by) {
  if (!p || !p.item) return;
  turnPicture(p.item.fullpath, by);
}
favouritesChanged.on(() => { if (C.open) C.panes.forEach(label); });
rotationsChanged.on(() => {
  if (!C.open) return;
  for (const p of C.panes) {
    if (!p.item || turnOf(p.item.fullpath) === p.turn) continue;
    p.turn = turnOf(p.item.fullpath);
    if (p.nw) joinPanes(p);
  }
});

// Each pane's buttons act on it.
panesEl.addEventListener("click", (e) => {
  const b = e.target.closest("button"), p = C.panes.find((q) => q.el.contains(e.target));
  if (!b || !p) return;
  if (b === p.prev) stepPane(p, -1);
  else if (b === p.next) stepPane(p, 1);
  else if (b === p.fav) starPane(p);
  else if (b === p.drop) dropPane(p);
});
$("c-close").addEventListener("click", closeCompare);
// Esc closes it through the page, which also mends the address.
dlg.addEventListener("cancel", (e) => { e.preventDefault(); closeCompare(); });
