// A windowed grid: only the tiles near the viewport exist, placed absolutely by their index in
// columns, or in justified rows that keep each picture's shape, the items perhaps in groups
// under headings (which only exist near the viewport too); the keys move between tiles, and the
// active tile is the grid's one tab stop.

import { firstVisibleIndex, gridKeyTarget, gridLayout, lastRowIndex, revealScroll, rowsPerPage, tileOffset, tileRange } from "../logic/grid-geometry.js";
import { rowAt, rowKeyTarget } from "../logic/justified-rows.js";
import { groupedColumns } from "../logic/grouped-grid.js";
import { RowsLayout } from "./rows-layout.js";
import { loader } from "./loader.js";

// opts: min and minPhone (the least tile width, on phones), ratio and extra (tile height:
// ratio times the width plus extra; extraPhone on phones, where it differs), make() a new
// tile, fill(tile, item, i, y) a tile for item i at y on the page, clear(tile) a tile that
// goes, below(col) and above(col) to move on past the last or first row (true when they did),
// covered() the height of what covers the top of the view; head, for a grid whose items come in
// groups: { make() a heading, fill(heading, group, g) one for group g, height, heightPhone };
// quarterTurned(path), for a grid that may show justified rows: whether a picture is shown a
// quarter turned.
export class Grid {
  constructor(host, opts) {
    this.host = host; this.o = opts;
    this.items = []; this.tiles = new Map(); this.pool = [];
    this.active = 0; this.cols = 1; this.rowH = 1; this.tw = 1; this.th = 1; this.width = 0;
    this.rows = null; // a RowsLayout while the grid shows justified rows
    this.groups = null; this.bands = null; // groups under headings, and their columns' layout
    this.heads = new Map(); this.headPool = [];
    this.sizeOf = null; // the size of a tile's picture once the browser knows it, for the rows
    this.frame = 0; this.view = null;
    host.addEventListener("keydown", (e) => this.onKey(e));
    host.addEventListener("focusin", (e) => this.onFocusIn(e));
  }
  setItems(items, keepActive) {
    for (const [, t] of this.tiles) this.recycle(t);
    this.tiles.clear();
    this.dropHeads();
    this.items = items;
    // What showGrowing has laid out: a length left from another list would pass for this one's.
    this.shownLength = items.length;
    this.active = keepActive ? Math.min(this.active, Math.max(0, items.length - 1)) : 0;
    if (this.rows) this.rows.reset(items);
    this.layout(true);
  }
  // The items' groups, each under a heading: [{ start, end, ... }] in order and covering the
  // items, or null for none. They count from the next setItems or showGrowing.
  setGroups(groups) {
    this.groups = groups && groups.length ? groups : null;
    this.dropHeads();
  }
  // The layout of rows the grid has: justified rows, or columns in groups; null for plain columns.
  lay() { return this.rows || this.bands; }
  // For a list that only grows while it is shown (search results): the tiles made stay.
  showGrowing(items) {
    if (this.items === items && this.shownLength === items.length) return;
    const fresh = this.items !== items;
    this.items = items;
    this.shownLength = items.length;
    if (fresh) this.setItems(items); else this.layout(true);
  }
  setMinWidth(min, minPhone) {
    this.o.min = min;
    this.o.minPhone = minPhone;
    this.layout(true, true);
  }
  // Justified rows about `height` high (heightPhone on phones), or columns again for null.
  setRows(height, heightPhone) {
    const on = height > 0;
    if (on && !this.rows) { this.rows = new RowsLayout(this.o.quarterTurned); this.rows.reset(this.items); }
    if (!on) this.rows = null;
    this.rowTarget = height; this.rowTargetPhone = heightPhone;
    this.host.classList.toggle("rows", on);
    for (const [, t] of this.tiles) this.recycle(t);
    this.tiles.clear();
    this.dropHeads();
    this.layout(true, true);
  }
  // The first tile in view and how far its top is below the view's, to keep it there.
  anchor() {
    const i = this.firstVisible();
    if (i < 0 || !this.items.length) return null;
    return { i, off: this.top() + this.offset(i).y - window.scrollY };
  }
  layout(force, keepPlace) {
    const w = this.host.clientWidth;
    if (!force && w === this.width) return this.update();
    const anchor = keepPlace || (this.rows && w !== this.width) ? this.anchor() : null;
    this.width = w;
    const gap = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--gap")) || 10;
    const phone = window.innerWidth <= 640;
    const headH = this.groups ? (phone ? this.o.head.heightPhone : this.o.head.height) : 0;
    this.headH = headH;
    this.host.style.setProperty("--hh", headH + "px");
    this.bands = null;
    if (this.rows) {
      this.rows.setGroups(this.groups && this.groups.map((g) => g.start), headH);
      this.rows.layout(w, gap, phone ? this.rowTargetPhone : this.rowTarget);
      this.height = this.shownHeight = this.rows.height;
    } else {
      const minW = phone ? this.o.minPhone : this.o.min;
      const extra = phone && this.o.extraPhone !== undefined ? this.o.extraPhone : this.o.extra;
      Object.assign(this, gridLayout(w, gap, minW, this.o.ratio, extra, this.items.length));
      this.host.style.setProperty("--tw", this.tw + "px");
      this.host.style.setProperty("--th", this.th + "px");
      if (this.groups) {
        this.bands = groupedColumns(this.groups, this.cols, this.tw, this.th, this.gap, headH);
        this.height = this.bands.height;
      }
    }
    this.host.style.height = this.height + "px";
    for (const [i, t] of this.tiles) this.place(t, i);
    for (const [g, h] of this.heads) this.placeHead(h, g);
    if (anchor && anchor.i < this.items.length) window.scrollTo(0, this.top() + this.offset(anchor.i).y - anchor.off);
    this.update();
  }
  top() { return this.host.getBoundingClientRect().top + window.scrollY; }
  // Where item i goes within the grid: { x, y, w, h }.
  offset(i) {
    const lay = this.lay();
    if (lay) return lay.box(i);
    const { x, y } = tileOffset(i, this);
    return { x, y, w: this.tw, h: this.th };
  }
  range() {
    const top = this.host.getBoundingClientRect().top, viewH = window.innerHeight;
    const lay = this.lay();
    if (!lay) return tileRange(this.items.length, this, top, viewH);
    const pad = viewH * 0.75;
    const [a, b] = lay.span(-top - pad, -top + viewH + pad);
    return b < a ? [0, -1] : [lay.rows[a].start, lay.rows[b].end - 1];
  }
  // Sizes that came in since the last frame move rows that are not in view; the scroll
  // follows the rows in view when those above them changed.
  reflow() {
    const box = this.host.getBoundingClientRect(), top = box.top, y = window.scrollY, viewH = window.innerHeight;
    const moved = this.rows.reflow(-top, -top + viewH, performance.now(), Math.floor(y));
    this.height = this.rows.height;
    this.holdHeight(-top + viewH, moved || 0);
    // The view in the grid's coordinates, for what waits in it (none while the grid is hidden).
    this.view = box.width ? [-top + (moved || 0), -top + (moved || 0) + viewH] : null;
    if (moved === null) return;
    // The scroll as it was before the height changed: the browser may have pulled it up since.
    if (moved) window.scrollTo(0, y + moved);
    for (const [i, t] of this.tiles) this.place(t, i);
    for (const [g, h] of this.heads) this.placeHead(h, g);
    // Tiles the rows moved into view may hold pictures waiting to load: the loader looks again.
    loader.schedule();
  }
  // The grid's height on the page: its rows', but never so much lower that the page would end
  // above the bottom of the view (rows below those drawn that came out lower, at the end of a
  // folder): the browser would pull the view up, and all that is drawn in it with it. The room
  // kept goes as the view moves up. viewBottom: the view's bottom in the grid's coordinates
  // before the rows moved by `moved`.
  holdHeight(viewBottom, moved) {
    const h = Math.max(this.rows.height, Math.min(this.shownHeight, viewBottom) + moved);
    if (h === this.shownHeight) return;
    this.shownHeight = h;
    this.host.style.height = h + "px";
  }
  // Item i's picture has loaded at w x h (0 x 0: it could not be shown).
  sizeKnown(i, w, h) {
    if (this.rows && this.rows.learn(i, w, h)) this.nextFrame();
  }
  nextFrame() {
    if (!this.frame) this.frame = requestAnimationFrame(() => { this.frame = 0; this.update(); });
  }
  // Rows in view not drawn yet: the sizes of their pictures as soon as the browser knows them
  // (from the first bytes of a file, long before a camera photo has loaded), looked for every
  // frame until the rows are drawn, which is also when their wait is up. It reads no layout:
  // the tiles were just placed.
  watchWaiting() {
    if (!this.view || !this.sizeOf) return;
    const [from, to] = this.view;
    let waiting = false;
    for (const [i, t] of this.tiles) {
      if (!t.classList.contains("pending")) continue;
      const { y, h } = this.rows.box(i);
      if (y + h <= from || y >= to) continue;
      waiting = true;
      const size = this.sizeOf(t);
      if (size) this.rows.learn(i, size[0], size[1]);
    }
    if (waiting) this.nextFrame();
  }
  update() {
    if (this.rows) this.reflow();
    const [a, b] = this.range();
    const focused = document.activeElement;
    for (const [i, t] of this.tiles) {
      if ((i < a || i > b) && !(i === this.active && t === focused)) { this.recycle(t); this.tiles.delete(i); }
    }
    const base = this.top();
    const frag = document.createDocumentFragment();
    for (let i = a; i <= b; i++) {
      if (this.tiles.has(i)) continue;
      const t = this.pool.pop() || this.o.make();
      this.tiles.set(i, t);
      t.tabIndex = i === this.active ? 0 : -1;
      t.dataset.index = i;
      const box = this.offset(i);
      this.o.fill(t, this.items[i], i, base + box.y + box.h / 2);
      this.place(t, i);
      frag.appendChild(t);
    }
    this.drawHeads(a, b, frag);
    if (frag.childNodes.length) this.host.appendChild(frag);
    // The active item is the grid's one tab stop; make sure it exists.
    if (this.items.length && !this.tiles.has(this.active)) this.active = Math.min(Math.max(this.active, a), b);
    const at = this.tiles.get(this.active);
    if (at) at.tabIndex = 0;
    if (this.rows) this.watchWaiting();
  }
  place(t, i) {
    const { x, y, w, h } = this.offset(i);
    t.style.transform = "translate(" + x + "px," + y + "px)";
    if (this.rows) {
      t.style.width = w + "px"; t.style.height = h + "px";
      // A row whose sizes are still coming is laid out but not drawn: it may yet move.
      t.classList.toggle("pending", !this.rows.displayed(this.rows.rowOf(i)));
    } else if (t.style.width) {
      t.style.width = t.style.height = "";
      t.classList.remove("pending");
    }
  }
  // The headings of the groups that start among items a..b, in frag; the others go.
  drawHeads(a, b, frag) {
    const groups = this.groups;
    if (!groups) return;
    let lo = 0, hi = groups.length;
    while (lo < hi) { const mid = (lo + hi) >> 1; if (groups[mid].start < a) lo = mid + 1; else hi = mid; }
    let last = lo - 1;
    while (last + 1 < groups.length && groups[last + 1].start <= b) last++;
    for (const [g, h] of this.heads) {
      if (g < lo || g > last) { h.remove(); this.headPool.push(h); this.heads.delete(g); }
    }
    for (let g = lo; g <= last; g++) {
      if (this.heads.has(g)) continue;
      const h = this.headPool.pop() || this.o.head.make();
      this.heads.set(g, h);
      this.o.head.fill(h, groups[g], g);
      this.placeHead(h, g);
      frag.appendChild(h);
    }
  }
  placeHead(h, g) {
    h.style.transform = "translate(0," + this.groupTop(g) + "px)";
  }
  // The top of group g's heading within the grid.
  groupTop(g) { return this.offset(this.groups[g].start).y - this.headH; }
  dropHeads() {
    for (const [, h] of this.heads) { h.remove(); this.headPool.push(h); }
    this.heads.clear();
  }
  recycle(t) {
    this.o.clear(t);
    t.remove();
    if (this.pool.length < 400) this.pool.push(t);
  }
  tile(i) { return this.tiles.get(i) || null; }
  setActive(i) {
    const old = this.tiles.get(this.active);
    if (old) old.tabIndex = -1;
    this.active = i;
    const t = this.tiles.get(i);
    if (t) t.tabIndex = 0;
  }
  // Scrolls so that item i is fully visible below the sticky bar.
  reveal(i, center) {
    const box = this.offset(i);
    const to = revealScroll(this.top() + box.y, box.h, window.scrollY, window.innerHeight, this.o.covered(), center);
    if (to !== null) window.scrollTo(0, to);
  }
  focusItem(i, center) {
    if (!this.items.length) return;
    i = Math.max(0, Math.min(this.items.length - 1, i));
    this.setActive(i);
    this.reveal(i, center);
    this.update();
    const t = this.tiles.get(i);
    // A row not drawn yet cannot take focus: it is drawn now, with the sizes it has.
    if (t && this.rows && t.classList.contains("pending")) {
      this.rows.show(i);
      for (const [k, tile] of this.tiles) this.place(tile, k);
    }
    if (t) t.focus({ preventScroll: true });
  }
  onFocusIn(e) {
    const t = e.target.closest("[data-index]");
    if (!t) return;
    const i = +t.dataset.index;
    if (i !== this.active) this.setActive(i);
    // Coming in with Tab from elsewhere onto a tile far off screen: take a visible one.
    if (!this.quiet && !this.host.contains(e.relatedTarget)) {
      const r = t.getBoundingClientRect();
      if (r.bottom < 0 || r.top > window.innerHeight) this.focusItem(this.firstVisible());
    }
  }
  // Where key moves from item i, as gridKeyTarget and rowKeyTarget say; col: the column (or the
  // place in its row) that a move out of the grid keeps.
  keyTarget(key, i) {
    const lay = this.lay();
    if (!lay) {
      return { to: gridKeyTarget(key, i, this.items.length, this.cols, rowsPerPage(window.innerHeight, this)), col: i % this.cols };
    }
    const r = lay.rowOf(i), rows = lay.rows;
    const rowH = rows.length ? this.height / rows.length : 1;
    const page = Math.max(1, Math.floor((window.innerHeight - 140) / rowH));
    return { to: rowKeyTarget(key, i, this.items.length, rows, r, (k) => lay.box(k), page), col: i - rows[r].start };
  }
  onKey(e) {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    const i = this.active;
    // After scrolling away from the focused item, the keys carry on from what is on screen.
    const cur = this.tiles.get(i), r = cur && cur.getBoundingClientRect();
    if (e.key.startsWith("Arrow") && r && (r.bottom < this.o.covered() || r.top > window.innerHeight)) {
      e.preventDefault();
      this.focusItem(this.firstVisible());
      return;
    }
    const { to, col } = this.keyTarget(e.key, i);
    if (to === null) return;
    if (to === "below" || to === "above") {
      const leave = to === "below" ? this.o.below : this.o.above;
      if (leave && leave(col)) e.preventDefault();
      return;
    }
    e.preventDefault();
    this.focusItem(to);
  }
  firstVisible() {
    const top = this.host.getBoundingClientRect().top, covered = this.o.covered();
    const lay = this.lay();
    if (!lay) return firstVisibleIndex(this.items.length, this, top, covered);
    const rows = lay.rows;
    if (!rows.length) return -1;
    let r = rowAt(rows, covered - top);
    if (rows[r].y < covered - top && r < rows.length - 1) r++;
    return rows[r].start;
  }
  // Index of item in column col of the first or last row, for moving between grids.
  firstRow(col) {
    const lay = this.lay();
    if (lay && lay.rows.length) return Math.min(col, lay.rows[0].end - 1);
    return Math.min(col, this.items.length - 1);
  }
  lastRow(col) {
    const lay = this.lay();
    if (lay && lay.rows.length) {
      const last = lay.rows[lay.rows.length - 1];
      return Math.min(last.end - 1, last.start + col);
    }
    return lastRowIndex(col, this.items.length, this.cols);
  }
}

// Focus on item i of grid g; false when the grid has no items.
export function focusGrid(g, i) {
  if (!g.items.length) return false;
  g.focusItem(i);
  return true;
}
