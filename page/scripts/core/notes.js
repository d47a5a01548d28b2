// Short notes: something the page did on its own, said once; and the status line that tells a
// screen reader of a change.

import { $ } from "./dom.js";

let noteTimer = 0;
export function showNote(text) {
  const n = $("note");
  n.textContent = text;
  clearTimeout(noteTimer);
  noteTimer = setTimeout(() => { n.textContent = ""; }, 7000);
}

// Says a change of state once; the message's own text is no live region. An empty text takes
// back what was said, so that the line never holds a state that has gone; a message still on
// its way is dropped by the next.
let announceTimer = 0;
export function announce(text) {
  const a = $("announce");
  clearTimeout(announceTimer);
  announceTimer = 0;
  if (a.textContent) a.textContent = "";
  if (text) announceTimer = setTimeout(() => { announceTimer = 0; a.textContent = text; }, 50);
}
