// The order of the pictures and folders a crawl found: by name either way round, by folder
// (the folders in the order of their paths, a folder before those inside it, names within), or
// by the date in their names (a picture's own, else its folder's), newest or oldest first.

import { nameOrder } from "./name-order.js";
import { whenOf } from "./name-dates.js";
import { isDateOrder, whenOrder } from "./timeline.js";

export const RESULT_ORDERS = ["asc", "desc", "folder"];

// Items have a name and `where`, the path of the folder they are in as an array of names;
// items of one folder share that array. Names equal but for case keep a fixed order by code
// units.
export function resultOrder(mode, natural) {
  const text = nameOrder(natural);
  const byName = (a, b) => text(a.name, b.name);
  const byFolder = (a, b) => {
    const p = a.where, q = b.where;
    if (p === q) return 0;
    for (let i = 0; i < p.length && i < q.length; i++) {
      const c = text(p[i], q[i]);
      if (c) return c;
    }
    return p.length - q.length;
  };
  if (isDateOrder(mode)) {
    const byWhen = whenOrder(mode);
    return (a, b) => byWhen(hitWhen(a), hitWhen(b)) || byName(a, b) || byFolder(a, b);
  }
  if (mode === "desc") return (a, b) => byName(b, a) || byFolder(a, b);
  if (mode === "folder") return (a, b) => byFolder(a, b) || byName(a, b);
  return (a, b) => byName(a, b) || byFolder(a, b);
}

// The date a hit's name carries, worked out once: a folder's own (a folder found has `segs`), a
// picture's own or else that of the folder it is in.
export function hitWhen(x) {
  if (x.when === undefined) x.when = whenOf(x.name, x.segs ? null : x.where[x.where.length - 1]);
  return x.when;
}

// Puts item into the sorted list in its place, after those equal to it.
export function insertInOrder(list, item, cmp) {
  let lo = 0, hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (cmp(list[mid], item) <= 0) lo = mid + 1; else hi = mid;
  }
  list.splice(lo, 0, item);
  return lo;
}

// Puts the items of `more` into the sorted list, in place: one at a time when they are few
// beside it, else all and one sort. Returns the least index where the list changed.
export function mergeInto(list, more, cmp) {
  const n = list.length;
  if (!more.length) return n;
  if (more.length * 16 < n) {
    let first = n;
    for (const x of more) first = Math.min(first, insertInOrder(list, x, cmp));
    return first;
  }
  for (const x of more) list.push(x);
  list.sort(cmp);
  return 0;
}
