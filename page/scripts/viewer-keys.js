// The viewer's keys: step, pan, zoom, the slideshow, info and help; Tab stays in the viewer.
// Provides: nothing (listeners on the viewer).
// Uses: V, viewer, stage, closeViewer (viewer.js), show, step (viewer-show.js), render, zoomBy, zoomTo
//   (viewer-zoom.js), startSlideshow, stopSlideshow, toggleShuffle, setSlideInterval
//   (slideshow.js), toggleFullscreen (viewer-toolbar.js), toggleInfo (viewer-extras.js),
//   openHelp (help.js), trapTab (dom.js), toggleViewerFavourite (viewer-favourite.js).

// The slideshow's intervals in seconds: "[" slower, "]" faster.
const INTERVALS = [1, 2, 3, 5, 10, 20];
viewer.addEventListener("keydown", (e) => {
  if (e.key === "Tab") return trapTab(viewer, e);
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  const inSelect = e.target.tagName === "SELECT";
  if (inSelect && e.key !== "Escape") return;
  if (pressesControl(e)) return;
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
    case "[": setSlideInterval(INTERVALS[Math.min(INTERVALS.length - 1, INTERVALS.indexOf(V.interval) + 1)] || 5); break;
    case "]": setSlideInterval(INTERVALS[Math.max(0, INTERVALS.indexOf(V.interval) - 1)] || 5); break;
    case "?": openHelp(); break;
    case "i": case "I": toggleInfo(); break;
    default: handled = false;
  }
  if (handled) { e.preventDefault(); e.stopPropagation(); }
});
// Space and Enter on a focused button or link press it; elsewhere Space is the slideshow's.
function pressesControl(e) {
  return (e.key === " " || e.key === "Enter") && e.target !== stage && !!e.target.closest("button, a[href]");
}
viewer.addEventListener("keyup", (e) => { if (e.key === " " && !pressesControl(e)) e.preventDefault(); });
