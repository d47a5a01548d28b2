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

// Says a change of state once; the message's own text is no live region.
export function announce(text) {
  const a = $("announce");
  a.textContent = "";
  setTimeout(() => { a.textContent = text; }, 50);
}
