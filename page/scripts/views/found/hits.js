// What a crawl found: the search's hits by name, or every picture beneath a folder, each with the
// folder it is in, in the order of the sort, and what changed since the listings held were read.

import { setting } from "../../model/settings.js";
import { keyOf, foundHashFor, beneathHashFor } from "../../logic/routes.js";
import { fold, matchText } from "../../logic/name-order.js";
import { folderMatcher } from "../../logic/query.js";
import { resultOrder, mergeInto } from "../../logic/result-order.js";
import { isHiddenName } from "../../logic/listing.js";

// on; mode, "find" (a search for text) or "all" (every picture beneath segs); the crawl's run;
// the folders and images found so far, sorted (shown: the images the filter leaves in "all");
// pending, those found since the last frame.
export const found = {
  on: false, mode: null, key: null, segs: [], text: "", query: null, run: null,
  folders: [], images: [], shown: [], pending: { folders: [], images: [] },
  hits: new Map(), changes: { added: 0, gone: 0 }, cmp: null, dirty: false,
};

// The address of item among the results, or of the results themselves for null.
export function foundHash(item) {
  const view = item ? item.rel : null;
  return found.mode === "all" ? beneathHashFor(found.segs, view) : foundHashFor(found.segs, found.text, view);
}

// The results' order as the settings say.
export const foundOrder = () => resultOrder(setting("found-order"), setting("natural"));

// What the crawl reads becomes hits: each folder's hits are taken away when it shows again or
// is gone, and what changed is counted while held listings are read again.
// Changes count only once the held listings are shown: the visitor's run is set after that; and
// not in a folder that was there but never read. changed() follows each step.
export function hitsVisitor(changed) {
  return {
    run: null,
    folder(job, listing, unread) {
      const key = keyOf(job.segs), run = this.run;
      const before = takeHits(key);
      const where = job.segs, rel = job.segs.slice(found.segs.length);
      const matches = found.mode === "find" ? folderMatcher(found.query, job.segs.map(fold)) : null;
      // Hidden files, and all that is in hidden folders beneath, are left out as in a folder.
      const hiddenOut = !setting("hidden");
      if (hiddenOut && rel.some(isHiddenName)) return;
      let n = 0;
      const count = (id) => {
        n++;
        if (!run || !run.recheck || unread) return;
        if (before && before.has(id)) before.delete(id); else found.changes.added++;
      };
      if (found.mode === "find") {
        for (const f of listing.folders) {
          if (!matches(f.fold) || hiddenOut && isHiddenName(f.name)) continue;
          found.pending.folders.push({ name: f.name, fullpath: f.fullpath, segs: job.segs.concat(f.name), where, key, preview: f.preview });
          count("d:" + f.fullpath);
        }
      }
      for (const im of listing.images) {
        if (matches && !matches(im.fold) || hiddenOut && isHiddenName(im.name)) continue;
        found.pending.images.push({ name: im.name, fullpath: im.fullpath, where, key, low: im.low, rel: rel.concat(im.name).join("/") });
        count(im.fullpath);
      }
      if (run && run.recheck && before) found.changes.gone += before.size;
      if (n) found.hits.set(key, n);
    },
    gone(key) {
      const before = takeHits(key);
      if (before && this.run && this.run.recheck) found.changes.gone += before.size;
    },
    changed() { if (this.run) changed(this.run); },
  };
}
// Takes away the hits of the folder at key; returns what they were, or null when it had none.
function takeHits(key) {
  if (!found.hits.has(key)) return null;
  found.hits.delete(key);
  const ids = new Set();
  const drop = (list) => {
    let j = 0;
    for (const x of list) {
      if (x.key === key) ids.add(x.segs ? "d:" + x.fullpath : x.fullpath);
      else list[j++] = x;
    }
    list.length = j;
  };
  for (const list of [found.folders, found.images, found.pending.folders, found.pending.images]) drop(list);
  found.dirty = true;
  return ids;
}

// Puts the hits found since the last frame into their places, with `text` the filter's in "all";
// returns whether the lists changed anywhere other than at their ends.
export function flushFound(text) {
  const nf0 = found.folders.length, ni0 = found.images.length;
  const atF = mergeInto(found.folders, found.pending.folders, found.cmp);
  const atI = mergeInto(found.images, found.pending.images, found.cmp);
  found.pending = { folders: [], images: [] };
  let moved = found.dirty || atF < nf0 || atI < ni0;
  found.dirty = false;
  const f = found.mode === "all" ? matchText(text) : "";
  if (f) {
    const before = found.shown.length;
    if (found.shown === found.images) found.shown = [];
    found.shown.length = 0;
    for (const x of found.images) if (x.low.includes(f)) found.shown.push(x);
    moved = moved || found.shown.length !== before;
  } else {
    found.shown = found.images;
  }
  return moved;
}
