// Pictures shown turned as this browser keeps them (model/rotations.js) wherever a tile, a
// folder's preview or a thumbnail shows them: the element that frames the picture says its turn,
// and the styles turn the picture within it (styles/turns.css).

import { rotationsChanged, turnOf } from "../model/rotations.js";

function showIt(box) {
  const t = box._turnPath ? turnOf(box._turnPath) : 0;
  if (t) { if (box.dataset.turn !== String(t)) box.dataset.turn = String(t); } else if (box.dataset.turn) delete box.dataset.turn;
}
// box frames the picture whose full path is `path` (null: none).
export function showTurn(box, path) {
  box._turnPath = path || null;
  if (!box.hasAttribute("data-turnable")) box.setAttribute("data-turnable", "");
  showIt(box);
}
rotationsChanged.on(() => { for (const box of document.querySelectorAll("[data-turnable]")) showIt(box); });
