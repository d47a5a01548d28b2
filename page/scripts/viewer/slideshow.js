// The viewer's slideshow: the next picture after an interval, in order or shuffled; the
// controls fade out while the mouse, fingers and keys rest, and the picture has the window.

import { V, viewer, viewerEvents } from "./state.js";
import { show } from "./show.js";
import { $ } from "../core/dom.js";
import { setSetting } from "../model/settings.js";

export function setSlideInterval(s) {
  V.interval = s;
  $("v-interval").value = String(s);
  setSetting("interval", s);
  if (V.playing) scheduleNext();
}
// Shuffled, every picture comes once before any comes again.
function nextSlide() {
  const n = V.list.length;
  if (!V.shuffle || n < 3) return V.index + 1;
  if (!V.deck.length) {
    V.deck = [...Array(n).keys()].filter((j) => j !== V.index);
    for (let j = V.deck.length - 1; j > 0; j--) { const k = Math.floor(Math.random() * (j + 1)); [V.deck[j], V.deck[k]] = [V.deck[k], V.deck[j]]; }
  }
  return V.deck.pop();
}
function scheduleNext() {
  clearTimeout(V.timer);
  V.timer = setTimeout(() => { if (V.open && V.playing) show(nextSlide(), "replace"); }, V.interval * 1000);
}
// The next picture is due once this one shows.
viewerEvents.loaded.on(() => { if (V.playing) scheduleNext(); });
let idleTimer = 0;
export function wake() {
  viewer.classList.remove("idle");
  clearTimeout(idleTimer);
  if (V.playing) idleTimer = setTimeout(() => { if (V.playing) viewer.classList.add("idle"); }, 2500);
}
viewer.addEventListener("pointermove", wake);
// A finger that touches without moving sends no pointermove: a tap must wake them too.
viewer.addEventListener("pointerdown", wake, true);
export function startSlideshow() {
  if (V.list.length < 2) return;
  V.playing = true; V.deck = [];
  viewer.classList.add("playing");
  wake();
  $("v-play").setAttribute("aria-pressed", "true");
  $("v-play-icon").setAttribute("href", "#i-pause");
  scheduleNext();
}
export function stopSlideshow() {
  V.playing = false;
  viewer.classList.remove("playing");
  wake();
  clearTimeout(V.timer);
  $("v-play").setAttribute("aria-pressed", "false");
  $("v-play-icon").setAttribute("href", "#i-play");
}
export function toggleShuffle() {
  V.shuffle = !V.shuffle; V.deck = [];
  $("v-shuffle").setAttribute("aria-pressed", String(V.shuffle));
  setSetting("shuffle", V.shuffle);
}
