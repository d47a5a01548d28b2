// Image loading for the grids' tiles: a few at a time, nearest to the viewport first.
// Provides: loader (want, cancel, pump, isLoading, isWaiting).
// Uses: nextToLoad (logic/load-order.js).

const loader = {
  max: 6, queue: new Set(), active: new Set(),
  // Loads url into img, at docY on the page; onDone(ok) once it has loaded or failed.
  want(img, url, docY, onDone) {
    this.cancel(img);
    img._url = url; img._y = docY; img._done = onDone;
    this.queue.add(img);
    this.schedule();
  },
  cancel(img) {
    this.queue.delete(img);
    if (this.active.delete(img)) this.schedule();
    clearTimeout(img._guard);
    img.onload = img.onerror = null;
    if (img.hasAttribute("src")) img.removeAttribute("src");
  },
  isLoading(img) { return this.active.has(img); },
  isWaiting(img) { return this.queue.has(img); },
  schedule() {
    if (this._pending) return;
    this._pending = true;
    Promise.resolve().then(() => { this._pending = false; this.pump(); });
  },
  // Starts what may start now; called again after scrolling.
  pump() {
    if (this.active.size >= this.max || this.queue.size === 0) return;
    const mid = window.scrollY + window.innerHeight / 2;
    const reach = window.innerHeight * 0.75;
    for (const img of nextToLoad([...this.queue], this.max - this.active.size, mid, reach, (w) => w._y)) this.start(img);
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
    img.src = img._url;
  },
};
