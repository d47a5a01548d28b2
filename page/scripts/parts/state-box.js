// The message a folder shows in place of its grids: connecting, no service, a folder that can't
// be shown, an empty folder, nothing matching the filter; and the countdown to the next try
// while the service stays away.

import { $, el, icon, appendNames } from "../core/dom.js";
import { announce } from "../core/notes.js";
import { plural } from "../logic/counts.js";

const mainEl = $("main");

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

// kind: "connecting", "down", "refused", "empty", "nomatch", or null for the grids. The
// folder: segs below the Desktop; filter: the filter's text ("nomatch"); hidden: the entries
// left out for their names ("empty"); act: what the buttons do: retry(), up(), home() and
// clearFilter().
export function showState(kind, { segs = [], filter = "", hidden = 0, act = {} } = {}) {
  const box = $("state");
  const changed = mainEl.dataset.state !== (kind || "ready");
  mainEl.dataset.state = kind || "ready";
  if (!kind) { box.hidden = true; $("grids").hidden = false; announce(""); return; }
  const ic = $("state-icon"), t = $("state-title"), txt = $("state-text"), actions = $("state-actions");
  ic.replaceChildren(); txt.replaceChildren(); actions.replaceChildren();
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
    actions.appendChild(button("Try again now", true, act.retry));
    updateCountdown();
  } else if (kind === "refused") {
    ic.appendChild(icon("folder-missing"));
    t.textContent = "This folder can't be shown";
    if (segs.length !== 1) {
      const where = el("strong");
      if (segs.length) appendNames(where, segs, " / "); else where.textContent = "Your Desktop folder";
      txt.appendChild(el("p")).appendChild(where);
    }
    txt.appendChild(para(["It may have been moved, renamed or deleted, or it, or a folder inside it, can't be read."]));
    if (segs.length) {
      if (segs.length > 1) actions.appendChild(button("Up one folder", true, act.up));
      actions.appendChild(button("Go to the Desktop", segs.length === 1, act.home));
    }
    actions.appendChild(button("Try again", !segs.length, act.retry));
  } else if (kind === "empty") {
    ic.appendChild(icon("empty"));
    t.textContent = "This folder is empty";
    txt.appendChild(para(["It has no folders and no JPEG or PNG pictures (names with .jpg, .jpeg or .png, in small or capital letters)."]));
    if (hidden) txt.appendChild(para([plural(hidden, "hidden file", "hidden files") + " (names that start with a dot) can be shown under View options."]));
    if (segs.length) actions.appendChild(button("Up one folder", false, act.up));
  } else if (kind === "nomatch") {
    ic.appendChild(icon("filter-none"));
    t.textContent = "Nothing matches your filter";
    txt.appendChild(para(["No folder or picture here has “", { tag: "strong", text: filter }, "” in its name."]));
    actions.appendChild(button("Clear the filter", true, act.clearFilter));
  }
  box.hidden = false;
  if (changed) announce(t.textContent);
}
// The message and the grids give way to another view's.
export function hideState() {
  $("state").hidden = true;
  $("grids").hidden = true;
  announce("");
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
export function startCountdown(delay) {
  clearInterval(countdown.timer);
  countdown.at = performance.now() + delay;
  updateCountdown();
  countdown.timer = setInterval(updateCountdown, 200);
}
export function stopCountdown() { clearInterval(countdown.timer); }
// Stopped, and the next try is due now.
export function resetCountdown() {
  stopCountdown();
  countdown.at = 0;
  updateCountdown();
}
