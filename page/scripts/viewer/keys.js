// The viewer's keys: step, pan, zoom, turn, the slideshow, info and help; Tab stays in the viewer.

import { V, stage, viewer } from "./state.js";
import { closeViewer } from "./viewer.js";
import { show, step } from "./show.js";
import { render, zoomBy, zoomTo } from "./zoom.js";
import { setSlideInterval, startSlideshow, stopSlideshow, toggleShuffle, wake } from "./slideshow.js";
import { toggleFullscreen } from "./toolbar.js";
import { toggleInfo } from "./extras.js";
import { toggleViewerFavourite } from "./favourite.js";
import { turnViewerPicture } from "./rotate.js";
import { openHelp } from "../parts/help.js";
import { trapTab } from "../core/focus.js";
import { viewerKeys } from "../core/keys.js";
import { SLIDE_INTERVALS } from "../model/settings.js";

// While the viewer is open it has the keys; any key wakes the slideshow's controls.
viewerKeys(() => V.open, (e, { modified }) => {
  wake();
  if (e.key === "Tab") { trapTab(viewer, e); return false; }
  if (modified) return false;
  const inSelect = e.target.tagName === "SELECT";
  if (inSelect && e.key !== "Escape") return false;
  if (pressesControl(e)) return false;
  const pan = 80;
  let handled = true;
  switch (e.key) {
    case "ArrowRight": if (e.shiftKey) { V.tx -= pan; render(); } else step(1); break;
    case "ArrowLeft": if (e.shiftKey) { V.tx += pan; render(); } else step(-1); break;
    case "ArrowUp": if (e.shiftKey) { V.ty += pan; render(); } else handled = false; break;
    case "ArrowDown": if (e.shiftKey) { V.ty -= pan; render(); } else handled = false; break;
    case "Home": show(0, "replace"); break;
    case "End": show(V.list.length - 1, "replace"); break;
    case "Escape": closeViewer(false); break;
    case "+": case "=": zoomBy(1.25); break;
    case "-": case "_": zoomBy(0.8); break;
    case "0": zoomTo(V.fit, 0, 0, true); break;
    case "1": zoomTo(1, 0, 0, true); break;
    case " ": V.playing ? stopSlideshow() : startSlideshow(); break;
    case "s": case "S": toggleShuffle(); break;
    case "f": case "F": if (e.shiftKey) toggleFullscreen(); else toggleViewerFavourite(); break;
    case "[": setSlideInterval(SLIDE_INTERVALS[Math.min(SLIDE_INTERVALS.length - 1, SLIDE_INTERVALS.indexOf(V.interval) + 1)] || 5); break;
    case "]": setSlideInterval(SLIDE_INTERVALS[Math.max(0, SLIDE_INTERVALS.indexOf(V.interval) - 1)] || 5); break;
    case "?": openHelp(); break;
    case "i": case "I": toggleInfo(); break;
    case "r": turnViewerPicture(1); break;
    case "R": turnViewerPicture(-1); break;
    default: handled = false;
  }
  return handled;
});
// Space and Enter on a focused button or link press it; elsewhere Space is the slideshow's.
function pressesControl(e) {
  return (e.key === " " || e.key === "Enter") && e.target !== stage && !!e.target.closest("button, a[href]");
}
viewer.addEventListener("keyup", (e) => { if (e.key === " " && !pressesControl(e)) e.preventDefault(); });
