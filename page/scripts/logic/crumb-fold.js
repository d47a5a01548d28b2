// Which folders of a long path fold away into the path's "…" menu.

// widths: each crumb's width at its own length, the Desktop first and the open folder last;
// room: the path's width; more: the width of the "…" crumb; least: the width the open folder's
// name may be cut to (the heading below shows it whole) before folders fold. The Desktop and the
// open folder always stay; the folders next to the Desktop fold first, so the nearest ones stay
// longest. Returns the indices that fold, in order.
export function crumbsToFold(widths, room, more, least) {
  const n = widths.length;
  let total = widths.reduce((a, w) => a + w, 0) - widths[n - 1] + Math.min(widths[n - 1], least);
  if (n < 3 || total <= room) return [];
  total += more;
  const fold = [];
  for (let i = 1; i < n - 1 && total > room; i++) {
    fold.push(i);
    total -= widths[i];
  }
  return fold;
}
