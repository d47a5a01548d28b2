// The favourites' folders as sections stacked one under another, a heading and a grid of tiles
// each. Only the sections near the view exist, placed where the stack's geometry puts them
// (logic/stacked-grids.js), so a file of thousands of folders is shown as fast as one of a few,
// and nothing is laid out twice to be measured. The sections next to the one with focus exist
// too, so that Tab and the arrow keys go on into them; the arrows move from a section's grid
// into the next one's.

import { el } from "../../core/dom.js";
import { Grid } from "../../parts/grid.js";
import { barHeight } from "../../parts/bar.js";
import { stackGrids, stackedRange, stackAt } from "../../logic/stacked-grids.js";

// A section's heading, and the room below its grid, in px (the heading's height is handed to
// favourites.css as --fav-head).
const SECTION_HEAD = 46;
const SECTION_AFTER = 4;
const TILE = { min: 180, minPhone: 104, ratio: 1, extra: 0 };

// host: the element the sections go in; tiles: { make, fill, clear } for each grid's tiles (as
// Grid takes them); head(group, h2): writes a section's heading.
export class FolderStack {
  constructor(host, tiles, head) {
    this.host = host; this.tiles = tiles; this.head = head;
    this.groups = []; this.tops = new Float64Array(1); this.width = 0; this.phone = false;
    this.shown = new Map(); // group index -> { sec, h2, grid }
    this.focused = -1;      // the section that holds focus
    host.style.setProperty("--fav-head", SECTION_HEAD + "px");
    host.addEventListener("focusin", (e) => {
      const sec = e.target.closest(".fav-group");
      this.focused = sec ? +sec.dataset.group : -1;
      this.update();
    });
    host.addEventListener("focusout", (e) => {
      if (!host.contains(e.relatedTarget)) this.focused = -1;
    });
  }
  // The groups to show, each { items, active }: the sections are drawn afresh.
  show(groups) {
    this.clear();
    this.groups = groups;
    this.measure();
    this.update();
  }
  clear() {
    for (const gi of [...this.shown.keys()]) this.drop(gi);
    this.groups = [];
    this.tops = new Float64Array(1);
    this.focused = -1;
    this.host.style.height = "0px";
  }
  // The stack's geometry at the host's width.
  measure() {
    this.width = this.host.clientWidth;
    this.phone = window.innerWidth <= 640;
    const gap = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--gap")) || 10;
    const min = this.phone ? TILE.minPhone : TILE.min;
    const laid = stackGrids(this.groups.map((g) => g.items.length), SECTION_HEAD, SECTION_AFTER,
      { width: this.width, gap, min, ratio: TILE.ratio, extra: TILE.extra });
    this.tops = laid.tops;
    this.host.style.height = laid.height + "px";
  }
  // A new width: the sections are placed again, and the section at the top of the view stays
  // where it was on screen.
  layout() {
    if (!this.groups.length || (this.host.clientWidth === this.width && (window.innerWidth <= 640) === this.phone)) {
      this.update();
      return;
    }
    const top = this.host.getBoundingClientRect().top;
    const at = Math.max(0, stackAt(this.tops, barHeight() - top));
    const off = this.tops[at] + top;
    this.measure();
    for (const [gi, s] of this.shown) { this.place(s.sec, gi); s.grid.layout(); }
    window.scrollTo(0, this.host.getBoundingClientRect().top + window.scrollY + this.tops[at] - off);
    this.update();
  }
  place(sec, gi) { sec.style.transform = "translateY(" + this.tops[gi] + "px)"; }
  // The sections near the view come, those far from it go; each grid shows the tiles in view.
  update() {
    const top = this.host.getBoundingClientRect().top, viewH = window.innerHeight, pad = viewH * 0.75;
    const [a, b] = stackedRange(this.tops, -top - pad, -top + viewH + pad);
    const f = this.focused;
    const wanted = (gi) => (gi >= a && gi <= b) || (f >= 0 && Math.abs(gi - f) <= 1);
    for (const gi of [...this.shown.keys()]) if (!wanted(gi)) this.drop(gi);
    for (let gi = a; gi <= b; gi++) this.section(gi);
    if (f >= 0) for (let gi = f - 1; gi <= f + 1; gi++) if (gi >= 0 && gi < this.groups.length) this.section(gi);
    for (const [, s] of this.shown) s.grid.update();
  }
  // Group gi's section, made if it is not there.
  section(gi) {
    let s = this.shown.get(gi);
    if (s) return s;
    const g = this.groups[gi];
    const sec = el("section", "fav-group");
    sec.dataset.group = gi;
    const h2 = el("h2", "fav-folder");
    const host = el("div", "grid");
    sec.append(h2, host);
    this.place(sec, gi);
    // In the order of the groups, for Tab.
    let after = null;
    for (const [k, t] of this.shown) if (k > gi && (!after || k < +after.dataset.group)) after = t.sec;
    this.host.insertBefore(sec, after);
    this.head(g, h2);
    const grid = new Grid(host, {
      ...TILE, ...this.tiles,
      below: (col) => this.move(gi + 1, (next) => next.firstRow(col)),
      above: (col) => this.move(gi - 1, (prev) => prev.lastRow(col)),
      covered: barHeight,
    });
    grid.active = g.active || 0;
    s = { sec, h2, grid };
    this.shown.set(gi, s);
    grid.setItems(g.items, true);
    return s;
  }
  drop(gi) {
    const s = this.shown.get(gi);
    this.groups[gi].active = s.grid.active;
    s.grid.setItems([]);
    s.sec.remove();
    this.shown.delete(gi);
  }
  move(gi, where) {
    if (gi < 0 || gi >= this.groups.length) return false;
    const grid = this.section(gi).grid;
    grid.focusItem(where(grid));
    return true;
  }
  // Focus on item i of group gi, in the middle of the view with `center`.
  focusItem(gi, i, center) {
    if (gi < 0 || gi >= this.groups.length) return false;
    this.focused = gi;
    this.section(gi).grid.focusItem(i, center);
    return true;
  }
  // Makes item i of group gi the one its grid's Tab stop is on.
  setActive(gi, i) {
    const s = this.shown.get(gi);
    if (s) s.grid.setActive(i); else this.groups[gi].active = i;
  }
  // The sections there are: [group index, { h2, grid }].
  sections() { return this.shown.entries(); }
  // The heading of group gi, written again where it is on screen.
  redrawHead(gi) {
    const s = this.shown.get(gi);
    if (s) this.head(this.groups[gi], s.h2);
  }
}
