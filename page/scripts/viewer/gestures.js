// Pointer input on the viewer's stage: drag to pan, pinch to zoom, swipe to move on touch
// screens, pull down to close.

import { V, stage, vimg } from "./state.js";
import { closeViewer } from "./viewer.js";
import { step } from "./show.js";
import { render, stagePoint, zoomTo } from "./zoom.js";
import { isZoomed, swipeAction } from "../logic/zoom-limits.js";

const pointers = new Map();
let gesture = null;
stage.addEventListener("pointerdown", (e) => {
  if (e.button !== 0 && e.pointerType === "mouse") return;
  stage.setPointerCapture(e.pointerId);
  pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
  if (pointers.size === 1) {
    gesture = { kind: isZoomed(V.scale, V.fit) ? "pan" : "swipe", x0: e.clientX, y0: e.clientY, tx: V.tx, ty: V.ty, t0: performance.now(), touch: e.pointerType !== "mouse" };
    if (gesture.kind === "pan") stage.classList.add("panning");
  } else if (pointers.size === 2) {
    const [a, b] = [...pointers.values()];
    const [cx, cy] = stagePoint({ clientX: (a.x + b.x) / 2, clientY: (a.y + b.y) / 2 });
    gesture = { kind: "pinch", d0: Math.hypot(a.x - b.x, a.y - b.y) || 1, s0: V.scale, cx, cy };
  }
});
stage.addEventListener("pointermove", (e) => {
  if (!pointers.has(e.pointerId)) return;
  pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
  if (!gesture) return;
  if (gesture.kind === "pan") {
    V.tx = gesture.tx + e.clientX - gesture.x0;
    V.ty = gesture.ty + e.clientY - gesture.y0;
    vimg.classList.add("zooming");
    render();
  } else if (gesture.kind === "pinch" && pointers.size === 2) {
    const [a, b] = [...pointers.values()];
    zoomTo(gesture.s0 * Math.hypot(a.x - b.x, a.y - b.y) / gesture.d0, gesture.cx, gesture.cy, false);
  }
});
function endPointer(e) {
  if (!pointers.delete(e.pointerId)) return;
  stage.classList.remove("panning");
  if (gesture && gesture.kind === "swipe" && gesture.touch && pointers.size === 0) {
    const act = swipeAction(e.clientX - gesture.x0, e.clientY - gesture.y0, performance.now() - gesture.t0);
    if (act === "close") closeViewer(false);
    else if (act) step(act);
  }
  if (pointers.size === 0) gesture = null;
  else if (pointers.size === 1 && isZoomed(V.scale, V.fit)) {
    // One finger stays after a pinch: it pans on from where it is.
    const [p] = [...pointers.values()];
    gesture = { kind: "pan", x0: p.x, y0: p.y, tx: V.tx, ty: V.ty };
  } else gesture = null;
}
stage.addEventListener("pointerup", endPointer);
stage.addEventListener("pointercancel", endPointer);
