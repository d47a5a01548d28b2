// The bounds of the search's crawl: how deep, how many folders, and the cut at a link that
// leads back to a folder above.

import { keyOf } from "./routes.js";

// connections: requests at a time in all (logic/lanes.js says why 8).
export const SEARCH = { connections: 8, depth: 32, folders: 5000 };

// Entries with the same names in the same order: the listing of a folder that a link leads
// back to.
export const listingSignature = (entries) => entries.map((e) => (e && e.type) + ":" + (e && e.name)).join("\n");

// No further folder is asked for once the folders answered and those asked for reach the cap.
export const folderCapReached = (searched, busy, limits = SEARCH) => searched + busy >= limits.folders;

// A folder whose listing is that of a folder above it is a link back: that one is being
// searched already. `above` holds the signatures of the folders on the way down.
export const leadsBack = (above, signature) => above.includes(signature);

// The subfolders of job (a folder at job.segs, job.depth below the folder searched, whose listing
// has the given signature) to search next, and whether any were left out for being too deep.
// Folders listed already (their keys in `listed`) are not searched twice.
export function childJobs(job, signature, folderNames, listed, limits = SEARCH) {
  const jobs = [], taken = new Set();
  let deep = false;
  for (const name of folderNames) {
    const segs = job.segs.concat(name);
    const k = keyOf(segs);
    if (listed.has(k) || taken.has(k)) continue;
    if (job.depth >= limits.depth) { deep = true; continue; }
    taken.add(k);
    jobs.push({ segs, depth: job.depth + 1, above: job.above.concat(signature) });
  }
  return { jobs, deep };
}
