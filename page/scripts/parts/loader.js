// Image loading for the grids' tiles: whatever meets the view at once, then a few at a time
// nearest to it; nothing new while the view is swept past.

import { nextToLoad, waitState } from "../logic/load-order.js";

export const loader = {
  max: 6, queue: new Set(), active: new Set(),
  moves: [], // [time, scrollY] of the view at the recent pumps
  // Loads url into img, at docY on the page; onDone(ok) once it has loaded or failed.
  want(img, url, docY, onDone) {
    this.cancel(img);
    img._url = url; img._y = docY; img._done = onDone;
    img._since = performance.now();
    img._fromY = window.scrollY;
    img._madeMoving = this.movedWithin(200);
    this.queue.add(img);
    this.schedule();
  },
  cancel(img) {
    this.queue.delete(img);
    this.release(img);
    img.onload = img.onerror = null;
    if (img.hasAttribute("src")) img.removeAttribute("src");
  },
  // The load of img goes on, but no longer holds one of the loader's places: its tile has gone.
  release(img) {
    clearTimeout(img._guard);
    if (this.active.delete(img)) this.schedule();
  },
  // Whether the view moved in the last `ms`: between the page's recent frames, or since the last.
  movedWithin(ms) {
    const since = performance.now() - ms, m = this.moves;
    if (m.length && m[m.length - 1][1] !== window.scrollY) return true;
    for (let i = m.length - 1; i > 0 && m[i][0] >= since; i--) if (m[i][1] !== m[i - 1][1]) return true;
    return false;
  },
  // The view's place was set by the page (a folder opened where it was left), not swept to:
  // what waits there may start at once.
  rest() {
    const now = performance.now(), y = window.scrollY;
    this.moves = [[now - 1000, y], [now, y]];
    for (const img of this.queue) img._madeMoving = false;
    this.schedule();
  },
  isLoading(img) { return this.active.has(img); },
  isWaiting(img) { return this.queue.has(img); },
  // Pumps as soon as this task is done while the view rests (the first screen starts at once);
  // while it moves, at the next frame, when the view's place and the tiles are those the user
  // sees.
  schedule() {
    if (this._pending) return;
    this._pending = true;
    const go = () => { this._pending = false; this.pump(); };
    if (this.movedWithin(300)) requestAnimationFrame(go); else Promise.resolve().then(go);
  },
  // Starts what may start now; called again after scrolling, in a frame.
  pump() {
    const now = performance.now();
    this.moves.push([now, window.scrollY]);
    while (this.moves.length > 2 && this.moves[1][0] < now - 1000) this.moves.shift();
    if (this.queue.size === 0) return;
    const viewH = window.innerHeight, y = window.scrollY;
    const boxes = new Map(), ready = [];
    let later = false;
    for (const img of this.queue) {
      const st = waitState({ since: img._since, fromY: img._fromY, madeMoving: img._madeMoving }, now, y, viewH);
      if (st === "again") { img._since = now; img._fromY = y; }
      if (st !== "go") { later = true; continue; }
      ready.push(img);
      const r = img.isConnected ? img.getBoundingClientRect() : null;
      // Not laid out (yet): its place on the page stands for it.
      boxes.set(img, r && r.height > 0 ? r : { top: img._y - y, bottom: img._y - y + 1 });
    }
    // Once the view rests, the pictures that stay on it load.
    if (later) { clearTimeout(this._rest); this._rest = setTimeout(() => this.schedule(), 100); }
    const pick = nextToLoad(ready, { busy: this.active.size, most: this.max, viewH, reach: viewH * 0.75 },
      (img) => boxes.get(img));
    for (const img of pick) this.start(img);
  },
  start(img) {
    this.queue.delete(img);
    this.active.add(img);
    const finish = (ok) => {
      clearTimeout(img._guard);
      img.onload = img.onerror = null;
      if (this.active.delete(img)) this.schedule();
      if (img._done) img._done(ok);
    };
    img.onload = () => finish(img.naturalWidth > 0);
    img.onerror = () => finish(false);
    // A load that never ends frees its place after a while.
    img._guard = setTimeout(() => { if (this.active.delete(img)) this.schedule(); }, 15000);
    // The loader picks what loads and when; a lazy image would wait for the browser as well.
    img.loading = "eager";
    img.src = img._url;
  },
};
