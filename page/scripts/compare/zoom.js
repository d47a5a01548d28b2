// Zoom and pan in the comparison: each picture fitted whole to its pane and shown turned as it
// is kept; the pane zoomed or panned leads, and while the panes move together each other pane
// follows it, zoomed as far beyond its fit and showing under the pointer the same point of its
// picture (logic/zoom-limits.js inStep). Only transforms change: nothing is laid out again.

import { C } from "./state.js";
import { clampPan, fitScale, inStep, isZoomed, maxZoom, zoomAbout } from "../logic/zoom-limits.js";
import { turnTransform, turnedSize } from "../logic/rotation.js";

const shown = (p) => turnedSize(p.nw, p.nh, p.turn);
const viewOf = (p) => {
  const d = shown(p);
  return { scale: p.scale, fit: p.fit, tx: p.tx, ty: p.ty, dw: d.w, dh: d.h, w: p.w, h: p.h };
};

// The pane's stage as it is laid out now: its size, and its middle in the window.
function measure(p) {
  const r = p.stage.getBoundingClientRect();
  p.w = r.width; p.h = r.height; p.cx = r.left + r.width / 2; p.cy = r.top + r.height / 2;
}
// A point of the window relative to the middle of p's stage.
export const panePoint = (p, clientX, clientY) => [clientX - p.cx, clientY - p.cy];

function render(p) {
  if (!p.nw) return;
  const d = shown(p);
  Object.assign(p, clampPan(p.tx, p.ty, d.w * p.scale, d.h * p.scale, p.w, p.h));
  p.img.style.transform = turnTransform(p.tx, p.ty, p.nw, p.nh, p.turn, p.scale);
  p.el.classList.toggle("can-pan", isZoomed(p.scale, p.fit));
}

// p's picture whole in its pane.
export function fitPane(p) {
  const d = shown(p);
  p.fit = fitScale(d.w, d.h, p.w, p.h);
  p.scale = p.fit; p.tx = 0; p.ty = 0;
  render(p);
}

// The panes follow `lead`, changed about (px, py) of its stage, while they move together.
function follow(lead, px, py) {
  render(lead);
  if (!C.together || !lead.nw) return;
  const l = viewOf(lead);
  for (const p of C.panes) {
    if (p === lead || !p.nw) continue;
    Object.assign(p, inStep(l, viewOf(p), px, py));
    render(p);
  }
}
// A pane whose picture has just come: in step with the others, when they move together.
export function joinPanes(p) {
  fitPane(p);
  const lead = C.together && C.panes.find((q) => q !== p && q.nw);
  if (lead) { Object.assign(p, inStep(viewOf(lead), viewOf(p), 0, 0)); render(p); }
}

export function zoomPane(p, s, px, py) {
  if (!p.nw) return;
  Object.assign(p, zoomAbout(p, s, px, py));
  follow(p, px, py);
}
export function panPane(p, tx, ty, px, py) {
  if (!p.nw) return;
  p.tx = tx; p.ty = ty;
  follow(p, px, py);
}

// The panes changed size (the window, a pane dropped): each is measured again and keeps how far
// it was zoomed and the point at its middle.
export function refit(p) {
  const d = shown(p);
  const was = p.nw && p.fit ? { k: p.scale / p.fit, u: p.tx / (d.w * p.scale), v: p.ty / (d.h * p.scale) } : null;
  measure(p);
  if (!p.nw) return;
  fitPane(p);
  if (!was || was.k <= 1 + 1e-6) return;
  p.scale = Math.min(maxZoom(p.fit), p.fit * was.k);
  p.tx = was.u * d.w * p.scale; p.ty = was.v * d.h * p.scale;
  render(p);
}
