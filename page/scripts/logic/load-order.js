// The image loader's choice of what to start next, and when a picture scrolled to is worth
// loading.

// Of the waiting pictures, those to start now: every one that meets the view at once (the
// browser decodes them side by side), then, while fewer than `most` loads were running before
// (`busy`), the nearest to the view's middle of those within `reach` of it; the rest wait
// until scrolled near. boxOf gives a waiting picture's top and bottom relative to the view,
// viewH its height. Equally near ones keep their order.
export function nextToLoad(waiting, { busy, most, viewH, reach }, boxOf) {
  const mid = viewH / 2;
  const visible = [], near = [];
  for (const w of waiting) {
    const b = boxOf(w);
    if (b.bottom > 0 && b.top < viewH) visible.push(w);
    else {
      const d = Math.abs((b.top + b.bottom) / 2 - mid);
      if (d <= reach) near.push({ w, d });
    }
  }
  near.sort((a, b) => a.d - b.d);
  const free = Math.max(0, most - busy);
  return visible.concat(near.slice(0, free).map((n) => n.w));
}

// Whether a waiting picture may start: "go" at once when its tile came while the view was at
// rest (the first screen, a folder opened), else once the view has stayed within `drift` views
// of where it was for `dwell` ms; "again" when the view has moved on since (the wait starts
// over from here); else "wait". A sweep through a folder so loads nothing until it stops, however
// seldom a busy page gets to draw a frame: each camera photo loaded and dropped again costs the
// collector some 20 ms. w: { since, fromY, madeMoving } (when and where its wait began, whether
// the view was moving then); y: the view's place now; viewH: its height.
export function waitState(w, now, y, viewH, dwell = 200, drift = 0.3) {
  if (!w.madeMoving) return "go";
  if (Math.abs(y - w.fromY) > drift * viewH) return "again";
  return now - w.since >= dwell ? "go" : "wait";
}
