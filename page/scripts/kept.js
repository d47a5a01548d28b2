// Loaded pictures kept for the tiles that come back, and showing a picture in a tile.
// Provides: showPicture, keepLoaded.
// Uses: loader (loader.js), el (dom.js), KEPT, guessBytes, nextToDrop (logic/kept-budget.js).

// A loaded camera photo holds its whole file in the page's memory, and Chromium hands that
// memory back only in a garbage collection, at some 1.5 ms per megabyte in one pause of the
// main thread. So a tile that leaves the screen passes its loaded picture to this cache rather
// than dropping it: scrolling back shows it again with no second load or decode. Past the
// budget the pictures shown longest ago go, a few at a time, and no more until the collector
// has taken those, so that a single pause stays short.
const kept = {
  bytes: 0, map: new Map(), dropping: 0,
  loading: new Map(), // url -> picture still loading for a tile that has gone
  spare: [],          // second copies, dropped first
  gone: typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry(() => { kept.dropping--; kept.trim(); }) : null,
  // The loaded picture for url, now owned by the caller, or null.
  take(url) {
    const e = this.map.get(url);
    if (!e) return null;
    this.map.delete(url);
    this.bytes -= e.bytes;
    return e.img;
  },
  give(url, img) {
    if (this.map.has(url)) { this.spare.push(img); this.trim(); return; }
    const bytes = guessBytes(img.naturalWidth, img.naturalHeight);
    this.map.set(url, { img, bytes });
    this.bytes += bytes;
    this.trim();
  },
  trim() {
    let what;
    while ((what = nextToDrop({ spare: this.spare.length, bytes: this.bytes, count: this.map.size, dropping: this.dropping }, KEPT))) {
      let img;
      if (what === "spare") img = this.spare.shift();
      else {
        const [url, e] = this.map.entries().next().value;
        this.map.delete(url);
        this.bytes -= e.bytes;
        img = e.img;
      }
      if (this.gone) { this.dropping++; this.gone.register(img, 0); }
    }
  },
};

// For a tile whose picture element is img: a fresh element in its place, and img itself kept
// when it holds a loaded picture.
// A picture still loading finishes first: most of its file is read already, and dropping it
// would cost a collection as well.
function keepLoaded(img) {
  const url = img._url;
  const loading = loader.isLoading(img);
  const loaded = !loading && url && img.getAttribute("src") === url && img.complete && img.naturalWidth > 0 &&
    !loader.isWaiting(img);
  if (!loaded && !loading) { loader.cancel(img); return img; }
  // A new element, not a clone: a clone would start on the picture again.
  const fresh = el("img");
  fresh.loading = img.loading; fresh.decoding = img.decoding; fresh.draggable = false; fresh.alt = img.alt;
  img.replaceWith(fresh);
  if (loading) {
    kept.loading.set(url, img);
    img._done = (ok) => {
      if (kept.loading.get(url) === img) kept.loading.delete(url);
      if (ok) kept.give(url, img); else img.removeAttribute("src");
    };
  }
  else { img._done = null; kept.give(url, img); }
  return fresh;
}

// Puts the kept picture for url in place of the tile's element img; returns it, or null.
function reuseLoaded(img, url) {
  const old = kept.take(url);
  if (!old) return null;
  loader.cancel(img);
  old.alt = img.alt;
  img.replaceWith(old);
  return old;
}

// Shows the picture at url in tile a (its picture element a._img, at y on the page): the kept
// one when there is one, else a fresh load. done(ok) once it shows or failed.
function showPicture(a, url, y, done) {
  const loading = kept.loading.get(url);
  if (loading) {
    // Back before its picture finished loading: the same load carries on for it.
    kept.loading.delete(url);
    loader.cancel(a._img);
    loading.alt = a._img.alt;
    a._img.replaceWith(loading);
    a._img = loading;
    loading._done = done;
    return;
  }
  const old = reuseLoaded(a._img, url);
  if (old) { a._img = old; done(true); } else loader.want(a._img, url, y, done);
}
