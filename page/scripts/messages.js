// The folder view's messages in place of its grids: connecting, no service, a folder that
// can't be shown, an empty folder, nothing matching the filter; and the countdown to the next
// try while the service stays away.
// Provides: showState, hideFolderView, startCountdown, stopCountdown, resetCountdown.
// Uses: state, mainEl (state.js), $, el, icon (dom.js), plural (logic/counts.js),
//   syncFolderControls (controls.js), route, goUp (navigation.js), hiddenCount
//   (view-options.js), filterEl, applyView (sort-filter.js), subfoldersBtn (search.js).

function para(parts) {
  const p = el("p");
  for (const x of parts) {
    if (typeof x === "string") p.appendChild(document.createTextNode(x));
    else p.appendChild(el(x.tag || "code", "", x.text));
  }
  return p;
}
function button(label, primary, fn) {
  const b = el("button", "btn" + (primary ? " primary" : ""), label);
  b.type = "button";
  b.addEventListener("click", fn);
  return b;
}
// kind: "connecting", "down", "refused", "empty", "nomatch" (detail: the filter's text), or
// null for the grids.
function showState(kind, detail) {
  const box = $("state");
  const changed = mainEl.dataset.state !== (kind || "ready");
  mainEl.dataset.state = kind || "ready";
  syncFolderControls(kind);
  if (!kind) { box.hidden = true; $("grids").hidden = false; return; }
  const ic = $("state-icon"), t = $("state-title"), txt = $("state-text"), act = $("state-actions");
  ic.replaceChildren(); txt.replaceChildren(); act.replaceChildren();
  $("grids").hidden = kind === "connecting" || kind === "down" || kind === "refused";
  if (kind === "connecting") {
    ic.appendChild(el("div", "spin"));
    t.textContent = "Connecting to the gallery…";
    txt.appendChild(para(["Waiting for the gallery program on this computer."]));
  } else if (kind === "down") {
    ic.appendChild(icon("plug"));
    t.textContent = "The gallery program is not running";
    txt.appendChild(para(["This page shows the pictures on your Desktop through the gallery program, which could not be reached on ", { text: "localhost:6789" }, "."]));
    txt.appendChild(para(["Start it by running ", { text: "gallery" }, " (", { text: "gallery.exe" }, " on Windows) from the folder that holds this page. It opens this page and serves your Desktop folder."]));
    const wait = el("p"); wait.id = "retry-note";
    txt.appendChild(wait);
    act.appendChild(button("Try again now", true, () => route(true)));
    updateCountdown();
  } else if (kind === "refused") {
    ic.appendChild(icon("folder-missing"));
    t.textContent = "This folder can't be shown";
    if (state.segs.length !== 1) {
      const where = state.segs.length ? state.segs.join(" / ") : "Your Desktop folder";
      txt.appendChild(para([{ tag: "strong", text: where }]));
    }
    txt.appendChild(para(["It may have been moved, renamed or deleted, or it, or a folder inside it, can't be read."]));
    if (state.segs.length) {
      if (state.segs.length > 1) act.appendChild(button("Up one folder", true, () => goUp()));
      act.appendChild(button("Go to the Desktop", state.segs.length === 1, () => { location.hash = "#/"; }));
    }
    act.appendChild(button("Try again", !state.segs.length, () => route(true)));
  } else if (kind === "empty") {
    ic.appendChild(icon("empty"));
    t.textContent = "This folder is empty";
    txt.appendChild(para(["It has no folders and no JPEG or PNG pictures (names with .jpg, .jpeg or .png, in small or capital letters)."]));
    if (hiddenCount()) txt.appendChild(para([plural(hiddenCount(), "hidden file", "hidden files") + " (names that start with a dot) can be shown under View options."]));
    if (state.segs.length) act.appendChild(button("Up one folder", false, () => goUp()));
  } else if (kind === "nomatch") {
    ic.appendChild(icon("filter-none"));
    t.textContent = "Nothing matches your filter";
    txt.appendChild(para(["No folder or picture here has “", { tag: "strong", text: detail }, "” in its name."]));
    act.appendChild(button("Clear the filter", true, () => { filterEl.value = ""; applyView(); filterEl.focus(); }));
  }
  box.hidden = false;
  if (changed) announce(t.textContent);
}
// A crawl's results or the favourites take the place of the folder's grids and message, and
// of its choice of the pictures beneath (a crawl's own controls put it back).
function hideFolderView() {
  $("state").hidden = true;
  $("grids").hidden = true;
  subfoldersBtn.hidden = true;
}
// Says a change of state once; the message's own text is no live region.
function announce(text) {
  const a = $("announce");
  a.textContent = "";
  setTimeout(() => { a.textContent = text; }, 50);
}

// Only the countdown changes while the service stays away: the message around it is built
// once, so focus stays on its button and a screen reader hears it once.
const countdown = { at: 0, timer: 0 };
function updateCountdown() {
  const note = $("retry-note");
  if (!note) return;
  const s = Math.ceil((countdown.at - performance.now()) / 1000);
  const text = s > 0 ? "Trying again in " + s + " s…" : "Trying again…";
  if (note.textContent !== text) note.textContent = text;
}
function startCountdown(delay) {
  clearInterval(countdown.timer);
  countdown.at = performance.now() + delay;
  updateCountdown();
  countdown.timer = setInterval(updateCountdown, 200);
}
function stopCountdown() { clearInterval(countdown.timer); }
// Stopped, and the next try is due now.
function resetCountdown() {
  stopCountdown();
  countdown.at = 0;
  updateCountdown();
}
