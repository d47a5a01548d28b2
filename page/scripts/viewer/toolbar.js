// The viewer's buttons, and full screen.

import { V, viewer } from "./state.js";
import { closeViewer } from "./viewer.js";
import { step } from "./show.js";
import { toggleZoom, zoomBy } from "./zoom.js";
import { setSlideInterval, startSlideshow, stopSlideshow, toggleShuffle } from "./slideshow.js";
import { openHelp } from "../parts/help.js";
import { $ } from "../core/dom.js";

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
}
document.addEventListener("fullscreenchange", () => {
  $("v-full").setAttribute("aria-pressed", String(!!document.fullscreenElement));
});

$("v-prev").addEventListener("click", () => step(-1));
$("v-next").addEventListener("click", () => step(1));
$("v-close").addEventListener("click", () => closeViewer(false));
$("v-zoomin").addEventListener("click", () => zoomBy(1.25));
$("v-zoomout").addEventListener("click", () => zoomBy(0.8));
$("v-zoom").addEventListener("click", () => toggleZoom());
$("v-play").addEventListener("click", () => (V.playing ? stopSlideshow() : startSlideshow()));
$("v-shuffle").addEventListener("click", toggleShuffle);
$("v-full").addEventListener("click", toggleFullscreen);
$("v-help").addEventListener("click", openHelp);
$("v-interval").addEventListener("change", (e) => setSlideInterval(+e.target.value));
// Esc closes the viewer through the page, which also mends the address.
viewer.addEventListener("cancel", (e) => { e.preventDefault(); closeViewer(false); });
