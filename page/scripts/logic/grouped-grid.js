// A column grid whose items fall into groups, each under a heading of its own: a group starts
// a row of its own below its heading, so the grid is laid out as rows, as justified rows are
// (justified-rows.js), and only the rows near the view need be drawn.

import { rowSpan } from "./justified-rows.js";

// The index of the row that holds item i, rows in order.
export function rowOfItem(rows, i) {
  let lo = 0, hi = rows.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (rows[mid].start <= i) lo = mid; else hi = mid - 1;
  }
  return lo;
}

// groups: [{ start, end }] in order, covering the items; cols columns of tiles tw x th with gap
// between them; headH: a heading's height, above each group's first row. Returns the layout:
// rows [{ start, end, y, h }], the whole height, each item's box, the row of an item, and the
// rows that meet a stretch of the grid.
export function groupedColumns(groups, cols, tw, th, gap, headH) {
  const rows = [];
  let y = 0;
  for (const g of groups) {
    y += headH;
    for (let s = g.start; s < g.end; s += cols) {
      rows.push({ start: s, end: Math.min(g.end, s + cols), y, h: th });
      y += th + gap;
    }
  }
  return {
    rows,
    height: rows.length ? y - gap : 0,
    rowOf: (i) => rowOfItem(rows, i),
    box(i) {
      const r = rows[rowOfItem(rows, i)];
      return { x: (i - r.start) * (tw + gap), y: r.y, w: tw, h: th };
    },
    span: (top, bottom) => rowSpan(rows, top, bottom),
  };
}

// The rows of ratios[from..to) broken as breakRows breaks them, but anew at each group's start
// (starts: the groups' first items, in order): a group's pictures never share a row with
// another's. Backward, only the stretch that ends at `to` within a group is broken from its end.
export function breakGrouped(breakRows, starts, from, to, backward) {
  const cuts = [from];
  for (const s of starts) if (s > from && s < to) cuts.push(s);
  cuts.push(to);
  const rows = [];
  for (let k = 0; k + 1 < cuts.length; k++) {
    const last = k + 2 === cuts.length;
    for (const r of breakRows(cuts[k], cuts[k + 1], backward && last && !starts.includes(to))) rows.push(r);
  }
  return rows;
}
