// Controls that would do nothing are disabled.
// Provides: setDisabled, syncFolderControls, syncFoundControls.
// Uses: state, titleEl (state.js), filterEl, sortEl (sort-filter.js), found, searchBtn,
//   subfoldersBtn (search.js), syncFilterHint (filter-hint.js).

// A control that loses focus by being disabled hands it to `fallback`, not to the body.
function setDisabled(ctl, off, fallback) {
  if (ctl.disabled === off) return;
  const had = document.activeElement === ctl;
  ctl.disabled = off;
  if (had && off && fallback) fallback.focus({ preventScroll: true });
}
// Filter and sort act on a listing: there is none to act on while connecting, without the
// service, for a folder that can't be shown or an empty one. Sorting nothing does nothing. The
// search and the pictures beneath need folders beneath.
function syncFolderControls(kind) {
  const noListing = kind === "connecting" || kind === "down" || kind === "refused" || kind === "empty";
  setDisabled(filterEl, noListing, titleEl);
  setDisabled(sortEl, noListing || kind === "nomatch", titleEl);
  const nothingBeneath = noListing || !state.folders.length;
  setDisabled(searchBtn, nothingBeneath, titleEl);
  setDisabled(subfoldersBtn, nothingBeneath, titleEl);
  subfoldersBtn.hidden = false;
  subfoldersBtn.setAttribute("aria-pressed", "false");
  syncFilterHint();
}
// Over a crawl's results everything acts; the pictures beneath are no choice within a search.
function syncFoundControls() {
  setDisabled(filterEl, false);
  setDisabled(sortEl, false);
  setDisabled(searchBtn, false);
  setDisabled(subfoldersBtn, false);
  subfoldersBtn.hidden = found.mode === "find";
  subfoldersBtn.setAttribute("aria-pressed", String(found.mode === "all"));
  syncFilterHint();
}
