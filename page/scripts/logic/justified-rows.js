// Justified rows: pictures whole at their own aspect ratios, each row filled edge to edge at
// about a chosen height, where they break, where each picture goes, and the row a key moves to.

// A row may come out at most this many times the chosen height (too few pictures to fill it)
// or as low as a single panorama needs.
const ROW_TALLEST = 1.6;

// The rows of ratios[from..to) (width over height), each filled to `width` with `gap` between
// pictures, at about `target` high: [{ start, end, h, full }] in order (full: it fills the width). A row ends where its height
// comes nearest to the target (on a log scale: 10% lower and 10% higher are as near). The last
// row (forward) or the first (backward, so that the rows end exactly at `to`, above a part of
// the page that must not move) is kept at the target height and not stretched when it is short.
export function breakRows(ratios, from, to, width, gap, target, backward = false) {
  const rows = [];
  const step = backward ? -1 : 1;
  let i = backward ? to - 1 : from;
  const inside = (k) => (backward ? k >= from : k < to);
  while (inside(i)) {
    let sum = 0, n = 0, k = i;
    for (;;) {
      const r = ratios[k];
      const withIt = (width - gap * n) / (sum + r);
      if (n > 0 && withIt < target) {
        const without = (width - gap * (n - 1)) / sum;
        // Keep it when that comes nearer the target, or when the row would be far too high without it.
        if (Math.abs(Math.log(withIt / target)) < Math.abs(Math.log(without / target)) || without > ROW_TALLEST * target) {
          sum += r; n++; k += step;
        }
        break;
      }
      sum += r; n++; k += step;
      if (!inside(k)) break;
    }
    const [start, end] = backward ? [k + 1, i + 1] : [i, k];
    const natural = (width - gap * (n - 1)) / sum;
    // A short row at the end of the pictures: no higher than the target, and not stretched.
    let h = natural > target && !inside(k) ? target : natural;
    h = Math.min(h, ROW_TALLEST * target);
    rows.push({ start, end, h, full: h === natural });
    i = k;
  }
  return backward ? rows.reverse() : rows;
}

// The rows' tops from `y0` with `gap` between rows: a new array of { start, end, h, y }. Each
// top is a whole pixel, so that rows that move by some amount move by whole pixels, as the
// scroll that follows them does. headAbove(row), where given, is the room a row leaves above
// it (a heading's).
export function placeRows(rows, gap, y0 = 0, headAbove = null) {
  let y = y0;
  return rows.map((r) => {
    if (headAbove) y += headAbove(r);
    const p = { ...r, y: Math.round(y) };
    y += r.h + gap;
    return p;
  });
}

// The index of the row that holds y (rows placed, in order), the nearest at either end.
export function rowAt(rows, y) {
  let lo = 0, hi = rows.length - 1;
  if (hi < 0) return -1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (rows[mid].y <= y) lo = mid; else hi = mid - 1;
  }
  return lo;
}

// The rows that meet [top, bottom] (page coordinates within the grid): [first, last], or
// [0, -1] for none.
export function rowSpan(rows, top, bottom) {
  if (!rows.length || bottom < 0 || top > rows[rows.length - 1].y + rows[rows.length - 1].h) return [0, -1];
  return [rowAt(rows, Math.max(0, top)), rowAt(rows, bottom)];
}

// Picture i's box in its row: { x, y, w, h }. The pictures of a full row fill `width` exactly:
// the last one takes what rounding left. A row marked `fit` keeps its place and height while
// its pictures' shapes are not those it was made for: they are shown at their own shapes, left
// to right, as high as the row or lower (in its middle) where they would not fit the width.
export function itemBox(row, i, ratios, width, gap) {
  if (row.fit) {
    let sum = 0;
    for (let k = row.start; k < row.end; k++) sum += ratios[k];
    const h = Math.min(row.h, (width - gap * (row.end - row.start - 1)) / sum);
    let fx = 0;
    for (let k = row.start; k < i; k++) fx += ratios[k] * h + gap;
    return { x: fx, y: row.y + (row.h - h) / 2, w: ratios[i] * h, h };
  }
  let x = 0;
  for (let k = row.start; k < i; k++) x += ratios[k] * row.h + gap;
  const w = row.full && i === row.end - 1 ? Math.max(1, width - x) : ratios[i] * row.h;
  return { x, y: row.y, w, h: row.h };
}

// Of the rows in view, in order, those to draw now (their places in that order): drawn[k]
// says whether row k is drawn, ready[k] whether it may be (its pictures' sizes are known, or
// it has waited long enough). The rows drawn in view stay put, so they grow as one run, up and
// down through rows that are ready: a row whose sizes come later is then never held between
// two drawn rows, where it could not change without moving one of them. With none drawn yet,
// the run starts at the first row in view: the rows above it that may still change are then
// all above the view, which can always move up as far as they shrink. A row already held
// between drawn rows (a key moved to a row further on) is drawn once it is ready.
export function rowsToDraw(drawn, ready) {
  const n = drawn.length, out = [];
  let first = drawn.indexOf(true), last = drawn.lastIndexOf(true);
  if (first < 0) {
    if (!ready[0]) return out;
    first = last = 0;
    out.push(0);
  }
  for (let k = first - 1; k >= 0 && ready[k]; k--) out.push(k);
  for (let k = first + 1; k < last; k++) if (!drawn[k] && ready[k]) out.push(k);
  for (let k = last + 1; k < n && ready[k]; k++) out.push(k);
  return out.sort((a, b) => a - b);
}

// Where an arrow key moves from picture i in row r: Left and Right to the neighbours, Up and
// Down to the picture of the row above or below whose middle is nearest that of i; "above" or
// "below" to leave the grid from its first or last row; null for other keys. boxOf(k) gives a
// picture's box; pageRows: how many rows Page Up and Page Down move.
export function rowKeyTarget(key, i, count, rows, r, boxOf, pageRows) {
  const nearestIn = (row) => {
    const b = boxOf(i), mid = b.x + b.w / 2;
    let best = row.start, bestD = Infinity;
    for (let k = row.start; k < row.end; k++) {
      const c = boxOf(k), d = Math.abs(c.x + c.w / 2 - mid);
      if (d < bestD) { best = k; bestD = d; }
    }
    return best;
  };
  switch (key) {
    case "ArrowRight": return Math.min(count - 1, i + 1);
    case "ArrowLeft": return Math.max(0, i - 1);
    case "ArrowDown": return r >= rows.length - 1 ? "below" : nearestIn(rows[r + 1]);
    case "ArrowUp": return r <= 0 ? "above" : nearestIn(rows[r - 1]);
    case "PageDown": return nearestIn(rows[Math.min(rows.length - 1, r + pageRows)]);
    case "PageUp": return nearestIn(rows[Math.max(0, r - pageRows)]);
    case "Home": return 0;
    case "End": return count - 1;
    default: return null;
  }
}

// The ratio to lay out a picture of unknown size with: the commonest of the folder's known
// ones (to two places, the wider on a tie), else 4:3, as most cameras take.
export function likelyRatio(known) {
  const counts = new Map();
  let best = 4 / 3, most = 0;
  for (const r of known) {
    const k = Math.round(r * 100) / 100;
    const c = (counts.get(k) || 0) + 1;
    counts.set(k, c);
    if (c > most || (c === most && k > best)) { most = c; best = k; }
  }
  return best;
}
