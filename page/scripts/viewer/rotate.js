// Turning the open picture by quarter turns, with its button and r (Shift+R the other way). The
// turn is kept in this browser by the picture's full path (model/rotations.js); the file is not
// changed. The picture is fitted again as turned.

import { V, viewerEvents } from "./state.js";
import { fitToStage } from "./zoom.js";
import { $ } from "../core/dom.js";
import { rotationsChanged, turnOf, turnPicture } from "../model/rotations.js";

const openItem = () => (V.open ? V.list[V.index] || null : null);
const TURN_SAID = ["as the file is", "turned a quarter right", "turned upside down", "turned a quarter left"];

// by: 1 a quarter turn clockwise, -1 anticlockwise.
export function turnViewerPicture(by) {
  const item = openItem();
  if (!item) return;
  const t = turnPicture(item.fullpath, by);
  $("v-said").textContent = "Shown " + TURN_SAID[t] + "; the file is not changed";
}
function follow(item) { V.turn = item ? turnOf(item.fullpath) : 0; }
$("v-rotate").addEventListener("click", () => turnViewerPicture(1));
viewerEvents.shown.on(follow);
rotationsChanged.on(() => {
  const item = openItem();
  if (!item || turnOf(item.fullpath) === V.turn) return;
  follow(item);
  if (V.nw) fitToStage();
});
