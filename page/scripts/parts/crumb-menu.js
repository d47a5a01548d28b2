// A path too long for the bar folds the folders next to the Desktop into a "…" crumb, whose
// menu lists them by their whole names, as file managers do.

import { $, el, icon, nameEl } from "../core/dom.js";
import { popover } from "../core/popover.js";
import { crumbsToFold } from "../logic/crumb-fold.js";

const crumbList = $("crumbs"), crumbMenu = $("crumb-menu"), crumbMenuList = $("crumb-menu-list");
const moreCrumb = el("li", "more");
const moreBtn = el("button", "crumb-more");
moreBtn.type = "button";
moreBtn.setAttribute("popovertarget", "crumb-menu");
moreBtn.append(el("span", "", "…"), el("span", "sr-only", ""));
moreCrumb.appendChild(moreBtn);
// The menu opens under its button, with focus on its first folder.
const menu = popover(crumbMenu, moreBtn, {
  width: () => Math.min(420, window.innerWidth - 16),
  align: "start",
  onOpen() { const a = crumbMenuList.querySelector("a"); if (a) a.focus(); },
});

// Shows the whole path if it fits, or folds as few folders as it must; again whenever the
// path's room changes.
export function fitCrumbs() {
  const items = [...crumbList.children].filter((li) => li !== moreCrumb);
  menu.closeQuietly();
  for (const li of items) li.hidden = false;
  moreCrumb.remove();
  if (items.length < 3) return;
  crumbList.insertBefore(moreCrumb, items[1]);
  crumbList.classList.add("measure");
  const widths = items.map((li) => li.getBoundingClientRect().width);
  const more = moreCrumb.getBoundingClientRect().width;
  crumbList.classList.remove("measure");
  const em = parseFloat(getComputedStyle(crumbList).fontSize) || 16;
  const fold = crumbsToFold(widths, crumbList.clientWidth, more, 12 * em);
  if (!fold.length) { moreCrumb.remove(); return; }
  const links = fold.map((i) => items[i].querySelector("a"));
  for (const i of fold) items[i].hidden = true;
  const names = links.map((a) => a.title);
  moreBtn.lastChild.textContent = names.length === 1 ? "1 more folder" : names.length + " more folders";
  moreBtn.title = names.join(" › ");
  crumbMenuList.replaceChildren(...links.map((a, k) => {
    const li = el("li"), link = el("a");
    link.href = a.getAttribute("href");
    link.style.setProperty("--depth", String(k));
    link.append(icon("folder"), nameEl("span", "", a.title));
    li.appendChild(link);
    return li;
  }));
}
if (window.ResizeObserver) {
  let fitFrame = 0, fitWidth = -1;
  new ResizeObserver(() => {
    if (crumbList.clientWidth === fitWidth || fitFrame) return;
    fitFrame = requestAnimationFrame(() => { fitFrame = 0; fitWidth = crumbList.clientWidth; fitCrumbs(); });
  }).observe(crumbList);
}
if (document.fonts) document.fonts.ready.then(() => fitCrumbs());

crumbMenu.addEventListener("keydown", (e) => {
  const links = [...crumbMenuList.querySelectorAll("a")], i = links.indexOf(document.activeElement);
  const to = { ArrowDown: i + 1, ArrowUp: i - 1, Home: 0, End: links.length - 1 }[e.key];
  if (to === undefined || !links.length) return;
  e.preventDefault();
  e.stopPropagation();
  links[(to + links.length) % links.length].focus();
});
