// What the view options make of the picture grids: tiles at the chosen size, and the folder's
// pictures in justified rows when those are chosen. A grid follows them once it is handed here.
// Rows are laid out again when a picture in them is turned.

import { setting, settingChanged, TILE_SIZES } from "../model/settings.js";
import { rotationsChanged } from "../model/rotations.js";

// Justified rows: their height at each tile size, on a large screen and on a phone.
const ROW_HEIGHT = 200, ROW_HEIGHT_PHONE = 140;
const grids = []; // { grid, rows }

function applyTo({ grid, rows }, what) {
  const k = TILE_SIZES[setting("tilesize")];
  if (what !== "tiles") grid.setMinWidth(Math.round(180 * k), Math.round(104 * k));
  if (!rows) return;
  if (setting("tiles") !== "rows") { if (grid.rows) grid.setRows(0); return; }
  grid.setRows(Math.round(ROW_HEIGHT * k), Math.round(ROW_HEIGHT_PHONE * k));
}

// rows: the grid lays its pictures out in rows when the view options say so.
export function followTileOptions(grid, { rows = false } = {}) {
  const g = { grid, rows };
  grids.push(g);
  applyTo(g);
}
settingChanged.on((name) => {
  if (name === "tiles" || name === "tilesize") for (const g of grids) applyTo(g, name);
});
rotationsChanged.on(() => { for (const { grid } of grids) if (grid.rows && grid.items.length) grid.setItems(grid.items, true); });
