// The filter of each folder lasts the browser session, so a reload keeps it.
// Provides: rememberFilter, savedFilter, forgetFilter.
// Uses: state (state.js), filterEl (sort-filter.js).

function rememberFilter() {
  if (state.loadedKey !== null) keepFilter(state.loadedKey, filterEl.value);
}
function savedFilter(key) {
  try { return String(JSON.parse(sessionStorage.getItem("gallery.filters") || "{}")[key] || ""); } catch (e) { return ""; }
}
function forgetFilter(key) { keepFilter(key, ""); }
// Keeps text as the filter of the folder at key; an empty one is none.
function keepFilter(key, text) {
  try {
    const all = JSON.parse(sessionStorage.getItem("gallery.filters") || "{}");
    if (text) all[key] = text; else delete all[key];
    sessionStorage.setItem("gallery.filters", JSON.stringify(all));
  } catch (e) { /* nothing kept */ }
}
