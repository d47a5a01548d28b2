// The viewer's state and elements, shared by the viewer's own files: what it steps through and
// where it is, the picture's zoom and pan, the slideshow; and which of its controls act.

import { $ } from "../core/dom.js";
import { setDisabled } from "../core/focus.js";
import { makeEmitter } from "../core/emitter.js";
import { setting } from "../model/settings.js";
import { isZoomed, maxZoom } from "../logic/zoom-limits.js";

export const viewer = $("viewer"), stage = $("stage"), vimg = $("v-img");
// source: the view the viewer shows the pictures of (its items(), hashOf(item), folderOf(item),
// reveal(item)); list: the pictures it steps through; turn: the open picture's quarter turns.
export const V = {
  open: false, source: null, list: [], index: 0, pushed: false, quiet: false,
  scale: 1, fit: 1, tx: 0, ty: 0, nw: 0, nh: 0, turn: 0,
  playing: false, timer: 0, shuffle: setting("shuffle"), deck: [],
  interval: setting("interval"), preload: [], warm: null, token: 0,
};
$("v-interval").value = String(V.interval);
$("v-shuffle").setAttribute("aria-pressed", String(V.shuffle));

// What the viewer's parts follow: shown(item) as a picture is shown, before it loads;
// loaded(item, ok) once it has loaded or failed.
export const viewerEvents = { shown: makeEmitter(), loaded: makeEmitter() };

// Stepping, the slideshow and shuffle need more pictures; zooming needs room.
export function syncViewerControls() {
  const n = V.list.length;
  setDisabled($("v-prev"), n < 2, stage);
  setDisabled($("v-next"), n < 2, stage);
  setDisabled($("v-play"), n < 2, stage);
  setDisabled($("v-interval"), n < 2, stage);
  setDisabled($("v-shuffle"), n < 3, stage);
  setDisabled($("v-zoomout"), !V.nw || !isZoomed(V.scale, V.fit), stage);
  setDisabled($("v-zoomin"), !V.nw || V.scale >= maxZoom(V.fit) - 1e-6, stage);
  setDisabled($("v-zoom"), !V.nw, stage);
}
