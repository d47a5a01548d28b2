// Picking pictures in the view shown: a check on each picture's tile; in select mode a click or
// Space picks, Shift with a click or the arrows draws a range, Ctrl (Cmd) with a click picks
// without the mode, a long press on a touch screen starts it, Ctrl+A picks all the filter shows,
// Esc ends it. The view gives what can be picked: { items() (in its order), idOf(item) (its name
// in the address), grids() (those of its picture tiles), source (the viewer's source over its
// pictures) }. In select mode its grids are multi-select ARIA grids, each tile a row whose
// aria-selected says whether it is picked, and every change is said.

import { $, el, icon } from "../core/dom.js";
import { makeEmitter } from "../core/emitter.js";
import { announce } from "../core/notes.js";
import { isSelected, rangeAnchor, selectOnly, selectRange, selecting, selectionChanged, setSelecting, toggleSelected } from "../model/selection.js";
import { rangeOf, selectionSaid } from "../logic/picking.js";

// A press held this long without moving picks the picture under the finger.
const LONG_PRESS_MS = 500, LONG_PRESS_SLOP = 10;
const selectBtn = $("select-btn");
let view = null;

// fn() after the tiles, the button and the grids show the selection afresh: the bar follows.
export const selectionShown = makeEmitter();

// The view shown hands in what it lets be picked, or null.
export function useSelection(v) {
  if (view && view !== v) showGrids(false, true);
  view = v || null;
  refresh();
}
export const selectionView = () => view;

// The pictures picked among those the view shows, in its order.
export function pickedItems() {
  if (!view || !selecting()) return [];
  return view.items().filter((x) => isSelected(view.idOf(x)));
}

// A picture's tile, as its grid fills it: row is the grid's element for item (its tab stop),
// pic the picture in it that takes the check and the clicks.
export function markSelectable(row, item, pic = row) {
  if (!row._check) {
    const check = el("span", "check");
    check.appendChild(icon("check"));
    pic.appendChild(check);
    pic.dataset.pick = "";
    row.dataset.sel = "";
    row._check = check; row._selPic = pic; row._role = row.getAttribute("role");
  }
  row._selItem = item;
  showTile(row, selecting() && !!view);
  later();
}

// A group's heading in a grid, as the grid fills it: in select mode a grid holds rows alone, so
// the heading is a row, its cell the row's header (parts/timeline.js).
export function markSelectableHeading(h) {
  if (h._role === undefined) h._role = h.getAttribute("role");
  showHeadingRole(h, selecting() && !!view);
}
function showHeadingRole(h, on) {
  attr(h, "role", on ? "row" : h._role);
  const cell = h.querySelector(".gh-cell");
  if (cell) attr(cell, "role", on ? "rowheader" : null);
}

// Attributes change only when they differ, and a tile's classes are the view's own: the grids'
// observers follow those.
function attr(e, name, value) {
  if (value === null) { if (e.hasAttribute(name)) e.removeAttribute(name); }
  else if (e.getAttribute(name) !== value) e.setAttribute(name, value);
}

// In select mode a tile is no link: a row of the grid that holds the check or its picture and
// folder as cells, picked or not. Its links come back with the mode's end.
function showTile(row, on) {
  const picked = on && isSelected(view.idOf(row._selItem));
  attr(row._selPic, "data-pick", picked ? "picked" : "");
  const inner = [...row.querySelectorAll("a")];
  for (const a of row.tagName === "A" ? [row, ...inner] : inner) {
    if (on && a.hasAttribute("href")) { a.dataset.href = a.getAttribute("href"); a.removeAttribute("href"); }
    else if (!on && a.dataset.href !== undefined) {
      if (!a.hasAttribute("href")) a.setAttribute("href", a.dataset.href);
      delete a.dataset.href;
    }
  }
  for (const a of inner) attr(a, "role", on ? "gridcell" : null);
  const cell = on && !inner.length;
  attr(row._check, "role", cell ? "gridcell" : null);
  attr(row._check, "aria-hidden", cell ? null : "true");
  attr(row, "role", on ? "row" : row._role);
  attr(row, "aria-selected", on ? String(picked) : null);
}

// The view's grids say whether they are multi-select grids; `tiles`: their tiles on screen too.
function showGrids(on, tiles) {
  if (!view) return;
  for (const g of view.grids()) {
    const h = g.host;
    if (h._role === undefined) h._role = h.getAttribute("role");
    attr(h, "role", on ? "grid" : h._role);
    attr(h, "aria-multiselectable", on ? "true" : null);
    if (tiles) for (const t of g.tiles.values()) if (t._check) showTile(t, on);
    for (const head of h.querySelectorAll(".group-head")) if (head._role !== undefined) showHeadingRole(head, on);
  }
}

// After a change of the selection everything shows it; after tiles were drawn (each shows itself
// as it is filled), the button, the grids (a view may make new ones) and the bar.
function refresh(tiles = true) {
  const on = selecting() && !!view;
  if (document.body.classList.contains("selecting") !== on) document.body.classList.toggle("selecting", on);
  const any = !!view && view.items().length > 0;
  selectBtn.hidden = !any && !on;
  attr(selectBtn, "aria-pressed", String(on));
  showGrids(on, tiles);
  selectionShown.emit();
}
let frame = 0;
function later() {
  if (frame) return;
  frame = requestAnimationFrame(() => { frame = 0; refresh(false); });
}

selectionChanged.on(({ kind, id, picked, count }) => {
  refresh();
  if (kind === "view") return;
  const shown = pickedItems().length;
  const total = view ? view.items().length : 0;
  // Restored from the address, the pictures may not be listed yet: the address's count.
  const said = selectionSaid(kind, id ? id.split("/").pop() : "", picked, kind === "address" ? Math.max(shown, count) : shown, total);
  announce(said);
});

// ---- Pointer --------------------------------------------------------------------------------
// The tile (the grid's element) of the picture under target, in a grid of the view.
function rowAt(target) {
  const row = view && target && target.closest ? target.closest("[data-sel]") : null;
  return row && gridOf(row) && row._selPic.contains(target) && !target.closest(".star") ? row : null;
}
const gridOf = (row) => view.grids().find((g) => g.host.contains(row)) || null;
const idOfRow = (row) => view.idOf(row._selItem);

// Every picture from the anchor (the tile last picked, or the grid's tab stop) to row.
function rangeTo(row) {
  const g = gridOf(row), ids = view.items().map(view.idOf);
  const active = g.items[g.active];
  const from = rangeAnchor() !== null && ids.includes(rangeAnchor()) ? rangeAnchor() : active ? view.idOf(active) : null;
  selectRange(from === null ? idOfRow(row) : from, rangeOf(ids, from, idOfRow(row)));
}

// Focus follows the tile clicked, so that the keys go on from it.
function focusRow(row) {
  const g = gridOf(row);
  g.setActive(+row.dataset.index);
  row.focus({ preventScroll: true });
}

const press = { timer: 0, x: 0, y: 0, long: false };
document.addEventListener("click", (e) => {
  const row = e.button === 0 ? rowAt(e.target) : null;
  if (!row) return;
  if (press.long) { press.long = false; e.preventDefault(); e.stopPropagation(); return; }
  if (e.shiftKey) rangeTo(row);
  else if (e.ctrlKey || e.metaKey || selecting() || e.target.closest(".check")) toggleSelected(idOfRow(row));
  else return;
  e.preventDefault();
  e.stopPropagation();
  focusRow(row);
}, true);
// Shift with a click draws a range, not a selection of the captions' text.
document.addEventListener("mousedown", (e) => { if (e.shiftKey && rowAt(e.target)) e.preventDefault(); }, true);

// A long press on a touch screen picks the picture (and starts select mode); the tap that may
// follow it is not a second one, nor does the browser's menu open.
document.addEventListener("pointerdown", (e) => {
  press.long = false;
  clearTimeout(press.timer);
  press.timer = 0;
  const row = e.pointerType === "touch" ? rowAt(e.target) : null;
  if (!row) return;
  press.x = e.clientX; press.y = e.clientY;
  press.timer = setTimeout(() => {
    press.timer = 0;
    press.long = true;
    toggleSelected(idOfRow(row));
    focusRow(row);
  }, LONG_PRESS_MS);
}, true);
document.addEventListener("pointermove", (e) => {
  if (press.timer && Math.hypot(e.clientX - press.x, e.clientY - press.y) > LONG_PRESS_SLOP) { clearTimeout(press.timer); press.timer = 0; }
}, true);
for (const type of ["pointerup", "pointercancel"]) document.addEventListener(type, () => { clearTimeout(press.timer); press.timer = 0; }, true);
document.addEventListener("contextmenu", (e) => { if (press.long || press.timer) e.preventDefault(); }, true);
document.addEventListener("keydown", () => { press.long = false; }, true);

// ---- Keys -----------------------------------------------------------------------------------
const RANGE_KEYS = ["ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp", "Home", "End", "PageDown", "PageUp"];

// The view's keys for picking (core/keys.js hands them over before the view's own): true when
// one acted.
export function selectionKeys(e, { typing }) {
  if (!view || typing || e.altKey) return false;
  const items = view.items();
  if (e.ctrlKey || e.metaKey) {
    if (e.shiftKey || (e.key !== "a" && e.key !== "A") || !items.length) return false;
    selectOnly(items.map(view.idOf));
    return true;
  }
  if (e.key === "Escape" && selecting()) { setSelecting(false); return true; }
  if (e.key === "s" && (items.length || selecting())) { setSelecting(!selecting()); return true; }
  const t = document.activeElement, row = t && t.closest ? t.closest("[data-sel]") : null;
  if (!row || !gridOf(row)) return false;
  if ((e.key === " " || e.key === "Enter") && selecting()) { toggleSelected(idOfRow(row)); return true; }
  if (e.shiftKey && RANGE_KEYS.includes(e.key)) return extendRange(row, e.key);
  return false;
}

// Shift and a key that moves: focus moves as the key alone would, and the range runs from the
// anchor (or from where focus was) to where it went.
function extendRange(row, key) {
  const g = gridOf(row);
  const from = rangeAnchor() !== null && selecting() ? rangeAnchor() : idOfRow(row);
  const { to, col } = g.keyTarget(key, g.active);
  if (to === null) return false;
  if (to === "below" || to === "above") {
    const leave = to === "below" ? g.o.below : g.o.above;
    if (!leave || !leave(col)) return true;
  } else g.focusItem(to);
  const now = document.activeElement, at = now && now.closest ? now.closest("[data-sel]") : null;
  if (at && gridOf(at)) selectRange(from, rangeOf(view.items().map(view.idOf), from, idOfRow(at)));
  return true;
}

selectBtn.addEventListener("click", () => setSelecting(!selecting()));
