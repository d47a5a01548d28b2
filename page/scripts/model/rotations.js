// The turns of pictures shown turned, kept in this browser by full path like the favourites, the
// same in every tab of the gallery. The files themselves are never changed.

import { makeEmitter } from "../core/emitter.js";
import { showNote } from "../core/notes.js";
import { mergeRotations, normalTurn, readRotations, rotationsText } from "../logic/rotation.js";

const ROT_KEY = "gallery.rotations";
let turns = new Map(); // full path -> quarter turns clockwise, 1 to 3

// fn(path) after a picture's turn changed here, or fn(null) after several did (another tab, an
// import).
export const rotationsChanged = makeEmitter();

function load() {
  let text = null;
  try { text = localStorage.getItem(ROT_KEY); } catch (e) { /* storage off: none kept */ }
  turns = new Map(readRotations(text).map((r) => [r.path, r.turn]));
}
function save() {
  try { localStorage.setItem(ROT_KEY, rotationsText(rotationList())); } catch (e) {
    showNote("This browser keeps nothing for this page, so turned pictures last only until it is closed.");
  }
}

export const turnOf = (path) => turns.get(path) || 0;
export const rotationList = () => [...turns].map(([path, turn]) => ({ path, turn }));

// Turns the picture at path by `by` quarter turns clockwise (-1: anticlockwise); returns its turn.
export function turnPicture(path, by) {
  const t = normalTurn(turnOf(path) + by);
  turns.delete(path);
  if (t) turns.set(path, t);
  save();
  rotationsChanged.emit(path);
  return t;
}

// The turns of an imported file, added to those kept ("add") or in their place ("replace").
export function importRotations(theirs, how) {
  const list = mergeRotations(rotationList(), theirs, how);
  turns = new Map(list.map((r) => [r.path, r.turn]));
  save();
  rotationsChanged.emit(null);
}

window.addEventListener("storage", (e) => {
  if (e.key !== ROT_KEY && e.key !== null) return;
  load();
  rotationsChanged.emit(null);
});
load();
