// View options: square or whole tiles or justified rows, tile size, and names starting with a dot.
// Provides: withoutHidden, hiddenCount, showsHidden, isHiddenName, toggleHidden, openViewMenu.
// Uses: state, mainEl (state.js), picGrid (folder-grids.js), applyView (sort-filter.js), $,
//   store (dom.js), found (search.js), foundPicGrid (search-results.js), route (navigation.js).

const TILE_SIZES = [0.6, 0.8, 1, 1.3, 1.7];
const TILE_SIZE_NAMES = ["Smallest", "Small", "Medium", "Large", "Largest"];
const TILE_SHAPES = ["square", "whole", "rows"];
// Justified rows: their height at each tile size, on a large screen and on a phone.
const ROW_HEIGHT = 200, ROW_HEIGHT_PHONE = 140;
const viewOpts = {
  shape: TILE_SHAPES.includes(store.get("tiles", "square")) ? store.get("tiles", "square") : "square",
  size: TILE_SIZES[+store.get("tilesize", "2")] ? +store.get("tilesize", "2") : 2,
  hidden: store.get("hidden", "0") === "1",
};
const viewBtn = $("view-btn"), viewMenu = $("view-menu"), sizeEl = $("tile-size"), hiddenBtn = $("hidden-btn");
// Names starting with a dot are hidden files on Linux and macOS (and "._x.jpg" the companions
// macOS leaves on other disks). The service lists them; the page decides.
const isHiddenName = (name) => name.startsWith(".");
function showsHidden() { return viewOpts.hidden; }
function withoutHidden(list) { return viewOpts.hidden ? list : list.filter((x) => !isHiddenName(x.name)); }
// Entries of the folder left out for their names.
function hiddenCount() {
  if (viewOpts.hidden) return 0;
  let n = 0;
  for (const x of state.folders) if (isHiddenName(x.name)) n++;
  for (const x of state.images) if (isHiddenName(x.name)) n++;
  return n;
}
function setTileShape(shape) {
  viewOpts.shape = shape;
  store.set("tiles", shape);
  document.body.classList.toggle("whole", shape === "whole");
  document.body.classList.toggle("rows", shape === "rows");
  for (const r of document.querySelectorAll("input[name=tile-shape]")) r.checked = r.value === shape;
  rowHeights();
}
function setTileSize(i) {
  viewOpts.size = i;
  store.set("tilesize", i);
  sizeEl.value = String(i);
  sizeEl.setAttribute("aria-valuetext", TILE_SIZE_NAMES[i]);
  $("tile-size-name").textContent = "· " + TILE_SIZE_NAMES[i];
  picGrid.setMinWidth(Math.round(180 * TILE_SIZES[i]), Math.round(104 * TILE_SIZES[i]));
  foundPicGrid.setMinWidth(Math.round(180 * TILE_SIZES[i]), Math.round(104 * TILE_SIZES[i]));
  rowHeights();
}
// The picture grid in rows at the chosen size, or in columns.
function rowHeights() {
  if (viewOpts.shape !== "rows") { if (picGrid.rows) picGrid.setRows(0); return; }
  const k = TILE_SIZES[viewOpts.size] || 1;
  picGrid.setRows(Math.round(ROW_HEIGHT * k), Math.round(ROW_HEIGHT_PHONE * k));
}
function setHidden(on) {
  viewOpts.hidden = on;
  store.set("hidden", on ? "1" : "0");
  hiddenBtn.setAttribute("aria-pressed", String(on));
  if (state.loadedKey !== null && mainEl.dataset.state !== "refused") applyView(true);
  else if (found.on && found.mode === "all") route(true);
}
function toggleHidden() { setHidden(!viewOpts.hidden); }
for (const r of document.querySelectorAll("input[name=tile-shape]")) r.addEventListener("change", () => setTileShape(r.value));
sizeEl.addEventListener("input", () => setTileSize(+sizeEl.value));
hiddenBtn.addEventListener("click", toggleHidden);
// The menu opens under its button, kept inside the window.
viewMenu.addEventListener("beforetoggle", (e) => {
  if (e.newState !== "open") return;
  const r = viewBtn.getBoundingClientRect(), w = Math.min(320, window.innerWidth - 16);
  viewMenu.style.top = Math.round(r.bottom + 6) + "px";
  viewMenu.style.left = Math.round(Math.max(8, Math.min(window.innerWidth - w - 8, r.right - w))) + "px";
});
// Closed with Esc, focus goes back to the button, not the page. Closed by a key, the button
// shows its ring; Firefox draws none on a button focused from a script unless told to.
let lastInputByKey = false;
addEventListener("keydown", () => { lastInputByKey = true; }, true);
addEventListener("pointerdown", () => { lastInputByKey = false; }, true);
viewMenu.addEventListener("beforetoggle", (e) => {
  if (e.newState === "closed" && viewMenu.contains(document.activeElement)) {
    viewBtn.focus({ preventScroll: true, focusVisible: lastInputByKey });
  }
});
function openViewMenu() {
  if (!viewMenu.matches(":popover-open")) viewMenu.showPopover();
  const first = viewMenu.querySelector("input:checked") || viewMenu.querySelector("button");
  if (first) first.focus();
}
setTileShape(viewOpts.shape);
setTileSize(viewOpts.size);
hiddenBtn.setAttribute("aria-pressed", String(viewOpts.hidden));
