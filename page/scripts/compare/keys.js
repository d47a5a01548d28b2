// The comparison's keys: a number picks a pane, Delete drops it, f stars it, r turns it, the
// arrows step it through its folder (Shift and the arrows move it), + − 0 zoom them, s moves
// them together or the one picked alone, Esc closes; Tab stays in the comparison.

import { C, dlg } from "./state.js";
import { closeCompare, dropPane, pickedPane, pickPane, say, starPane, stepPane, turnPane } from "./compare.js";
import { fitPane, panPane, zoomPane } from "./zoom.js";
import { $ } from "../core/dom.js";
import { trapTab } from "../core/focus.js";
import { compareKeys } from "../core/keys.js";
import { openHelp } from "../parts/help.js";

function setTogether(on) {
  C.together = on;
  $("c-together").setAttribute("aria-pressed", String(on));
  // Back together: the others follow the one picked.
  const p = pickedPane();
  if (on && p) zoomPane(p, p.scale, 0, 0);
  say(on ? "The pictures zoom and move together" : "Only the picture picked zooms and moves");
}
const zoomBy = (k) => { const p = pickedPane(); if (p) zoomPane(p, p.scale * k, 0, 0); };
function fitAll() { for (const p of C.panes) if (p.nw) fitPane(p); }
function panBy(dx, dy) { const p = pickedPane(); if (p) panPane(p, p.tx + dx, p.ty + dy, 0, 0); }

compareKeys(() => C.open, (e, { modified }) => {
  if (e.key === "Tab") { trapTab(dlg, e); return false; }
  if (modified) return false;
  // Space and Enter on a focused button press it.
  if ((e.key === " " || e.key === "Enter") && e.target.closest("button")) return false;
  const p = pickedPane(), pan = 80;
  switch (e.key) {
    case "1": case "2": case "3": case "4": pickPane(+e.key - 1, true); break;
    case "Delete": case "Backspace": dropPane(p); break;
    case "f": case "F": starPane(p); break;
    case "r": turnPane(p, 1); break;
    case "R": turnPane(p, -1); break;
    case "ArrowLeft": if (e.shiftKey) panBy(pan, 0); else stepPane(p, -1); break;
    case "ArrowRight": if (e.shiftKey) panBy(-pan, 0); else stepPane(p, 1); break;
    case "ArrowUp": if (!e.shiftKey) return false; panBy(0, pan); break;
    case "ArrowDown": if (!e.shiftKey) return false; panBy(0, -pan); break;
    case "+": case "=": zoomBy(1.25); break;
    case "-": case "_": zoomBy(0.8); break;
    case "0": fitAll(); break;
    case "s": case "S": setTogether(!C.together); break;
    case "Escape": closeCompare(); break;
    case "?": openHelp(); break;
    default: return false;
  }
  return true;
});

$("c-together").addEventListener("click", () => setTogether(!C.together));
$("c-zoomin").addEventListener("click", () => zoomBy(1.25));
$("c-zoomout").addEventListener("click", () => zoomBy(0.8));
$("c-fit").addEventListener("click", fitAll);
$("c-help").addEventListener("click", openHelp);
