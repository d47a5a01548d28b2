// The filter of each folder lasts the browser session, so a reload keeps it.
// Provides: rememberFilter, savedFilter, forgetFilter.
// Uses: state (state.js), filterEl (sort-filter.js).

function rememberFilter() {
  if (state.loadedKey === null) return;
  try {
    const all = JSON.parse(sessionStorage.getItem("gallery.filters") || "{}");
    if (filterEl.value) all[state.loadedKey] = filterEl.value; else delete all[state.loadedKey];
    sessionStorage.setItem("gallery.filters", JSON.stringify(all));
  } catch (e) { /* nothing kept */ }
}
function savedFilter(key) {
  try { return String(JSON.parse(sessionStorage.getItem("gallery.filters") || "{}")[key] || ""); } catch (e) { return ""; }
}
function forgetFilter(key) {
  try {
    const all = JSON.parse(sessionStorage.getItem("gallery.filters") || "{}");
    delete all[key];
    sessionStorage.setItem("gallery.filters", JSON.stringify(all));
  } catch (e) { /* nothing kept */ }
}
