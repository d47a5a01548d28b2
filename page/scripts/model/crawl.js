// The crawl of a folder and every folder beneath it, for the search and for the view of all the
// pictures beneath a folder: breadth first within the bounds of logic/crawl-bounds.js, a few
// requests at a time spread over the loopback addresses that answer. What the visit has read
// before is shown at once from the listings held, and then read again for what changed.

import { askService } from "../core/service.js";
import { readListing } from "../logic/listing.js";
import { keyOf } from "../logic/routes.js";
import { fold } from "../logic/name-order.js";
import { SEARCH, childJobs, folderCapReached, leadsBack, listingSignature } from "../logic/crawl-bounds.js";
import { laneAnswered, laneFailed, lanesForCrawl, lanesLeft, makeLanes, pickLane } from "../logic/lanes.js";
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

// What one walk over the tree met: the folders read, the paths of those that could not be,
// and the bounds reached.
const newTally = () => ({ folders: 0, unreadable: [], capped: false, deep: false });

// visitor.folder(job, listing) shows what the folder at job.segs holds, in place of what it
// showed before; visitor.gone(key) takes away what a folder showed; visitor.changed() follows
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

export function stopCrawl(run) {
  run.cancelled = true;
  for (const ws of run.sockets) { try { ws.close(); } catch (e) {} }
}

// The walk over the listings held, within the same bounds; folders never read are left to the
// walk that follows. Returns the folders shown, each with its listing's signature.
function walkHeld(run, visitor) {
  const shown = new Map();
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
    visitor.folder(job, h);
    shown.set(key, h.sig);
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
    if (shown.get(key) !== listing.sig) visitor.folder(job, listing);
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
        if (!lane) break;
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
