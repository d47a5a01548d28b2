// The sort control and natural number order. A folder sorts by name either way, by the dates in
// the names (newest or oldest first) or as listed; the results of a crawl by name, by date or by
// folder. Each order is a setting of its own (model/settings.js): the views follow it.

import { $, el } from "../core/dom.js";
import { setting, setSetting, settingChanged } from "../model/settings.js";
import { DATE_ORDERS } from "../logic/timeline.js";

export const sortEl = $("sort");
const naturalBtn = $("natural-btn");
// The dates' two choices come in a group of their own, "Date in name", whose words the short
// labels go on from: the control stays as wide as the names' choices make it.
const DATES = ["Newest first", "Oldest first"];
const CHOICES = {
  folder: { setting: "sort", modes: ["asc", "desc", ...DATE_ORDERS, "disk"], labels: ["Name A → Z", "Name Z → A", ...DATES, "Unsorted"] },
  found: { setting: "found-order", modes: ["asc", "desc", ...DATE_ORDERS, "folder"], labels: ["Name A → Z", "Name Z → A", ...DATES, "By folder"] },
};
let kind = "folder";

// The choices of a folder ("folder") or of a crawl's results ("found").
export function showSortChoices(k) {
  kind = k;
  syncSortControls();
}
function syncSortControls() {
  const c = CHOICES[kind];
  if ([...sortEl.options].map((o) => o.value).join() !== c.modes.join()) {
    const dates = el("optgroup"), children = [];
    dates.label = "Date in name";
    c.modes.forEach((value, i) => {
      const o = new Option(c.labels[i], value);
      if (!DATE_ORDERS.includes(value)) { children.push(o); return; }
      if (!dates.childElementCount) children.push(dates);
      dates.appendChild(o);
    });
    sortEl.replaceChildren(...children);
  }
  sortEl.value = setting(c.setting);
  naturalBtn.setAttribute("aria-pressed", String(setting("natural")));
  naturalBtn.disabled = kind === "folder" && setting("sort") === "disk";
}

export function cycleSortMode() {
  const c = CHOICES[kind];
  setSetting(c.setting, c.modes[(c.modes.indexOf(setting(c.setting)) + 1) % c.modes.length]);
}
export function toggleNatural() { setSetting("natural", !setting("natural")); }

sortEl.addEventListener("change", () => setSetting(CHOICES[kind].setting, sortEl.value));
naturalBtn.addEventListener("click", toggleNatural);
settingChanged.on((name) => { if (name === "sort" || name === "found-order" || name === "natural") syncSortControls(); });
syncSortControls();
