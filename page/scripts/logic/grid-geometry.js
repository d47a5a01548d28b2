// The windowed grid's geometry: columns and tile sizes, where a tile goes, which tiles are near
// enough to the view to exist, and where the keys move.

// As many columns of at least minWidth as fit in width, with gap between them; tiles ratio times
// as tall as wide plus `extra` (a caption). height: the whole grid's, for count tiles.
export function gridLayout(width, gap, minWidth, ratio, extra, count) {
  const cols = Math.max(1, Math.floor((width + gap) / (minWidth + gap)));
  const tw = (width - gap * (cols - 1)) / cols;
  const th = tw * ratio + extra;
  const rowH = th + gap;
  const rows = Math.ceil(count / cols);
  return { cols, tw, th, rowH, gap, height: Math.max(0, rows * rowH - gap) };
}

// The place of tile i within the grid.
export function tileOffset(i, g) {
  return { x: (i % g.cols) * (g.tw + g.gap), y: Math.floor(i / g.cols) * g.rowH };
}

// The first and last index of the tiles to keep, [0, -1] for none: the rows within three
// quarters of a view above and below it. top: the grid's top relative to the view; viewH: the
// view's height.
export function tileRange(count, g, top, viewH) {
  if (!count) return [0, -1];
  const pad = viewH * 0.75;
  const r0 = Math.max(0, Math.floor((-top - pad) / g.rowH));
  const r1 = Math.floor((viewH - top + pad) / g.rowH);
  return [Math.min(count, r0 * g.cols), Math.min(count - 1, (r1 + 1) * g.cols - 1)];
}

// The first tile of the first row that starts below `covered` (the bar over the view's top).
export function firstVisibleIndex(count, g, top, covered) {
  const row = Math.max(0, Math.ceil((covered - top) / g.rowH));
  return Math.min(count - 1, row * g.cols);
}

// The tile in column col of the last row, or the last tile where that row is short.
export function lastRowIndex(col, count, cols) {
  const start = Math.floor((count - 1) / cols) * cols;
  return Math.min(count - 1, start + col);
}

// How many tiles Page Up and Page Down move: whole rows of a view, less the bars.
export const rowsPerPage = (viewH, g) => g.cols * Math.max(1, Math.floor((viewH - 140) / g.rowH));

// Where key moves from tile i of count in cols columns: an index (not yet kept within the
// grid), "below" or "above" to leave the grid from its last or first row, or null for a key
// the grid leaves alone.
export function gridKeyTarget(key, i, count, cols, page) {
  switch (key) {
    case "ArrowRight": return i + 1;
    case "ArrowLeft": return i - 1;
    case "ArrowDown":
      if (i + cols >= count && Math.floor(i / cols) === Math.floor((count - 1) / cols)) return "below";
      return Math.min(count - 1, i + cols);
    case "ArrowUp": return i - cols < 0 ? "above" : i - cols;
    case "Home": return 0;
    case "End": return count - 1;
    case "PageDown": return Math.min(count - 1, i + page);
    case "PageUp": return Math.max(0, i - page);
    default: return null;
  }
}

// The scroll position that shows a tile (at y on the page, th tall) whole below the bar (barH
// tall) in a view of viewH from scrollY, or null when it shows already. `center` puts it in the
// middle of the view.
export function revealScroll(y, th, scrollY, viewH, barH, center) {
  if (center) return Math.max(0, y - barH - (viewH - barH - th) / 2);
  if (y < scrollY + barH + 8) return y - barH - 8;
  if (y + th > scrollY + viewH - 8) return y + th - viewH + 8;
  return null;
}
