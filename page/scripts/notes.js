// Short notes: something the page did on its own, said once.
// Provides: missingNote, showNote.
// Uses: state (state.js), $ (dom.js), showsHidden, isHiddenName (view-options.js).

// Why a picture named in the address is not shown.
function missingNote(name) {
  if (!showsHidden() && isHiddenName(name) && state.images.some((x) => x.name === name)) {
    return "“" + name + "” is a hidden file: turn on Show hidden files under View options to see it.";
  }
  return "“" + name + "” isn't in this folder any more.";
}
let noteTimer = 0;
function showNote(text) {
  const n = $("note");
  n.textContent = text;
  clearTimeout(noteTimer);
  noteTimer = setTimeout(() => { n.textContent = ""; }, 7000);
}
