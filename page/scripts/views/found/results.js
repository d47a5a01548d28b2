// What a crawl found, on screen: its progress and notes, a grid of the folders found and one of
// the pictures, each with the folder it is in (by folder, under a heading for each folder; by
// date, for each day or month, with the date scrubber), and the viewer over the pictures kept
// in step with the address.

import { found, foundHash, flushFound } from "./hits.js";
import { $, el, nameEl, appendNames } from "../../core/dom.js";
import { currentRoute, replaceAddress } from "../../core/address.js";
import { nf, plural } from "../../logic/counts.js";
import { SEARCH } from "../../logic/crawl-bounds.js";
import { hashFor } from "../../logic/routes.js";
import { matchText } from "../../logic/name-order.js";
import { hitWhen } from "../../logic/result-order.js";
import { isDateOrder, timeRuns, timelineUnit, groupRuns } from "../../logic/timeline.js";
import { setting } from "../../model/settings.js";
import { fileUrl } from "../../logic/file-urls.js";
import { previewShown } from "../../logic/listing.js";
import { Grid, focusGrid } from "../../parts/grid.js";
import { loader } from "../../parts/loader.js";
import { showPicture, keepLoaded } from "../../parts/kept.js";
import { makeFolderCard, leadToFolder, makeWhere, fillWhere, whereText } from "../../parts/tiles.js";
import { followTileOptions } from "../../parts/tile-options.js";
import { markSelectable, markSelectableHeading } from "../../parts/selection.js";
import { showTurn } from "../../parts/turns.js";
import { barHeight } from "../../parts/bar.js";
import { setCounts, titleEl } from "../../parts/heading.js";
import { filterText } from "../../parts/filter-box.js";
import { makeGroupHeading, fillTimeHeading, fillFolderHeading } from "../../parts/timeline.js";
import { showScrubber, hideScrubber } from "../../parts/date-scrubber.js";
import { isViewerOpen, viewerItem, viewerListGrew, openViewer, closeViewer } from "../../viewer/index.js";

const mainEl = $("main");
const foundStatus = $("found-status"), foundNotes = $("found-notes"), foundCancel = $("found-cancel");

// Progress and results in the next frame, and while a crawl runs at most every 100 ms: the
// browser's main thread also carries the crawl's connections.
let foundFrame = 0, foundWait = 0, foundDrawn = 0, drawnRun = null;
export function showProgress(run) {
  if (foundFrame || foundWait) return;
  const draw = () => {
    foundWait = 0;
    foundFrame = requestAnimationFrame(() => {
      foundFrame = 0;
      foundDrawn = performance.now();
      drawnRun = run;
      if (found.run === run) renderFound(run);
    });
  };
  // A new crawl's first hits (those held from before) and its end show at once.
  const wait = run.finished || drawnRun !== run ? 0 : foundDrawn + 100 - performance.now();
  if (wait > 0) foundWait = setTimeout(draw, wait); else draw();
}
export function refreshFound() { if (found.on && found.run) renderFound(found.run); }

function statusText(run) {
  const all = found.mode === "all";
  const pics = plural(found.images.length, "picture", "pictures"), dirs = plural(found.folders.length, "folder", "folders");
  const what = all ? pics : found.folders.length ? pics + " and " + dirs + " found" : pics + " found";
  const t = run.tally;
  const read = plural(t.folders, "folder", "folders") + (all ? " read" : " searched");
  if (!run.finished && run.recheck) {
    return "Checking for changes… " + nf.format(run.checked) + " of " + plural(t.folders, "folder", "folders") + " · " + what;
  }
  if (!run.finished) return (all ? "Reading folders… " : "Searching… ") + read + " · " + what;
  if (run.down) return "The gallery program stopped answering · " + read + " · " + what;
  if (run.cancelled) return (all ? "Stopped" : "Search cancelled") + " · " + read + " · " + what;
  let text = "Done · " + read + " · " + what;
  if (run.recheck) {
    const { added, gone } = found.changes;
    const parts = [];
    if (gone) parts.push(nf.format(gone) + " gone");
    if (added) parts.push(nf.format(added) + " new");
    text += parts.length ? " · since read before: " + parts.join(", ") : " · up to date";
  }
  return text;
}

// The notes change rarely: rebuilt only when they do, so an open list stays open.
let notesKey = "";
function renderNotes(t) {
  const key = [t.unreadable.length, t.capped, t.deep].join();
  if (key === notesKey) return;
  notesKey = key;
  foundNotes.replaceChildren();
  const line = [];
  if (t.capped) line.push("The search stopped at " + nf.format(SEARCH.folders) + " folders.");
  if (t.deep) line.push("Folders more than " + SEARCH.depth + " levels deep were left out.");
  if (t.unreadable.length) {
    const box = el("details", "unreadable");
    box.appendChild(el("summary", "", plural(t.unreadable.length, "folder", "folders") + " could not be read."));
    const ul = el("ul");
    const most = 100;
    for (const segs of t.unreadable.slice(0, most)) {
      const li = el("li"), a = el("a");
      if (segs.length) appendNames(a, segs, " / "); else a.textContent = whereText(segs);
      a.href = hashFor(segs);
      li.appendChild(a);
      ul.appendChild(li);
    }
    if (t.unreadable.length > most) ul.appendChild(el("li", "more", "and " + nf.format(t.unreadable.length - most) + " more"));
    box.appendChild(ul);
    foundNotes.appendChild(box);
  }
  if (line.length) foundNotes.appendChild(el("p", "", line.join(" ")));
}

function renderFound(run) {
  const open = viewerItem();
  const moved = flushFound(filterText());
  viewerListGrew(found.shown, open);
  foundStatus.textContent = statusText(run);
  foundCancel.hidden = run.finished;
  $("found-close").hidden = found.mode !== "find";
  renderNotes(run.tally);
  mainEl.dataset.search = run.finished ? (run.cancelled ? "cancelled" : "done") : run.recheck ? "rechecking" : "running";
  if (found.mode === "all") {
    const f = matchText(filterText());
    const beneath = Math.max(0, run.tally.folders - 1);
    setCounts(plural(found.images.length, "picture", "pictures") +
      (beneath ? " here and in " + plural(beneath, "folder", "folders") + " beneath" : "") +
      (f ? " · " + plural(found.shown.length, "match", "matches") : ""));
  }
  const groups = pictureGroups();
  foundPicGrid.setGroups(groups);
  for (const [grid, list, sec, title, label] of [
    [foundFolderGrid, found.folders, "found-folders-sec", "found-folders-title", "Folders"],
    [foundPicGrid, found.shown, "found-pics-sec", "found-pics-title", "Pictures"]]) {
    $(sec).hidden = list.length === 0;
    $(title).textContent = label + " · " + nf.format(list.length);
    if (moved || grid.items !== list) grid.setItems(list, grid.items === list);
    else grid.showGrowing(list);
  }
  if (groups && isDateOrder(setting("found-order"))) showScrubber(foundPicGrid, groups); else hideScrubber();
  syncFoundViewer();
}

// The pictures' groups as the order has them: a heading for each folder, or for each day or
// month; none by name.
function pictureGroups() {
  const order = setting("found-order"), list = found.shown;
  if (order === "folder") return groupRuns(list, (x) => x.key);
  if (!isDateOrder(order)) return null;
  for (const x of list) hitWhen(x);
  return timeRuns(list, timelineUnit(found.images.length));
}

// No results on screen: a crawl begins or ends.
export function clearResults() {
  hideScrubber();
  foundPicGrid.setGroups(null);
  foundFolderGrid.setItems([]);
  foundPicGrid.setItems([]);
  $("found-folders-sec").hidden = $("found-pics-sec").hidden = true;
  notesKey = "";
  foundNotes.replaceChildren();
}

// The viewer over the pictures found, as the filter shows them.
const foundSource = {
  items: () => found.shown,
  hashOf: foundHash,
  folderOf: (item) => item.where,
  reveal(item) {
    const i = found.shown.indexOf(item);
    if (i >= 0) foundPicGrid.focusItem(i, true);
  },
};

// Opens, moves or closes the viewer over the results as the address says.
export function syncFoundViewer() {
  const { view } = currentRoute();
  if (view == null) { if (isViewerOpen()) closeViewer(false, true); return; }
  const open = viewerItem();
  if (open && open.rel === view) return;
  const i = found.shown.findIndex((x) => x.rel === view);
  if (i >= 0) openViewer(foundSource, i, false);
  else if (found.run && found.run.finished) replaceAddress(foundHash(null));
}
// What can be picked: the pictures found as the filter shows them, each named by its path below
// the folder searched.
export const foundSelection = {
  items: () => found.shown,
  idOf: (item) => item.rel,
  grids: () => [foundPicGrid],
  source: foundSource,
};

export function focusFirstFound() {
  if (!focusGrid(foundFolderGrid, 0) && !focusGrid(foundPicGrid, 0)) titleEl.focus();
}

const foundFolderGrid = new Grid($("found-folders"), {
  min: 210, minPhone: 150, ratio: 0.68, extra: 64,
  make() {
    const a = makeFolderCard();
    a._where = makeWhere("span", "where");
    a.appendChild(a._where);
    return a;
  },
  fill(a, item, i, y) {
    a.title = item.segs.join(" / ");
    a._label.textContent = item.name;
    fillWhere(a._where, item.where, "in ");
    a._where.removeAttribute("title");
    a.className = "card";
    leadToFolder(a, item.segs);
    const preview = previewShown(item.preview, setting("hidden"));
    a._img.alt = preview ? "Preview of " + item.name : "";
    if (preview) {
      a.classList.add("has-img");
      showPicture(a, fileUrl(preview), y, (ok) => a.classList.add(ok ? "ok" : "bad"));
    }
    showTurn(a._img.parentNode, item.preview);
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
    const name = nameEl("span", "hit-name");
    const where = makeWhere("a", "hit-where");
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
    d._pic.setAttribute("aria-label", item.name);
    d._name.textContent = item.name;
    fillWhere(d._where, item.where);
    d._where.href = hashFor(item.where);
    d._where.setAttribute("aria-label", "Open " + d._where.title);
    d._where.tabIndex = d.tabIndex;
    d._img.alt = item.name;
    showPicture(d, fileUrl(item.fullpath), y, (ok) => d._pic.classList.add(ok ? "ok" : "bad"));
    showTurn(d._pic, item.fullpath);
    markSelectable(d, item, d._pic);
  },
  clear(d) { d._img = keepLoaded(d._img); },
  above(col) { return focusGrid(foundFolderGrid, foundFolderGrid.lastRow(col)); },
  covered: barHeight,
  head: {
    make: () => makeGroupHeading({ inList: true, link: true }),
    fill(h, group) {
      if (setting("found-order") === "folder") fillFolderHeading(h, group, found.shown[group.start].where);
      else fillTimeHeading(h, group);
      markSelectableHeading(h);
    },
    height: 44, heightPhone: 40,
  },
});
followTileOptions(foundPicGrid);
// The folder link of the hit that is the grid's tab stop is the next one: Tab reaches it.
new MutationObserver((records) => {
  for (const r of records) if (r.target.classList.contains("hit")) r.target._where.tabIndex = r.target.tabIndex;
}).observe($("found-pics"), { subtree: true, attributes: true, attributeFilter: ["tabindex"] });

function openFound(i) {
  foundPicGrid.setActive(i);
  openViewer(foundSource, i, true);
}
let foundScroll = 0;
window.addEventListener("scroll", () => {
  if (!found.on || foundScroll) return;
  foundScroll = requestAnimationFrame(() => { foundScroll = 0; foundFolderGrid.update(); foundPicGrid.update(); loader.pump(); });
}, { passive: true });
window.addEventListener("resize", () => { if (found.on) { foundFolderGrid.layout(); foundPicGrid.layout(); } });
