// The pictures picked in the view shown: each named as in the address (its path below the
// folder the address names), whether select mode is on, and where a range starts. A selection
// belongs to one view (logic/routes.js viewKeyOf) and ends when the view changes. While it is
// small enough it is carried in every address of its view, so that Back, Forward and a reload
// find it; a larger one lasts while the view does.

import { carryInAddress, replaceAddress } from "../core/address.js";
import { makeEmitter } from "../core/emitter.js";
import { listFits, listIn, viewKeyOf, withList } from "../logic/routes.js";

// key: the view's; ids: the pictures picked, in the order picked; on: select mode; anchor: the
// picture a range runs from; before: the pictures picked before the range being drawn.
const sel = { key: null, ids: new Set(), on: false, anchor: null, before: null };

// fn({ kind, id, picked, count }) after every change: kind "toggle", "range", "all", "clear",
// "mode" (select mode on, nothing picked), "address" (Back, Forward or a reload) or "view"
// (another view, which starts with none).
export const selectionChanged = makeEmitter();

export const selecting = () => sel.on;
export const isSelected = (id) => sel.ids.has(id);
export const rangeAnchor = () => sel.anchor;

function changed(kind, more = {}) {
  replaceAddress(location.hash);
  selectionChanged.emit({ kind, count: sel.ids.size, ...more });
}

// Select mode on, nothing picked yet; or off, and the selection gone.
export function setSelecting(on) {
  if (on === sel.on && (on || !sel.ids.size)) return;
  sel.on = on;
  sel.ids = new Set();
  sel.anchor = sel.before = null;
  changed(on ? "mode" : "clear");
}

// Picks id, or lets it go; select mode comes on with it. A range starts from it.
export function toggleSelected(id) {
  const picked = !sel.ids.has(id);
  if (picked) sel.ids.add(id); else sel.ids.delete(id);
  sel.on = true;
  sel.anchor = id;
  sel.before = null;
  changed("toggle", { id, picked });
}

// The range `ids` (from the anchor to where it reaches now) on top of what was picked before the
// range began: a range drawn further and back again leaves what it passed over as it was.
export function selectRange(anchor, ids) {
  if (sel.anchor !== anchor || !sel.before) { sel.anchor = anchor; sel.before = new Set(sel.ids); }
  sel.ids = new Set(sel.before);
  for (const id of ids) sel.ids.add(id);
  sel.on = true;
  changed("range");
}

// Exactly these are picked (everything the filter shows).
export function selectOnly(ids) {
  sel.ids = new Set(ids);
  sel.on = true;
  sel.anchor = sel.before = null;
  changed("all");
}

// The address of the view shown carries the selection while it fits.
carryInAddress((hash) => {
  if (sel.key === null || viewKeyOf(hash) !== sel.key) return hash;
  const ids = [...sel.ids];
  return withList(hash, "select", sel.on && listFits(ids) ? ids : null);
});

// Called as the address changes, before the view shown follows it: another view ends the
// selection; an address of this view with a selection in it (Back, Forward, a reload) brings it.
// An address of this view without one keeps what there is: the selection may be too large for
// the address, or an address was written that does not carry it.
export function followAddress(hash = location.hash) {
  const listed = listIn(hash, "select"), list = listed && [...new Set(listed)];
  const key = viewKeyOf(hash);
  if (key !== sel.key) {
    const had = sel.on;
    Object.assign(sel, { key, ids: new Set(list || []), on: !!list, anchor: null, before: null });
    if (had || list) selectionChanged.emit({ kind: list ? "address" : "view", count: sel.ids.size });
    return;
  }
  if (!list || (sel.on && list.join("\0") === [...sel.ids].join("\0"))) return;
  Object.assign(sel, { ids: new Set(list), on: true, anchor: null, before: null });
  selectionChanged.emit({ kind: "address", count: sel.ids.size });
}
