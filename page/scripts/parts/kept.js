// Loaded pictures kept for the tiles that come back, and showing a picture in a tile.

import { loader } from "./loader.js";
import { el } from "../core/dom.js";
import { keptLimits, guessBytes, nextToDrop } from "../logic/kept-budget.js";

// A tile that leaves the screen passes its loaded picture to this cache rather than dropping
// it: scrolling back shows it again with no second load or decode. Past the budget the
// pictures shown longest ago go, a few at a time, the next only once the collector has taken
// those (a FinalizationRegistry says when); the loader, which loads nothing while the view is
// swept past, keeps that pace enough for a scroll through a whole camera roll.
// Pictures that come in faster still (a view that rests on screen after screen of camera
// photos) go regardless past a ceiling. Firefox frees a picture as its element lets go, and
// slows down the more loaded pictures it holds, so the ceiling there is twice the budget.
// Chromium (Blink, the engine that has navigator.userAgentData) frees one only in a full
// collection of the page's heap, at some 3 ms per MB of its file in one pause of the main
// thread: a looking pace loads some 90 camera photos a second, so every photo let go faster
// than the collector's few lands in a pause of seconds. There a folder of up to a few hundred
// photos is kept whole once loaded, as a plain grid keeps it, and let go only at the
// collector's pace; a larger one keeps the bound (logic/kept-budget.js).
const freedByCollection = typeof navigator === "object" && "userAgentData" in navigator;
const kept = {
  bytes: 0, map: new Map(), dropping: 0,
  pictures: () => 0, // the pictures of the folder shown (countPicturesBy)
  gone: typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry(() => { kept.dropping--; kept.trim(); }) : null,
  loading: new Map(), // url -> picture still loading for a tile that has gone
  spare: [],          // second copies, dropped first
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
    const limits = keptLimits(freedByCollection, this.pictures());
    while ((what = nextToDrop({ spare: this.spare.length, bytes: this.bytes, count: this.map.size, dropping: this.dropping }, limits))) {
      let img;
      if (what === "spare") img = this.spare.shift();
      else {
        const [url, e] = this.map.entries().next().value;
        this.map.delete(url);
        this.bytes -= e.bytes;
        img = e.img;
      }
      this.release(img);
      if (this.gone) { this.dropping++; this.gone.register(img, 0); }
    }
  },
  // Lets go of a loaded picture that no tile shows.
  release(img) {
    img.removeAttribute("src");
  },
};

// fn() tells how many pictures the folder shown has: a folder that fits whole is kept whole
// where that spares the collector's pauses.
export function countPicturesBy(fn) { kept.pictures = fn; }

// For a tile whose picture element is img: a fresh element in its place, and img itself kept
// when it holds a loaded picture.
// A picture still loading finishes first: most of its file is read already, and dropping it
// would cost a collection as well. It no longer holds a place in the loader, whose places are
// for the tiles there are: a load that takes long (a slow disk, a file that never ends) would
// otherwise keep the next folder's tiles blank until the loader's guard gives up on it. Only a
// few such loads go on at a time; past them the oldest is stopped.
const HANDED_OVER = 12;
export function keepLoaded(img) {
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
    loader.release(img);
    const old = kept.loading.get(url);
    if (old) stopLoad(old);
    kept.loading.delete(url);
    kept.loading.set(url, img);
    if (kept.loading.size > HANDED_OVER) {
      const [first, im] = kept.loading.entries().next().value;
      kept.loading.delete(first);
      stopLoad(im);
    }
    img._done = (ok) => {
      if (kept.loading.get(url) === img) kept.loading.delete(url);
      if (ok) kept.give(url, img); else img.removeAttribute("src");
    };
  }
  else { img._done = null; kept.give(url, img); }
  return fresh;
}

function stopLoad(img) {
  img.onload = img.onerror = null;
  img._done = null;
  img.removeAttribute("src");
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
export function showPicture(a, url, y, done) {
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
