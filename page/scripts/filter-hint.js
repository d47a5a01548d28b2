// The box in the top bar filters the folder shown as one types, and Enter searches every
// folder beneath it; over a search's results it holds the search's text. What the box does
// where it is: its icon, its label, and a hint under it while it has focus.
// Provides: syncFilterHint.
// Uses: $, el (dom.js), filterEl (sort-filter.js), found, searchBtn (search.js).

const filterHint = $("filter-hint"), filterIcon = $("filter-icon");
function syncFilterHint() {
  const searching = found.on && found.mode === "find";
  const label = searching ? "Search text: Enter searches again" : found.on ? "Filter these pictures by name (/)" : "Filter this folder by name (/)";
  if (filterEl.getAttribute("aria-label") !== label) {
    filterEl.setAttribute("aria-label", label);
    filterEl.placeholder = searching ? "Search all folders beneath" : found.on ? "Filter by name" : "Filter this folder";
    filterIcon.setAttribute("href", searching ? "#i-search" : "#i-filter");
  }
  const parts = [];
  if (searching) parts.push([{ key: "Enter" }, " searches again"], [{ key: "Esc" }, " back to the folder"]);
  else if (filterEl.value.trim() && !searchBtn.disabled) parts.push([{ key: "Enter" }, " searches all folders beneath"]);
  const key = JSON.stringify(parts);
  if (filterHint.dataset.key !== key) {
    filterHint.dataset.key = key;
    filterHint.replaceChildren();
    parts.forEach((p, i) => {
      if (i) filterHint.append(" · ");
      for (const x of p) filterHint.append(typeof x === "string" ? x : el("kbd", "", x.key));
    });
  }
  filterHint.hidden = !parts.length || document.activeElement !== filterEl;
}
for (const type of ["focus", "blur", "input"]) filterEl.addEventListener(type, syncFilterHint);
