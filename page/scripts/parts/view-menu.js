// View options: square or whole tiles or justified rows, tile size, names under every picture,
// natural number order and names starting with a dot, in a menu under the bar's View button.

import { $ } from "../core/dom.js";
import { popover } from "../core/popover.js";
import { setting, setSetting, settingChanged } from "../model/settings.js";

// The names of the steps of the tile size slider (model/settings.js: TILE_SIZES).
const TILE_SIZE_NAMES = ["Smallest", "Small", "Medium", "Large", "Largest"];
const viewBtn = $("view-btn"), viewMenu = $("view-menu"), sizeEl = $("tile-size"), hiddenBtn = $("hidden-btn");

function showTileShape() {
  const shape = setting("tiles");
  document.body.classList.toggle("whole", shape === "whole");
  document.body.classList.toggle("rows", shape === "rows");
  for (const r of document.querySelectorAll("input[name=tile-shape]")) r.checked = r.value === shape;
}
function showTileSize() {
  const i = setting("tilesize");
  sizeEl.value = String(i);
  sizeEl.setAttribute("aria-valuetext", TILE_SIZE_NAMES[i]);
  $("tile-size-name").textContent = "· " + TILE_SIZE_NAMES[i];
}
export function toggleHidden() { setSetting("hidden", !setting("hidden")); }

for (const r of document.querySelectorAll("input[name=tile-shape]")) r.addEventListener("change", () => setSetting("tiles", r.value));
sizeEl.addEventListener("input", () => setSetting("tilesize", +sizeEl.value));
hiddenBtn.addEventListener("click", toggleHidden);
settingChanged.on((name) => {
  if (name === "tiles") showTileShape();
  else if (name === "tilesize") showTileSize();
  else if (name === "hidden") hiddenBtn.setAttribute("aria-pressed", String(setting("hidden")));
});

// The menu opens under its button, kept inside the window; closed, focus goes back to the
// button, not the page.
const menu = popover(viewMenu, viewBtn, { width: () => Math.min(320, window.innerWidth - 16), align: "end" });
export function openViewMenu() {
  menu.open();
  const first = viewMenu.querySelector("input:checked") || viewMenu.querySelector("button");
  if (first) first.focus();
}
showTileShape();
showTileSize();
hiddenBtn.setAttribute("aria-pressed", String(setting("hidden")));
