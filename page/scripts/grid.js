// A windowed grid: only the tiles near the viewport exist, placed absolutely by their index; the
// keys move between tiles, and the active tile is the grid's one tab stop.
// Provides: Grid (setItems, showGrowing, layout, update, tile, setActive, reveal, focusItem,
//   firstVisible, firstRow, lastRow, setMinWidth; items and host may be read).
// Uses: gridLayout, tileOffset, tileRange, firstVisibleIndex, lastRowIndex, gridKeyTarget,
//   rowsPerPage, revealScroll (logic/grid-geometry.js).

// opts: min and minPhone (the least tile width, on phones), ratio and extra (tile height:
// ratio times the width plus extra), make() a new tile, fill(tile, item, i, y) a tile for item i
// at y on the page, clear(tile) a tile that goes, below(col) and above(col) to move on past the
// last or first row (true when they did), covered() the height of what covers the top of the
// view.
class Grid {
  constructor(host, opts) {
    this.host = host; this.o = opts;
    this.items = []; this.tiles = new Map(); this.pool = [];
    this.active = 0; this.cols = 1; this.rowH = 1; this.tw = 1; this.th = 1; this.width = 0;
    host.addEventListener("keydown", (e) => this.onKey(e));
    host.addEventListener("focusin", (e) => this.onFocusIn(e));
  }
  setItems(items, keepActive) {
    for (const [, t] of this.tiles) this.recycle(t);
    this.tiles.clear();
    this.items = items;
    this.active = keepActive ? Math.min(this.active, Math.max(0, items.length - 1)) : 0;
    this.layout(true);
  }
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
    this.layout(true);
  }
  layout(force) {
    const w = this.host.clientWidth;
    if (!force && w === this.width) return this.update();
    this.width = w;
    const gap = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--gap")) || 10;
    const minW = window.innerWidth <= 640 ? this.o.minPhone : this.o.min;
    Object.assign(this, gridLayout(w, gap, minW, this.o.ratio, this.o.extra, this.items.length));
    this.host.style.setProperty("--tw", this.tw + "px");
    this.host.style.setProperty("--th", this.th + "px");
    this.host.style.height = this.height + "px";
    for (const [i, t] of this.tiles) this.place(t, i);
    this.update();
  }
  top() { return this.host.getBoundingClientRect().top + window.scrollY; }
  range() { return tileRange(this.items.length, this, this.host.getBoundingClientRect().top, window.innerHeight); }
  update() {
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
      this.place(t, i);
      t.tabIndex = i === this.active ? 0 : -1;
      t.dataset.index = i;
      this.o.fill(t, this.items[i], i, base + Math.floor(i / this.cols) * this.rowH + this.th / 2);
      frag.appendChild(t);
    }
    if (frag.childNodes.length) this.host.appendChild(frag);
    // The active item is the grid's one tab stop; make sure it exists.
    if (this.items.length && !this.tiles.has(this.active)) this.active = Math.min(Math.max(this.active, a), b);
    const at = this.tiles.get(this.active);
    if (at) at.tabIndex = 0;
  }
  place(t, i) {
    const { x, y } = tileOffset(i, this);
    t.style.transform = "translate(" + x + "px," + y + "px)";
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
    const y = this.top() + Math.floor(i / this.cols) * this.rowH;
    const to = revealScroll(y, this.th, window.scrollY, window.innerHeight, this.o.covered(), center);
    if (to !== null) window.scrollTo(0, to);
  }
  focusItem(i, center) {
    if (!this.items.length) return;
    i = Math.max(0, Math.min(this.items.length - 1, i));
    this.setActive(i);
    this.reveal(i, center);
    this.update();
    const t = this.tiles.get(i);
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
    const to = gridKeyTarget(e.key, i, this.items.length, this.cols, rowsPerPage(window.innerHeight, this));
    if (to === null) return;
    if (to === "below" || to === "above") {
      const leave = to === "below" ? this.o.below : this.o.above;
      if (leave && leave(i % this.cols)) e.preventDefault();
      return;
    }
    e.preventDefault();
    this.focusItem(to);
  }
  firstVisible() {
    return firstVisibleIndex(this.items.length, this, this.host.getBoundingClientRect().top, this.o.covered());
  }
  // Index of item in column col of the first or last row, for moving between grids.
  firstRow(col) { return Math.min(col, this.items.length - 1); }
  lastRow(col) { return lastRowIndex(col, this.items.length, this.cols); }
}
