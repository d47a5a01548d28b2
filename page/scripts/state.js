// The page's state: the folder shown and its listing, where each folder was left scrolled, and
// the elements of the heading that every view writes to.
// Provides: state, saveScroll, mainEl, titleEl, countsEl, progress.
// Uses: $ (dom.js).

const state = {
  segs: null,          // folder shown (or being opened)
  loadedKey: null,     // folder whose listing is on screen
  folders: [], images: [],
  shownFolders: [], shownImages: [],
  seq: 0, attempt: 0, retryTimer: 0,
  scrolls: new Map(),
};
// Where each folder was left lasts the browser session, so Back and a reload keep it.
try {
  const saved = JSON.parse(sessionStorage.getItem("gallery.scrolls") || "[]");
  for (const [k, v] of saved) state.scrolls.set(k, v);
} catch (e) { /* nothing saved */ }
history.scrollRestoration = "manual";

const mainEl = $("main"), titleEl = $("title"), countsEl = $("counts"), progress = $("progress");

function saveScroll() {
  if (state.loadedKey === null) return;
  state.scrolls.set(state.loadedKey, window.scrollY);
  try { sessionStorage.setItem("gallery.scrolls", JSON.stringify([...state.scrolls].slice(-200))); } catch (e) {}
}
