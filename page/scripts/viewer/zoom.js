// Zoom and pan in the viewer: the picture fitted to the stage, zoomed about a point, panned
// within its edges, shown turned as it is kept; double click and the wheel.

import { V, stage, syncViewerControls, vimg } from "./state.js";
import { $ } from "../core/dom.js";
import { clampPan, fitScale, isZoomed, toggleZoomTarget, wheelScale, zoomAbout, zoomLabel } from "../logic/zoom-limits.js";
import { turnTransform, turnedSize } from "../logic/rotation.js";

function stageSize() { return { w: stage.clientWidth, h: stage.clientHeight }; }
export function fitToStage() {
  const { w, h } = stageSize(), shown = turnedSize(V.nw, V.nh, V.turn);
  V.fit = fitScale(shown.w, shown.h, w, h);
  V.scale = V.fit; V.tx = 0; V.ty = 0;
  render();
}
export function render() {
  if (!V.nw) return;
  const { w, h } = stageSize();
  const iw = V.nw * V.scale, ih = V.nh * V.scale, shown = turnedSize(iw, ih, V.turn);
  Object.assign(V, clampPan(V.tx, V.ty, shown.w, shown.h, w, h));
  vimg.style.width = iw + "px";
  vimg.style.height = ih + "px";
  vimg.style.transform = turnTransform(V.tx, V.ty, iw, ih, V.turn);
  stage.classList.toggle("can-pan", isZoomed(V.scale, V.fit));
  updateZoomLabel();
}
export function updateZoomLabel() {
  syncViewerControls();
  $("v-zoom").textContent = V.nw ? zoomLabel(V.scale, V.fit) : "–";
}
// Zooms to scale s keeping the point (px, py), relative to the stage centre, in place; without
// `animate` the picture follows at once (a pinch, the wheel).
export function zoomTo(s, px, py, animate) {
  if (!V.nw) return;
  Object.assign(V, zoomAbout(V, s, px, py));
  vimg.classList.toggle("zooming", !animate);
  render();
}
export function zoomBy(f) { zoomTo(V.scale * f, 0, 0, true); }
export function toggleZoom(px, py) {
  const to = toggleZoomTarget(V.scale, V.fit);
  if (to.about) zoomTo(to.scale, px || 0, py || 0, true); else zoomTo(to.scale, 0, 0, true);
}
// A pointer's place relative to the stage centre.
export function stagePoint(e) {
  const r = stage.getBoundingClientRect();
  return [e.clientX - r.left - r.width / 2, e.clientY - r.top - r.height / 2];
}
stage.addEventListener("dblclick", (e) => { const [x, y] = stagePoint(e); toggleZoom(x, y); });
stage.addEventListener("wheel", (e) => {
  e.preventDefault();
  const [x, y] = stagePoint(e);
  zoomTo(wheelScale(V.scale, e.deltaY, e.deltaMode), x, y, false);
}, { passive: false });
// The stage changes size with the window, the info panel and the slideshow: the picture is
// fitted again, or stays zoomed as far as it was.
function refit() {
  if (!V.open || !V.nw) return;
  const keep = isZoomed(V.scale, V.fit), s = V.scale;
  fitToStage();
  if (keep) zoomTo(s, 0, 0, false);
}
if (window.ResizeObserver) new ResizeObserver(refit).observe(stage);
else window.addEventListener("resize", refit);
