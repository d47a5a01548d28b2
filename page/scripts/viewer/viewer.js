// The picture viewer: a dialog over the page that opens on a picture of the view shown (a
// folder, a search's results, the favourites), kept in step with the address, and closes back
// onto the picture's tile. The view is its source: what it steps through, the address of each
// picture, the folder each is in, and how to reveal one. It knows no view of its own.

import { V, viewer, stage, vimg } from "./state.js";
import { show, releaseAll } from "./show.js";
import { stopSlideshow } from "./slideshow.js";
import { hideExtras } from "./extras.js";
import { $ } from "../core/dom.js";
import { replaceAddress } from "../core/address.js";
import { nf } from "../logic/counts.js";

export function isViewerOpen() { return V.open; }
// The item the open viewer shows, or null.
export function viewerItem() { return V.open ? V.list[V.index] || null : null; }
// The list the open viewer steps through has changed (a crawl's results come in or go): it
// stays on item, the picture it showed, and its count follows.
export function viewerListGrew(list, item) {
  if (!V.open || V.list !== list) return;
  const i = item ? list.indexOf(item) : -1;
  V.index = i >= 0 ? i : Math.max(0, Math.min(V.index, list.length - 1));
  $("v-count").textContent = nf.format(V.index + 1) + " / " + nf.format(list.length);
}

// Opens, or moves to, picture i of source.items(); push: a new history entry, so that Back
// closes the viewer.
export function openViewer(source, i, push) {
  V.source = source;
  V.list = source.items();
  if (!V.open) {
    V.open = true;
    V.quiet = true;
    V.pushed = push;
    viewer.showModal();
    stage.focus({ preventScroll: true });
    document.documentElement.classList.add("viewing");
  }
  show(i, push ? "push" : "none");
}

// silent: the page moves on elsewhere, the address and focus are its business; fromHistory:
// the address has changed already.
export function closeViewer(silent, fromHistory) {
  if (!V.open) return;
  V.open = false;
  stopSlideshow();
  clearTimeout(V.timer);
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  viewer.close();
  document.documentElement.classList.remove("viewing");
  V.token++;
  vimg.removeAttribute("src");
  releaseAll();
  hideExtras();
  if (silent) return;
  if (!fromHistory) {
    if (V.pushed && history.length > 1) history.back();
    else replaceAddress(V.source.hashOf(null));
  }
  V.source.reveal(V.list[V.index]);
}
