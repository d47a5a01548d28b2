// The crawl of a folder and every folder beneath it, for the search and for the view of all the
// pictures beneath a folder: breadth first within the bounds of logic/crawl-bounds.js, a few
// requests at a time spread over the loopback addresses that answer. What the visit has read
// before is shown at once from the listings held, and then read again for what changed. The
// folder view's listings, and those its cards read (model/covers.js), are held with the crawl's,
// and go over the same addresses.

import { askService } from "../core/service.js";
import { nextTask } from "../core/dom.js";
import { readListing } from "../logic/listing.js";
import { keyOf } from "../logic/routes.js";
import { fold } from "../logic/name-order.js";
import { SEARCH, childJobs, folderCapReached, leadsBack, listingSignature } from "../logic/crawl-bounds.js";
import { LANE_AGAIN_MS, laneAnswered, laneFailed, lanesForCrawl, lanesLeft, makeLanes, pickLane } from "../logic/lanes.js";
import { heldListing, holdListing, makeHeld } from "../logic/held-listings.js";

const crawlLanes = makeLanes();
const heldListings = makeHeld();

// A folder's listing as a crawl keeps it, its names folded for matching.
function crawlListing(entries) {
  const { folders, images } = readListing(entries);
  for (const x of folders) x.fold = fold(x.name);
  for (const x of images) x.fold = fold(x.name);
  return { sig: listingSignature(entries), folders, images };
}

// The same for a listing read outside a walk: a large one in several tasks, so that no one task
// holds the page for long (20,000 entries: some 20 ms each).
const LARGE_LISTING = 2000;
async function crawlListingInTasks(entries) {
  if (entries.length <= LARGE_LISTING) return crawlListing(entries);
  await nextTask();
  const { folders, images } = readListing(entries);
  for (const list of [folders, images]) {
    for (let i = 0; i < list.length; i++) {
      if (i % 5000 === 0) await nextTask();
      list[i].fold = fold(list[i].name);
    }
  }
  await nextTask();
  return { sig: listingSignature(entries), folders, images };
}

// What one walk over the tree met: the folders read, the paths of those that could not be,
// and the bounds reached.
const newTally = () => ({ folders: 0, unreadable: [], capped: false, deep: false });

// visitor.folder(job, listing, unread) shows what the folder at job.segs holds, in place of what
// it showed before (unread: while held listings are read again, one of a folder that was there
// but never read, so what it holds is no change); visitor.gone(key) takes away what a folder showed; visitor.changed() follows
// each step. The run: recheck when held listings were shown and are being read again; tally,
// what the results shown come from (the held walk's until the walk that reads them again is
// through); checked, the folders read again so far; done, a promise of the end.
export function crawlBeneath(segs, visitor) {
  const run = { segs, sockets: new Set(), cancelled: false, finished: false, down: false,
    recheck: false, fresh: newTally(), tally: null, checked: 0 };
  run.tally = run.fresh;
  const shown = walkHeld(run, visitor);
  run.done = walkFresh(run, visitor, shown);
  return run;
}

// A folder's listing read outside a walk (a folder card's), over the crawl's addresses, and
// held with the walks' listings. run: { sockets, cancelled } as a walk's, which stopCrawl ends.
// Resolves to { status: "ok", listing }, "refused", "down" (no address answers) or "again"
// (that address did not answer: ask again); null, at once, while the addresses carry as many
// requests as a walk would.
export function readFolder(segs, run) {
  const now = performance.now();
  lanesForCrawl(crawlLanes, now);
  if (!lanesLeft(crawlLanes, now)) return Promise.resolve({ status: "down" });
  const lane = pickLane(crawlLanes, now, SEARCH.connections);
  if (!lane) return null;
  lane.busy++;
  const key = keyOf(segs);
  const track = (ws) => {
    run.sockets.add(ws);
    ws.addEventListener("close", () => run.sockets.delete(ws));
  };
  return askService(key, track, lane.url).then(async (res) => {
    lane.busy--;
    if (run.cancelled) return { status: "cancelled" };
    if (res.status === "down") {
      const later = performance.now();
      laneFailed(lane, later);
      return { status: lanesLeft(crawlLanes, later) ? "again" : "down" };
    }
    laneAnswered(lane);
    if (res.status !== "ok") {
      holdListing(heldListings, key, { refused: true });
      return { status: "refused" };
    }
    const listing = await crawlListingInTasks(res.entries);
    if (run.cancelled) return { status: "cancelled" };
    holdListing(heldListings, key, listing);
    return { status: "ok", listing };
  });
}

// The listing held for the folder at segs ({ sig, folders, images } or { refused: true }), or
// undefined.
export const heldFolder = (segs) => heldListing(heldListings, keyOf(segs));
// Holds a listing the folder view read, for a search of that folder to start from.
export async function holdFolder(segs, entries) {
  holdListing(heldListings, keyOf(segs), await crawlListingInTasks(entries));
}

export function stopCrawl(run) {
  run.cancelled = true;
  for (const ws of run.sockets) { try { ws.close(); } catch (e) {} }
}

// The walk over the listings held, within the same bounds; folders never read are left to the
// walk that follows. Returns the folders shown, each with its listing's signature, and under
// `names` the names of their subfolders.
function walkHeld(run, visitor) {
  const shown = new Map();
  shown.names = new Map();
  if (!heldListing(heldListings, keyOf(run.segs))) return shown;
  const t = run.tally = newTally();
  run.recheck = true;
  const queue = [{ segs: run.segs, depth: 0, above: [] }];
  const listed = new Set([keyOf(run.segs)]);
  for (let i = 0; i < queue.length; i++) {
    if (folderCapReached(t.folders, 0)) { t.capped = true; break; }
    const job = queue[i], key = keyOf(job.segs);
    const h = heldListing(heldListings, key);
    if (!h) continue;
    t.folders++;
    if (h.refused) { t.unreadable.push(job.segs); continue; }
    if (leadsBack(job.above, h.sig)) continue;
    visitor.folder(job, h, false);
    shown.set(key, h.sig);
    shown.names.set(key, new Set(h.folders.map((f) => f.name)));
    const next = childJobs(job, h.sig, h.folders.map((f) => f.name), listed);
    if (next.deep) t.deep = true;
    for (const child of next.jobs) { listed.add(keyOf(child.segs)); queue.push(child); }
  }
  visitor.changed();
  return shown;
}

// The walk over the service's answers. A folder whose listing is what was shown of it stays as
// it is; those shown before and not reached again are gone.
async function walkFresh(run, visitor, shown) {
  const t = run.fresh, seen = new Set();
  const queue = [{ segs: run.segs, depth: 0, above: [] }];
  const listed = new Set([keyOf(run.segs)]);
  let busy = 0;
  lanesForCrawl(crawlLanes, performance.now());
  const track = (ws) => {
    run.sockets.add(ws);
    ws.addEventListener("close", () => run.sockets.delete(ws));
  };
  const visit = async (job, lane) => {
    const key = keyOf(job.segs);
    const res = await askService(key, track, lane.url);
    lane.busy--;
    if (run.cancelled) return;
    if (res.status === "down") {
      // That address does not answer: another one takes the folder, or none is left.
      const now = performance.now();
      laneFailed(lane, now);
      if (lanesLeft(crawlLanes, now)) queue.unshift(job);
      else { run.down = true; run.cancelled = true; }
      return;
    }
    laneAnswered(lane);
    t.folders++;
    if (run.recheck) run.checked = t.folders;
    if (res.status !== "ok") {
      t.unreadable.push(job.segs);
      holdListing(heldListings, key, { refused: true });
      visitor.changed();
      return;
    }
    const listing = crawlListing(res.entries);
    holdListing(heldListings, key, listing);
    if (leadsBack(job.above, listing.sig)) { visitor.changed(); return; }
    seen.add(key);
    // Not shown from a held listing: new only where the folder above was, without it.
    const above = shown.names && shown.names.get(keyOf(job.segs.slice(0, -1)));
    const unread = !shown.has(key) && (!above || above.has(job.segs[job.segs.length - 1]));
    if (shown.get(key) !== listing.sig) visitor.folder(job, listing, unread);
    const next = childJobs(job, listing.sig, listing.folders.map((f) => f.name), listed);
    if (next.deep) t.deep = true;
    for (const child of next.jobs) { listed.add(keyOf(child.segs)); queue.push(child); }
    visitor.changed();
  };
  await new Promise((resolve) => {
    const pump = () => {
      while (!run.cancelled && queue.length) {
        if (folderCapReached(t.folders, busy)) { t.capped = true; queue.length = 0; break; }
        const lane = pickLane(crawlLanes, performance.now(), SEARCH.connections);
        if (!lane) {
          // Every address that answers is waiting a moment after failures: go on after it.
          if (busy === 0) setTimeout(pump, LANE_AGAIN_MS / 4);
          break;
        }
        busy++;
        lane.busy++;
        visit(queue.shift(), lane).then(() => { busy--; pump(); });
      }
      if (busy === 0 && (run.cancelled || !queue.length)) resolve();
    };
    pump();
  });
  if (run.cancelled) return;
  for (const key of shown.keys()) if (!seen.has(key)) visitor.gone(key);
  run.tally = t;
}
