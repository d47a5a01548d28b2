// A grid's justified rows while its pictures' sizes come in: laid out with a likely shape for
// those not yet known, re-flowed as sizes arrive without moving what is on screen, and the
// sizes learned kept for the rest of the visit.

import { breakRows, itemBox, likelyRatio, placeRows, rowSpan, rowsToDraw } from "../logic/justified-rows.js";
import { breakGrouped } from "../logic/grouped-grid.js";

// Sizes learned during the visit, by full path, so that coming back lays a folder out at once:
// each picture's own width over height, which a quarter turn shown inverts.
const sizesSeen = new Map();
// A row whose pictures' sizes are not all known is laid out but not drawn, so that it may still
// move. It is drawn once they are, or with the sizes it has once the view has rested this long
// with no size for it coming in (a picture that never loads).
const ROW_WAIT_MS = 3000;

export class RowsLayout {
  // quarterTurned(path): whether the picture at path is shown a quarter turned, its shape the
  // other way round.
  constructor(quarterTurned = () => false) {
    this.shownRatio = (path, own) => (quarterTurned(path) ? 1 / own : own);
    this.items = []; this.ratios = new Float64Array(0); this.known = new Uint8Array(0);
    this.shownAt = new Uint8Array(0);
    this.rows = []; this.height = 0; this.pending = new Map();
    this.width = 0; this.gap = 10; this.target = 200;
    this.starts = null; this.headH = 0;
    this.lastTop = null; this.quietSince = 0;
  }
  // Groups under headings (their first items, in order, and a heading's height), or null: a
  // group starts a row of its own, below its heading.
  setGroups(starts, headH) { this.starts = starts; this.headH = headH; }
  breakSpan(from, to, backward) {
    const one = (a, b, back) => breakRows(this.ratios, a, b, this.width, this.gap, this.target, back);
    return this.starts ? breakGrouped(one, this.starts, from, to, backward) : one(from, to, backward);
  }
  // The rows' tops from y0, each group's first row below its heading.
  place(rows, y0 = 0) {
    const starts = this.starts && new Set(this.starts);
    return placeRows(rows, this.gap, y0, starts && ((r) => (starts.has(r.start) ? this.headH : 0)));
  }
  // A new list of pictures: the sizes known from earlier, a likely shape for the others.
  reset(items) {
    const n = items.length;
    this.items = items;
    this.ratios = new Float64Array(n); this.known = new Uint8Array(n);
    this.shownAt = new Uint8Array(n);
    this.pending.clear();
    this.lastTop = null;
    const knownRatios = [];
    for (let i = 0; i < n; i++) {
      const own = sizesSeen.get(items[i].fullpath);
      if (!own) continue;
      const r = this.shownRatio(items[i].fullpath, own);
      this.ratios[i] = r; this.known[i] = 1; knownRatios.push(r);
    }
    this.guess = likelyRatio(knownRatios);
    for (let i = 0; i < n; i++) if (!this.known[i]) this.ratios[i] = this.guess;
  }
  // Lays every row out anew, for this width, gap and row height.
  layout(width, gap, target) {
    this.width = width; this.gap = gap; this.target = target;
    for (const [i, r] of this.pending) { this.ratios[i] = r; this.known[i] = 1; }
    this.pending.clear();
    this.rows = this.place(this.breakSpan(0, this.ratios.length));
    this.height = this.heightOf(this.rows);
  }
  heightOf(rows) { return rows.length ? rows[rows.length - 1].y + rows[rows.length - 1].h : 0; }
  // Picture i's size is known (0 for one that cannot be shown: it keeps its likely shape).
  learn(i, w, h) {
    if (i >= this.items.length || this.known[i] || this.pending.has(i)) return false;
    const path = this.items[i].fullpath;
    if (w > 0 && h > 0) sizesSeen.set(path, w / h);
    const r = w > 0 && h > 0 ? this.shownRatio(path, w / h) : this.guess;
    this.pending.set(i, r);
    return true;
  }
  rowOf(i) {
    let lo = 0, hi = this.rows.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (this.rows[mid].start <= i) lo = mid; else hi = mid - 1;
    }
    return lo;
  }
  box(i) { return itemBox(this.rows[this.rowOf(i)], i, this.ratios, this.width, this.gap); }
  // The rows that meet [top, bottom] in the grid's own coordinates.
  span(top, bottom) { return rowSpan(this.rows, top, bottom); }
  // Draws the row that holds picture i now, with the sizes it has (a key moved to it).
  show(i) {
    const row = this.rows[this.rowOf(i)];
    if (row) for (let k = row.start; k < row.end; k++) this.shownAt[k] = 1;
  }
  // Whether row r is drawn: every picture in it has been.
  displayed(r) {
    const row = this.rows[r];
    if (!row) return false;
    for (let i = row.start; i < row.end; i++) if (!this.shownAt[i]) return false;
    return true;
  }
  // Takes in the sizes that came since the last frame, for a view from `top` to `bottom` in the
  // grid's own coordinates, and decides which rows in view are drawn. The rows drawn in view
  // stay as they are: above them the rows are laid out anew upwards from the first of them,
  // below them downwards from the last. Sizes of pictures in those rows wait until they are off
  // screen; a row between them that is not drawn yet takes its sizes where it is (fitted).
  // Returns how far the rows in view moved down the page (the scroll follows them), or null
  // when nothing changed. room: how far the view can move up the page.
  reflow(top, bottom, now, room = Infinity) {
    const [va, vb] = this.span(top, bottom);
    // The wait of the rows in view starts again whenever the view moves.
    if (this.lastTop === null || Math.abs(top - this.lastTop) > 1) this.quietSince = now;
    let la = -1, lb = -1;
    for (let r = va; r <= vb; r++) if (this.displayed(r)) { if (la < 0) la = r; lb = r; }
    let changed = false, moved = 0;
    if (this.pending.size) {
      const lockFrom = la >= 0 ? this.rows[la].start : Infinity, lockTo = la >= 0 ? this.rows[lb].end : -Infinity;
      const viewFrom = va <= vb ? this.rows[va].start : 0, viewTo = va <= vb ? this.rows[vb].end : 0;
      let above = false, below = false;
      for (const [i, r] of this.pending) {
        if (i >= lockFrom && i < lockTo) {
          const k = this.rowOf(i);
          if (this.displayed(k)) continue;
          if (!this.rows[k].fit) this.rows[k] = { ...this.rows[k], fit: true };
          changed = true;
        } else if (i < lockFrom) above = true;
        else below = true;
        this.ratios[i] = r; this.known[i] = 1; this.pending.delete(i);
        // Sizes still coming in for the view: its rows wait on.
        if (i >= viewFrom && i < viewTo) this.quietSince = now;
      }
      if (la < 0 && (above || below)) {
        const first = va <= vb ? this.rows[va] : null;
        const anchorItem = first ? first.start : 0, anchorY = first ? first.y : 0;
        this.layout(this.width, this.gap, this.target);
        // Nothing is drawn in view: keep the first picture that was there where it was.
        moved = this.rows.length ? this.rows[this.rowOf(anchorItem)].y - anchorY : 0;
        changed = true;
      } else if (above || below) {
        const locked = this.rows.slice(la, lb + 1);
        const up = above
          ? this.breakSpan(0, locked[0].start, true)
          : this.rows.slice(0, la);
        const down = below
          ? this.breakSpan(locked[locked.length - 1].end, this.ratios.length)
          : this.rows.slice(lb + 1);
        const oldY = locked[0].y, all = up.concat(locked, down);
        this.rows = this.place(all);
        moved = this.rows[up.length].y - oldY;
        // The view cannot go up that far (near the page's top): the rows start lower, the room
        // above them blank until they are laid out anew.
        if (moved < -room) {
          const blank = Math.ceil(-room - moved);
          this.rows = this.place(all, blank);
          moved += blank;
        }
        // Rounded tops: the rows in view keep theirs, moved by whole pixels.
        for (let k = 0; k < locked.length; k++) this.rows[up.length + k].y = locked[k].y + moved;
        this.height = this.heightOf(this.rows);
        changed = true;
      }
    }
    const [a, b] = changed ? this.span(top + moved, bottom + moved) : [va, vb];
    this.lastTop = top + moved;
    // Rows in view that are not drawn yet: drawn once their sizes are known, next to those drawn.
    const waited = now - this.quietSince >= ROW_WAIT_MS;
    const drawn = [], ready = [];
    for (let r = a; r <= b; r++) {
      const row = this.rows[r];
      let ok = true;
      if (!waited) for (let i = row.start; i < row.end && ok; i++) ok = this.known[i] === 1;
      drawn.push(this.displayed(r));
      ready.push(ok);
    }
    for (const k of rowsToDraw(drawn, ready)) {
      const row = this.rows[a + k];
      for (let i = row.start; i < row.end; i++) this.shownAt[i] = 1;
      changed = true;
    }
    return changed ? moved : null;
  }
}
