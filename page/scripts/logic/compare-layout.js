// The panes of a comparison: how 2 to 4 pictures share the window, in a row, a column or a grid
// of two by two, whichever shows them largest for the window's shape.

// The most pictures compared at once.
export const COMPARE_MOST = 4;

// n pictures on a w x h stage with gap between panes, each taken to be `ratio` wide to high (a
// camera's 3:2 until they load, so that the panes do not jump once they have): { cols, rows }.
export function compareGrid(n, w, h, gap = 0, ratio = 1.5) {
  const shapes = [[n, 1], [1, n]];
  if (n >= 3) shapes.push([2, 2]);
  let best = null;
  for (const [cols, rows] of shapes) {
    const pw = (w - gap * (cols - 1)) / cols, ph = (h - gap * (rows - 1)) / rows;
    // The area of a picture of that shape shown whole in one pane.
    const area = pw <= 0 || ph <= 0 ? 0 : pw / ph > ratio ? ph * ph * ratio : (pw * pw) / ratio;
    if (!best || area > best.area + 1e-6) best = { cols, rows, area };
  }
  return { cols: best.cols, rows: best.rows };
}
