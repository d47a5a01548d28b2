// The viewer's zoom and pan limits and its gestures' decisions, from sizes in pixels.
// Scale 1 is the picture's own size; "fit" shows it whole, never enlarged.

// nw × nh: the picture's own size (0 before it loads); w × h: the stage.
export const fitScale = (nw, nh, w, h) => nw ? Math.min(1, w / nw, h / nh) : 1;
export const maxZoom = (fit) => Math.max(8, fit * 2);
// Zoomed in past the fit, which is when the picture can be panned.
export const isZoomed = (scale, fit) => scale > fit + 1e-6;

// Zooms view ({ scale, fit, tx, ty }) to scale s, kept between the fit and maxZoom, keeping the
// point (px, py), relative to the stage centre, in place.
export function zoomAbout(view, s, px, py) {
  s = Math.max(view.fit, Math.min(maxZoom(view.fit), s));
  const k = s / view.scale;
  return { scale: s, tx: px - (px - view.tx) * k, ty: py - (py - view.ty) * k };
}

// The offset (tx, ty) of a picture shown iw × ih on a w × h stage, kept so that no edge comes
// inside the stage while the picture is larger than it, and centred where it is smaller.
export function clampPan(tx, ty, iw, ih, w, h) {
  const mx = Math.max(0, (iw - w) / 2), my = Math.max(0, (ih - h) / 2);
  return { tx: Math.max(-mx, Math.min(mx, tx)), ty: Math.max(-my, Math.min(my, ty)) };
}

// "Fit" while a picture larger than the stage is shown whole, else the scale in per cent.
export const zoomLabel = (scale, fit) => Math.abs(scale - fit) < 1e-6 && fit < 1 ? "Fit" : Math.round(scale * 100) + "%";

// A double click zooms out to the fit, or in: to actual size, or twice that for a picture that
// fits at actual size. `about` says whether the clicked point stays in place.
export function toggleZoomTarget(scale, fit) {
  if (isZoomed(scale, fit)) return { scale: fit, about: false };
  return { scale: fit >= 1 ? 2 : 1, about: true };
}

// The scale after one wheel step; deltaMode 1 counts lines of about 16 pixels.
export const wheelScale = (scale, deltaY, deltaMode) => scale * Math.exp(-(deltaMode === 1 ? deltaY * 16 : deltaY) * 0.0018);

// A touch swipe that ended after moving (dx, dy) in ms milliseconds: 1 (the next picture), -1
// (the previous one), "close" (a pull down) or null.
export function swipeAction(dx, dy, ms) {
  if (Math.abs(dx) > 50 && Math.abs(dx) > 1.5 * Math.abs(dy) && ms < 1000) return dx < 0 ? 1 : -1;
  if (dy > 90 && dy > 2 * Math.abs(dx)) return "close";
  return null;
}

// Zoom and pan in step: follower ({ fit, dw, dh, w, h }: its fit, its picture's shown size at
// scale 1 and its stage) zoomed as far beyond its fit as lead ({ scale, fit, tx, ty, dw, dh }) is
// beyond its own, and panned so that under the point (px, py), relative to the stage centre, lies
// the same point of its picture as of lead's, as near as its edges let it. Returns { scale, tx, ty }.
export function inStep(lead, follower, px, py) {
  const scale = Math.max(follower.fit, Math.min(maxZoom(follower.fit), follower.fit * (lead.scale / lead.fit)));
  const fw = follower.dw * scale, fh = follower.dh * scale;
  if (!lead.dw || !follower.dw) return { scale, tx: 0, ty: 0 };
  // The point under (px, py) as a fraction of lead's picture, from its middle.
  const u = (px - lead.tx) / (lead.dw * lead.scale), v = (py - lead.ty) / (lead.dh * lead.scale);
  const pan = clampPan(px - u * fw, py - v * fh, fw, fh, follower.w, follower.h);
  return { scale, tx: pan.tx, ty: pan.ty };
}
