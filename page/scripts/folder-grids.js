// The folder's two grids: its subfolders as cards with a preview, and its pictures as tiles.
// Provides: folderGrid, picGrid, makeFolderCard, makePictureTile, focusGrid, focusFirstItem.
// Uses: Grid (grid.js), state, mainEl, titleEl (state.js), el, icon, $ (dom.js), hashFor
//   (logic/routes.js), fileUrl (logic/file-urls.js), showPicture, keepLoaded, kept (kept.js), loader
//   (loader.js), barHeight (bar.js), onTileClick (viewer.js), addStar (favourites.js), found
//   (search.js), focusFirstFound (search-results.js), previewShown (logic/listing.js),
//   showsHidden (view-options.js).

// A folder card: its preview, or a folder drawn where there is none, and its name.
function makeFolderCard() {
  const a = el("a", "card");
  const thumb = el("span", "thumb");
  const none = el("span", "none"); none.appendChild(icon("folder"));
  const img = el("img"); img.decoding = "async"; img.draggable = false;
  thumb.append(img, none);
  const name = el("span", "name"); name.appendChild(icon("folder"));
  const label = el("span");
  name.appendChild(label);
  a.append(thumb, name);
  a._img = img; a._label = label;
  return a;
}

// A tile never shows its picture larger than the picture's own size: once a tile's picture has
// loaded (the tile turns "ok") its size is kept with the item and set on the tile.
function ownSize(box, item) {
  if (item && item.nw) { box.style.setProperty("--nw", item.nw + "px"); box.style.setProperty("--nh", item.nh + "px"); }
  else { box.style.removeProperty("--nw"); box.style.removeProperty("--nh"); }
}
// The grid learns each size too, for its rows (a picture that cannot be shown has none).
function watchOwnSizes(g) {
  new MutationObserver((records) => {
    for (const r of records) {
      const a = r.target;
      if (a.parentNode !== g.host) continue;
      if (a.classList.contains("bad")) { g.sizeKnown(+a.dataset.index, 0, 0); continue; }
      if (!a.classList.contains("ok")) continue;
      const item = g.items[+a.dataset.index], img = a.querySelector("img");
      if (!item || !img || !img.naturalWidth) continue;
      item.nw = img.naturalWidth; item.nh = img.naturalHeight;
      ownSize(a, item);
      g.sizeKnown(+a.dataset.index, item.nw, item.nh);
    }
  }).observe(g.host, { subtree: true, attributes: true, attributeFilter: ["class"] });
}
// The link already says the name: to a screen reader its picture is decoration.
function sizedAndQuiet(a, item) {
  ownSize(a, item);
  for (const im of a.querySelectorAll("img")) im.alt = "";
}

const folderGrid = new Grid($("folders"), {
  min: 210, minPhone: 150, ratio: 0.68, extra: 44, extraPhone: 58,
  make: makeFolderCard,
  fill(a, item, i, y) {
    a.href = hashFor(state.segs.concat(item.name));
    a.title = item.name;
    a._label.textContent = item.name;
    a.className = "card";
    const preview = previewShown(item.preview, showsHidden());
    if (preview) {
      a.classList.add("has-img");
      a._img.alt = "Preview of " + item.name;
      showPicture(a, fileUrl(preview), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
    } else {
      a._img.alt = "";
    }
    sizedAndQuiet(a, item);
  },
  clear(a) { a._img = keepLoaded(a._img); },
  below(col) { return focusGrid(picGrid, picGrid.firstRow(col)); },
  covered: barHeight,
});

// A picture's tile: the picture, its caption, and what shows when the picture can't be: the
// name in _oops and why in _why.
function makePictureTile() {
  const a = el("a", "tile");
  const img = el("img"); img.decoding = "async"; img.draggable = false;
  const cap = el("span", "cap");
  const oops = el("span", "oops");
  oops.appendChild(icon("broken"));
  const b = el("b"), why = el("span", "", "Can't show this picture");
  oops.append(b, why);
  a.append(img, cap, oops);
  Object.assign(a, { _img: img, _cap: cap, _oops: b, _why: why });
  return a;
}

const picGrid = new Grid($("pics"), {
  min: 180, minPhone: 104, ratio: 1, extra: 0,
  make() {
    const a = makePictureTile();
    a.addEventListener("click", onTileClick);
    return a;
  },
  fill(a, item, i, y) {
    a.href = hashFor(state.segs, item.name);
    a.title = item.name;
    a.className = "tile";
    a._cap.textContent = item.name;
    a._oops.textContent = item.name;
    a._img.alt = item.name;
    showPicture(a, fileUrl(item.fullpath), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
    sizedAndQuiet(a, item);
    addStar(a, item, state.segs);
  },
  clear(a) { a._img = keepLoaded(a._img); },
  above(col) { return focusGrid(folderGrid, folderGrid.lastRow(col)); },
  covered: barHeight,
});
watchOwnSizes(folderGrid);
watchOwnSizes(picGrid);
kept.pictures = () => picGrid.items.length;

function focusGrid(g, i) {
  if (!g.items.length) return false;
  g.focusItem(i);
  return true;
}
function focusFirstItem() {
  if (found.on) return focusFirstFound();
  if (!focusGrid(folderGrid, 0) && !focusGrid(picGrid, 0)) titleEl.focus();
}

let frame = 0;
function onScroll() {
  if (frame) return;
  frame = requestAnimationFrame(() => { frame = 0; folderGrid.update(); picGrid.update(); loader.pump(); });
}
window.addEventListener("scroll", onScroll, { passive: true });
window.addEventListener("resize", () => { folderGrid.layout(); picGrid.layout(); });
if (window.ResizeObserver) new ResizeObserver(() => { folderGrid.layout(); picGrid.layout(); }).observe(mainEl);
