// The path to the folder shown, from the Desktop, and its name as the heading and tab title.
// Provides: renderCrumbs.
// Uses: titleEl (state.js), $, el, icon (dom.js), hashFor (logic/routes.js), fitCrumbs
//   (crumb-menu.js).

// here: a view below the folder, which then is a link too: the favourites (a name), or the
// search's results ({ name, icon }).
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
    a.appendChild(el("span", "label", c.name));
    li.appendChild(a);
    ol.appendChild(li);
  });
  fitCrumbs();
  titleEl.textContent = segs.length ? segs[segs.length - 1] : "Desktop";
  titleEl.title = titleEl.textContent;
  document.title = (segs.length ? segs[segs.length - 1] + " – " : "") + "Gallery";
}
