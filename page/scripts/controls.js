// Controls that would do nothing are disabled.
// Provides: setDisabled, syncFolderControls.
// Uses: titleEl (state.js), filterEl, sortEl (sort-filter.js).

// A control that loses focus by being disabled hands it to `fallback`, not to the body.
function setDisabled(ctl, off, fallback) {
  if (ctl.disabled === off) return;
  const had = document.activeElement === ctl;
  ctl.disabled = off;
  if (had && off && fallback) fallback.focus({ preventScroll: true });
}
// Filter and sort act on a listing: there is none to act on while connecting, without the
// service, for a folder that can't be shown or an empty one. Sorting nothing does nothing.
function syncFolderControls(kind) {
  const noListing = kind === "connecting" || kind === "down" || kind === "refused" || kind === "empty";
  setDisabled(filterEl, noListing, titleEl);
  setDisabled(sortEl, noListing || kind === "nomatch", titleEl);
}
