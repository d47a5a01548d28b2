// Folder cards' covers and counts. Each card's folder is listed once its card comes into view;
// for a folder with no picture of its own, so are the folders below it that lead to a cover
// (logic/folder-cover.js). The requests go over the crawl's addresses, as many at a time as a
// crawl makes, the cards nearest the view first, and their listings are held with the crawl's.
// What they found lasts for the visit, so that a folder shown again has its cards' covers and
// counts at once, while they are read again.

import { makeEmitter } from "../core/emitter.js";
import { setting, settingChanged } from "./settings.js";
import { readFolder, heldFolder } from "./crawl.js";
import { keyOf } from "../logic/routes.js";
import { folderCount, coverStep } from "../logic/folder-cover.js";

// By the card's folder: { status: "ok", count: { pictures, folders }, cover } where cover is a
// picture's path, null for none (or the card's own), undefined while it is looked for; or
// { status: "unreadable" }.
const covers = new Map();
// fn(key) when the cover or count of the card of the folder at key changed.
export const coverChanged = makeEmitter();
export const coverOf = (key) => covers.get(key);

// The visit of the folder shown: its cards asked for so far, the listings waiting to be asked
// for, those on their way (run, as a crawl's, to close them), and how far from the view a card
// is (distance(key), 0 for one in view).
let visit = null;

// A folder is shown: its cards' folders are read as they come into view.
export function startCovers(distance) {
  stopCovers();
  visit = { asked: new Set(), queue: [], busy: 0, run: { sockets: new Set(), cancelled: false }, distance, retry: 0 };
}

// The folder is left: what waits is dropped and what is on its way closed.
export function stopCovers() {
  if (!visit) return;
  visit.run.cancelled = true;
  clearTimeout(visit.retry);
  for (const ws of visit.run.sockets) { try { ws.close(); } catch (e) { /* closed already */ } }
  visit = null;
}

// The card of the folder at segs has come into view; own: whether it shows a picture of its own.
export function wantCover(segs, own) {
  const key = keyOf(segs);
  if (!visit || visit.asked.has(key)) return;
  visit.asked.add(key);
  if (!covers.has(key)) fromHeld(key, segs, own);
  visit.queue.push({ card: key, segs, level: 1, own });
  pump();
}

// What the listings held already say (a search read them), at once.
function fromHeld(key, segs, own) {
  const h = heldFolder(segs);
  if (!h) return;
  if (h.refused) { put(key, { status: "unreadable" }); return; }
  const hidden = setting("hidden"), natural = setting("natural");
  let cover = own ? null : undefined, listing = h, at = segs;
  for (let level = 1; cover === undefined && listing && !listing.refused; level++) {
    const step = coverStep(listing, level, hidden, natural);
    if (step.cover) cover = step.cover;
    else if (!step.next) cover = null;
    else { at = at.concat(step.next); listing = heldFolder(at); }
  }
  put(key, { status: "ok", count: folderCount(h, hidden), cover });
}

function put(key, entry) {
  covers.set(key, entry);
  coverChanged.emit(key);
}

// Asks for the listings waiting, the nearest the view first, while the addresses take them.
function pump() {
  const v = visit;
  while (v === visit && v.queue.length) {
    let best = 0, bestD = Infinity;
    v.queue.forEach((job, i) => {
      const d = v.distance(job.card);
      if (d < bestD) { best = i; bestD = d; }
    });
    const job = v.queue[best];
    const reply = readFolder(job.segs, v.run);
    if (!reply) {
      // The addresses are taken by requests not ours (a crawl just stopped): again shortly.
      if (!v.busy) { clearTimeout(v.retry); v.retry = setTimeout(pump, 50); }
      return;
    }
    v.queue.splice(best, 1);
    v.busy++;
    reply.then((res) => {
      v.busy--;
      if (v !== visit) return;
      answered(v, job, res);
      pump();
    });
  }
}

function answered(v, job, res) {
  if (res.status === "again") { v.queue.unshift(job); return; }
  // No address answers: the cards wait for the folder to be shown again.
  if (res.status === "down") { v.queue.length = 0; return; }
  const before = covers.get(job.card);
  if (job.level === 1 && res.status !== "ok") { put(job.card, { status: "unreadable" }); return; }
  const hidden = setting("hidden");
  const entry = job.level === 1
    ? { status: "ok", count: folderCount(res.listing, hidden), cover: job.own ? null : before && before.status === "ok" ? before.cover : undefined }
    : { ...before };
  if (!job.own) {
    const step = res.status === "ok" ? coverStep(res.listing, job.level, hidden, setting("natural")) : {};
    if (step.cover) entry.cover = step.cover;
    else if (step.next) v.queue.push({ card: job.card, segs: job.segs.concat(step.next), level: job.level + 1, own: false });
    else entry.cover = null;
  }
  put(job.card, entry);
}

// Hidden files shown or not change counts and covers: the cards are read again.
settingChanged.on((name) => {
  if (name !== "hidden") return;
  covers.clear();
  if (visit) visit.asked.clear();
});
