// The path to the folder shown, from the Desktop, and its name as the heading and tab title.
// Provides: renderCrumbs.
// Uses: titleEl (state.js), $, el, icon (dom.js), hashFor (logic/routes.js).

function renderCrumbs(segs) {
  const ol = $("crumbs");
  ol.replaceChildren();
  const all = [{ name: "Desktop", segs: [] }].concat(segs.map((s, i) => ({ name: s, segs: segs.slice(0, i + 1) })));
  all.forEach((c, i) => {
    const li = el("li");
    const last = i === all.length - 1;
    const a = el(last ? "span" : "a", last ? "here" : "");
    if (last) a.setAttribute("aria-current", "page");
    else a.href = hashFor(c.segs);
    a.title = c.name;
    if (i === 0) a.appendChild(icon("home"));
    a.appendChild(el("span", "label", c.name));
    li.appendChild(a);
    ol.appendChild(li);
  });
  const cur = ol.lastElementChild;
  if (cur) ol.scrollLeft = ol.scrollWidth;
  titleEl.textContent = segs.length ? segs[segs.length - 1] : "Desktop";
  titleEl.title = titleEl.textContent;
  document.title = (segs.length ? segs[segs.length - 1] + " – " : "") + "Gallery";
}
