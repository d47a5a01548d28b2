// The search's results: its progress and notes, grids of the folders and pictures found, and
// the viewer kept in step with the address over them.
// Provides: showProgress, clearResults, syncFoundViewer, revealFound.
// Uses: found, foundHash, cancelSearch (search.js), mainEl (state.js), Grid (grid.js), makeFolderCard,
//   focusGrid (folder-grids.js), $, el (dom.js), nf, plural (logic/counts.js), SEARCH
//   (logic/crawl-bounds.js), parseHash, hashFor (logic/routes.js), fileUrl
//   (logic/file-urls.js), showPicture, keepLoaded (kept.js), loader (loader.js), barHeight
//   (bar.js), isViewerOpen, viewerItem, viewerListGrew, openViewer, closeViewer (viewer.js).

const foundStatus = $("found-status"), foundNotes = $("found-notes"), foundCancel = $("found-cancel");
foundCancel.addEventListener("click", () => cancelSearch());

// Progress and results, at most once a frame.
let foundFrame = 0;
function showProgress(run) {
  if (foundFrame) return;
  foundFrame = requestAnimationFrame(() => { foundFrame = 0; if (found.run === run) renderFound(run); });
}
function renderFound(run) {
  const pics = plural(found.images.length, "picture", "pictures"), dirs = plural(found.folders.length, "folder", "folders");
  const searched = plural(run.searched, "folder", "folders") + " searched";
  const what = found.folders.length ? pics + " and " + dirs + " found" : pics + " found";
  if (!run.finished) foundStatus.textContent = "Searching… " + searched + " · " + what;
  else if (run.down) foundStatus.textContent = "The gallery program stopped answering · " + searched + " · " + what;
  else if (run.cancelled) foundStatus.textContent = "Search cancelled · " + searched + " · " + what;
  else foundStatus.textContent = "Done · " + searched + " · " + what;
  foundCancel.hidden = run.finished;
  const notes = [];
  if (run.unreadable) notes.push(plural(run.unreadable, "folder", "folders") + " could not be read.");
  if (run.capped) notes.push("The search stopped at " + nf.format(SEARCH.folders) + " folders.");
  if (run.deep) notes.push("Folders more than " + SEARCH.depth + " levels deep were left out.");
  foundNotes.textContent = notes.join(" ");
  mainEl.dataset.search = run.finished ? (run.cancelled ? "cancelled" : "done") : "running";
  for (const [grid, list, sec, title, label] of [
    [foundFolderGrid, found.folders, "found-folders-sec", "found-folders-title", "Folders"],
    [foundPicGrid, found.images, "found-pics-sec", "found-pics-title", "Pictures"]]) {
    $(sec).hidden = list.length === 0;
    $(title).textContent = label + " · " + nf.format(list.length);
    grid.showGrowing(list);
  }
  viewerListGrew(found.images);
  syncFoundViewer();
}

// No results on screen: a search begins or ends.
function clearResults() {
  foundFolderGrid.setItems([]);
  foundPicGrid.setItems([]);
  $("found-folders-sec").hidden = $("found-pics-sec").hidden = true;
}

// Opens, moves or closes the viewer over the results as the address says.
function syncFoundViewer() {
  const { view } = parseHash();
  if (view == null) { if (isViewerOpen()) closeViewer(false, true); return; }
  const open = viewerItem();
  if (open && open.rel === view) return;
  const i = found.images.findIndex((x) => x.rel === view);
  if (i >= 0) openViewer(i, false);
  else if (found.run && found.run.finished) location.replace(foundHash(null));
}
function revealFound(item) {
  const i = found.images.indexOf(item);
  if (i >= 0) foundPicGrid.focusItem(i, true);
}

const whereText = (segs) => segs.length ? segs.join(" / ") : "Desktop";
const foundFolderGrid = new Grid($("found-folders"), {
  min: 210, minPhone: 150, ratio: 0.68, extra: 64,
  make() {
    const a = makeFolderCard();
    a._where = el("span", "where");
    a.appendChild(a._where);
    return a;
  },
  fill(a, item, i, y) {
    a.href = hashFor(item.segs);
    a.title = item.segs.join(" / ");
    a._label.textContent = item.name;
    a._where.textContent = "in " + whereText(item.segs.slice(0, -1));
    a.className = "card";
    a._img.alt = item.preview ? "Preview of " + item.name : "";
    if (item.preview) {
      a.classList.add("has-img");
      showPicture(a, fileUrl(item.preview), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
    }
  },
  clear(a) { a._img = keepLoaded(a._img); },
  below(col) { return focusGrid(foundPicGrid, foundPicGrid.firstRow(col)); },
  covered: barHeight,
});
const foundPicGrid = new Grid($("found-pics"), {
  min: 180, minPhone: 104, ratio: 1, extra: 44,
  make() {
    const d = el("div", "hit");
    d.setAttribute("role", "listitem");
    const pic = el("a", "tile");
    pic.tabIndex = -1;
    const img = el("img"); img.loading = "lazy"; img.decoding = "async"; img.draggable = false;
    pic.appendChild(img);
    const name = el("span", "hit-name");
    const where = el("a", "hit-where");
    where.tabIndex = -1;
    d.append(pic, name, where);
    Object.assign(d, { _img: img, _pic: pic, _name: name, _where: where });
    pic.addEventListener("click", (e) => {
      if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      e.preventDefault();
      openFound(+d.dataset.index);
    });
    d.addEventListener("keydown", (e) => {
      if (e.key === "Enter" && e.target === d) { e.preventDefault(); openFound(+d.dataset.index); }
    });
    return d;
  },
  fill(d, item, i, y) {
    d.title = item.name;
    d._pic.href = foundHash(item);
    d._pic.className = "tile";
    d._name.textContent = item.name;
    d._where.textContent = whereText(item.segs);
    d._where.href = hashFor(item.segs);
    d._where.title = "Open " + whereText(item.segs);
    d._img.alt = item.name;
    showPicture(d, fileUrl(item.fullpath), y, (ok) => d._pic.classList.add(ok ? "ok" : "bad"));
  },
  clear(d) { d._img = keepLoaded(d._img); },
  above(col) { return focusGrid(foundFolderGrid, foundFolderGrid.lastRow(col)); },
  covered: barHeight,
});
function openFound(i) {
  foundPicGrid.setActive(i);
  openViewer(i, true);
}
let foundScroll = 0;
window.addEventListener("scroll", () => {
  if (!found.on || foundScroll) return;
  foundScroll = requestAnimationFrame(() => { foundScroll = 0; foundFolderGrid.update(); foundPicGrid.update(); loader.pump(); });
}, { passive: true });
window.addEventListener("resize", () => { if (found.on) { foundFolderGrid.layout(); foundPicGrid.layout(); } });
