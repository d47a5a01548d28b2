// The order of the pictures and folders a crawl found: by name either way round, or by folder
// (the folders in the order of their paths, a folder before those inside it, names within).

import { nameOrder } from "./name-order.js";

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
  if (mode === "desc") return (a, b) => byName(b, a) || byFolder(a, b);
  if (mode === "folder") return (a, b) => byFolder(a, b) || byName(a, b);
  return (a, b) => byName(a, b) || byFolder(a, b);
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
