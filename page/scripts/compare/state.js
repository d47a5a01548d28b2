// The comparison's state and elements, shared by its files: the folder the pictures are named
// below, the panes (one picture each, with its own zoom and pan), the pane picked, whether they
// move together; and a new pane's elements.

import { $, el, icon } from "../core/dom.js";

export const dlg = $("compare"), panesEl = $("c-panes");
// open; base: the folder the address names; panes; picked: the index of the pane the keys act
// on; together: zoom and pan move every pane; pushed: opened with a history entry of its own,
// which Back leaves; back: what had focus before; listings: each folder's pictures, by key.
export const C = { open: false, base: [], panes: [], picked: 0, together: true, pushed: false, back: null, listings: new Map() };

function button(cls, iconName, label, title) {
  const b = el("button", "icon-btn " + cls);
  b.type = "button";
  b.title = title;
  b.append(icon(iconName), el("span", "sr-only", label));
  return b;
}

// A pane: its picture on a stage of its own, a message where it can't be shown, and a bar with
// its number, its name and its buttons. The picture's own size (nw x nh), its turn, and its zoom
// and pan (scale, fit, tx, ty on a stage w x h, whose middle is at cx, cy in the window).
export function makePane() {
  const root = el("div", "c-pane");
  root.tabIndex = 0;
  root.setAttribute("role", "group");
  const stage = el("div", "c-stage");
  const img = el("img");
  img.draggable = false;
  img.decoding = "async";
  img.alt = "";
  const spin = el("div", "spin c-spin");
  spin.hidden = true;
  stage.append(img, spin);
  const msg = el("div", "c-msg");
  msg.hidden = true;
  msg.append(icon("broken"), el("span"));
  const bar = el("div", "c-bar");
  const num = el("span", "c-num"), name = el("span", "c-name");
  const prev = button("c-prev", "left", "Previous picture in its folder", "Previous picture in its folder (←)");
  const next = button("c-next", "right", "Next picture in its folder", "Next picture in its folder (→)");
  const fav = button("c-fav", "star", "Favourite", "Favourite (f)");
  fav.setAttribute("aria-pressed", "false");
  const drop = button("c-drop", "close", "Drop from the comparison", "Drop from the comparison (Delete)");
  bar.append(num, name, prev, next, fav, drop);
  root.append(stage, msg, bar);
  return {
    id: "", segs: [], name: "", el: root, stage, img, spin, msg, num, nameEl: name, prev, next, fav, drop,
    item: null, listing: null, status: "loading", nw: 0, nh: 0, turn: 0,
    scale: 1, fit: 1, tx: 0, ty: 0, w: 0, h: 0, cx: 0, cy: 0, token: 0,
  };
}
