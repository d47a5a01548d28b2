// The search across folders: #/Holiday?find=beach lists Holiday and every folder beneath it,
// breadth first, with one gallery request per folder and a few at a time, and gathers the
// pictures and folders whose names hold the text.
// Provides: found, foundHash, searchAll, routeSearch, cancelSearch.
// Uses: mainEl, titleEl, countsEl, progress (state.js), askService (service.js),
//   readListing (logic/listing.js), parseHash, foundHashFor, keyOf (logic/routes.js), fold,
//   nameHolds, resultOrder (logic/name-order.js), SEARCH, listingSignature, folderCapReached,
//   leadsBack, childJobs (logic/crawl-bounds.js), $ (dom.js), filterEl (sort-filter.js),
//   hideFolderView (messages.js), renderCrumbs (crumbs.js), setAsideFolder, route
//   (navigation.js), showProgress, syncFoundViewer, clearResults (search-results.js),
//   isViewerOpen, closeViewer (viewer.js), isHelpOpen (help.js).

// The search shown, read by the rest of the page: on, segs (the folder searched), text, and the
// folders and images found so far; run is the crawl in progress or done.
const found = { on: false, key: null, segs: [], text: "", run: null, folders: [], images: [], view: null };
const foundEl = $("found");

function foundHash(item) { return foundHashFor(found.segs, found.text, item ? item.rel : null); }
function searchAll(text) {
  if (!text) return;
  const h = foundHashFor(parseHash().segs, text);
  // At once, not on the hash change that follows, which then finds the search running.
  if (location.hash === h) route(true); else { location.hash = h; route(false); }
}
$("search-btn").addEventListener("click", () => {
  const text = filterEl.value.trim();
  if (text) searchAll(text); else filterEl.focus();
});
// Esc stops a running search first, wherever the focus is.
document.addEventListener("keydown", (e) => {
  if (e.key !== "Escape" || isViewerOpen() || isHelpOpen() || !found.run || found.run.finished) return;
  e.preventDefault();
  e.stopPropagation();
  cancelSearch();
}, true);

// Returns false when the address is no search; ends a search shown until then.
function routeSearch(force) {
  const { segs, find } = parseHash();
  const text = find == null ? "" : find.trim();
  if (!text) { if (found.on) endSearch(); return false; }
  const key = keyOf(segs) + "\n" + text;
  if (!found.on || found.key !== key || force) beginSearch(segs, text, key);
  else syncFoundViewer();
  return true;
}

function beginSearch(segs, text, key) {
  stopRun();
  if (isViewerOpen()) closeViewer(true);
  setAsideFolder();
  Object.assign(found, { on: true, key, segs, text, folders: [], images: [] });
  renderCrumbs(segs);
  titleEl.textContent = "Search: " + text;
  titleEl.title = titleEl.textContent;
  document.title = "“" + text + "” – Gallery";
  countsEl.textContent = "in " + (segs.length ? segs.join(" / ") : "Desktop") + " and every folder beneath";
  filterEl.value = text;
  hideFolderView();
  foundEl.hidden = false;
  progress.hidden = true;
  mainEl.classList.remove("busy");
  mainEl.removeAttribute("aria-busy");
  mainEl.dataset.state = "search";
  mainEl.dataset.search = "running";
  clearResults();
  window.scrollTo(0, 0);
  crawl(found.run = { segs, text, q: fold(text), searched: 0, unreadable: 0, sockets: new Set(),
    cancelled: false, finished: false, capped: false, deep: false, down: false });
}

function stopRun() {
  const run = found.run;
  if (!run || run.finished) return;
  run.cancelled = true;
  for (const ws of run.sockets) { try { ws.close(); } catch (e) {} }
}
function cancelSearch() {
  const run = found.run;
  if (!run || run.finished) return;
  stopRun();
  finishRun(run);
}
function endSearch() {
  stopRun();
  if (isViewerOpen()) closeViewer(true);
  found.on = false; found.key = null; found.run = null;
  found.folders = []; found.images = [];
  clearResults();
  foundEl.hidden = true;
  filterEl.value = "";
  delete mainEl.dataset.search;
}

async function crawl(run) {
  const queue = [{ segs: run.segs, depth: 0, above: [], seq: 0 }];
  const listed = new Set([keyOf(run.segs)]);
  let busy = 0, queued = 0;
  showProgress(run);
  await new Promise((resolve) => {
    const pump = () => {
      while (!run.cancelled && busy < SEARCH.connections && queue.length) {
        if (folderCapReached(run.searched, busy)) { run.capped = true; queue.length = 0; break; }
        busy++;
        visit(queue.shift()).then(() => { busy--; pump(); });
      }
      if (busy === 0 && (run.cancelled || !queue.length)) resolve();
    };
    const visit = async (job) => {
      const res = await askService(keyOf(job.segs), (ws) => {
        run.sockets.add(ws);
        ws.addEventListener("close", () => run.sockets.delete(ws));
      });
      if (run.cancelled) return;
      if (res.status === "down") { run.down = true; run.cancelled = true; return; }
      run.searched++;
      if (res.status !== "ok") { run.unreadable++; showProgress(run); return; }
      const sig = listingSignature(res.entries);
      if (leadsBack(job.above, sig)) { showProgress(run); return; }
      const listing = readListing(res.entries);
      for (const f of listing.folders) {
        if (nameHolds(f.name, run.q)) found.folders.push({ name: f.name, segs: job.segs.concat(f.name), preview: f.preview, seq: job.seq });
      }
      const next = childJobs(job, sig, listing.folders.map((f) => f.name), listed);
      if (next.deep) run.deep = true;
      for (const child of next.jobs) {
        listed.add(keyOf(child.segs));
        queue.push(Object.assign(child, { seq: ++queued }));
      }
      const rel = job.segs.slice(run.segs.length);
      for (const im of listing.images) {
        if (nameHolds(im.name, run.q)) {
          found.images.push({ name: im.name, fullpath: im.fullpath, segs: job.segs, rel: rel.concat(im.name).join("/"), seq: job.seq });
        }
      }
      found.images.sort(resultOrder);
      found.folders.sort(resultOrder);
      showProgress(run);
    };
    pump();
  });
  if (found.run === run && !run.finished) finishRun(run);
}

function finishRun(run) {
  run.finished = true;
  showProgress(run);
}
