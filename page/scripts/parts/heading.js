// The heading of what is shown, written here alone: the path from the Desktop, the title, the
// counts, the tab's title (with the open picture's name before it), and the bar's progress
// while something loads. The view shown says what they are.

import { $, el, icon, nameEl } from "../core/dom.js";
import { hashFor } from "../logic/routes.js";
import { fitCrumbs } from "./crumb-menu.js";

export const titleEl = $("title");
const countsEl = $("counts"), progress = $("progress"), mainEl = $("main");
let tabTitle = "Gallery", pictureName = null;

// segs: the folder below the Desktop; here: a view below it, which makes the folder a link too
// (the favourites, or the search's results: { name, icon }); title: the heading's text, the
// folder's name by default; tip: the heading's tooltip; tab: the tab's title.
export function showHeading({ segs, here = null, title, tip, tab }) {
  renderCrumbs(segs, here);
  const name = segs.length ? segs[segs.length - 1] : "Desktop";
  titleEl.textContent = title === undefined ? name : title;
  titleEl.title = tip === undefined ? titleEl.textContent : tip;
  tabTitle = tab === undefined ? (segs.length ? name + " – " : "") + "Gallery" : tab;
  showTabTitle();
}

export function setCounts(text) { countsEl.textContent = text; }

// The viewer's picture, or null once it closes: its name comes first in the tab's title.
export function showPictureTitle(name) {
  pictureName = name;
  showTabTitle();
}
function showTabTitle() {
  document.title = pictureName === null ? tabTitle : pictureName + " – " + tabTitle;
}

// A listing on its way: the bar's progress, and the main area busy (`aria` false while the page
// only waits for the service, which is a state of its own, not a load in progress).
export function setBusy(on, aria = on) {
  progress.hidden = !on;
  mainEl.classList.toggle("busy", on);
  if (aria) mainEl.setAttribute("aria-busy", "true"); else mainEl.removeAttribute("aria-busy");
}

function renderCrumbs(segs, here) {
  const ol = $("crumbs");
  ol.replaceChildren();
  const all = [{ name: "Desktop", segs: [] }].concat(segs.map((s, i) => ({ name: s, segs: segs.slice(0, i + 1) })));
  if (here) all.push({ name: here.name || here, icon: here.icon || "star", segs: null });
  all.forEach((c, i) => {
    const li = el("li");
    const last = i === all.length - 1;
    const a = el(last ? "span" : "a", last ? "here" : "");
    if (last) a.setAttribute("aria-current", "page");
    else a.href = hashFor(c.segs);
    a.title = c.name;
    if (i === 0) a.appendChild(icon("home"));
    else if (!c.segs) a.appendChild(icon(c.icon));
    a.appendChild(nameEl("span", "label", c.name));
    li.appendChild(a);
    ol.appendChild(li);
  });
  fitCrumbs();
}
