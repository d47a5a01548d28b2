// Pointer input on the comparison's panes: the wheel zooms about the pointer, a drag pans, two
// fingers pinch, a double click zooms in or back out; the pane touched is the one picked.

import { C, panesEl } from "./state.js";
import { pickPane } from "./compare.js";
import { panPane, panePoint, zoomPane } from "./zoom.js";
import { toggleZoomTarget, wheelScale } from "../logic/zoom-limits.js";

// The pane under target; its buttons are no place to drag from.
const paneAt = (target, buttons = false) => (!buttons && target.closest("button") ? null : C.panes.find((p) => p.el.contains(target)) || null);
const pointers = new Map();
let gesture = null;

panesEl.addEventListener("pointerdown", (e) => {
  const p = paneAt(e.target);
  if (!p || (e.button !== 0 && e.pointerType === "mouse")) return;
  pickPane(C.panes.indexOf(p), true);
  panesEl.setPointerCapture(e.pointerId);
  pointers.set(e.pointerId, { x: e.clientX, y: e.clientY, p });
  const same = [...pointers.values()].filter((q) => q.p === p);
  if (same.length === 1) {
    gesture = { kind: "pan", p, x0: e.clientX, y0: e.clientY, tx: p.tx, ty: p.ty };
    p.el.classList.add("panning");
  } else if (same.length === 2) {
    const [a, b] = same;
    const [cx, cy] = panePoint(p, (a.x + b.x) / 2, (a.y + b.y) / 2);
    gesture = { kind: "pinch", p, d0: Math.hypot(a.x - b.x, a.y - b.y) || 1, s0: p.scale, cx, cy };
  }
});
panesEl.addEventListener("pointermove", (e) => {
  const at = pointers.get(e.pointerId);
  if (!at) return;
  at.x = e.clientX; at.y = e.clientY;
  if (!gesture) return;
  const p = gesture.p;
  if (gesture.kind === "pan") {
    const [px, py] = panePoint(p, e.clientX, e.clientY);
    panPane(p, gesture.tx + e.clientX - gesture.x0, gesture.ty + e.clientY - gesture.y0, px, py);
  } else {
    const [a, b] = [...pointers.values()].filter((q) => q.p === p);
    if (b) zoomPane(p, gesture.s0 * Math.hypot(a.x - b.x, a.y - b.y) / gesture.d0, gesture.cx, gesture.cy);
  }
});
function endPointer(e) {
  const at = pointers.get(e.pointerId);
  if (!at) return;
  pointers.delete(e.pointerId);
  at.p.el.classList.remove("panning");
  const left = [...pointers.values()].filter((q) => q.p === at.p);
  // One finger stays after a pinch: it pans on from where it is.
  gesture = left.length === 1 ? { kind: "pan", p: at.p, x0: left[0].x, y0: left[0].y, tx: at.p.tx, ty: at.p.ty } : null;
}
panesEl.addEventListener("pointerup", endPointer);
panesEl.addEventListener("pointercancel", endPointer);

panesEl.addEventListener("wheel", (e) => {
  const p = paneAt(e.target, true);
  if (!p) return;
  e.preventDefault();
  const [x, y] = panePoint(p, e.clientX, e.clientY);
  zoomPane(p, wheelScale(p.scale, e.deltaY, e.deltaMode), x, y);
}, { passive: false });
panesEl.addEventListener("dblclick", (e) => {
  const p = paneAt(e.target);
  if (!p) return;
  const to = toggleZoomTarget(p.scale, p.fit);
  const [x, y] = to.about ? panePoint(p, e.clientX, e.clientY) : [0, 0];
  zoomPane(p, to.scale, x, y);
});
