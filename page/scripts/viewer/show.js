// Showing one picture in the viewer: the stage's picture once it has loaded, a message when it
// can't be, and the neighbours on either side loaded ahead.

import { V, stage, syncViewerControls, viewerEvents, vimg } from "./state.js";
import { $ } from "../core/dom.js";
import { goTo, replaceAddress } from "../core/address.js";
import { nf } from "../logic/counts.js";
import { fileUrl } from "../logic/file-urls.js";
import { fitToStage, updateZoomLabel } from "./zoom.js";

// how: "push" or "replace" the address with the picture's, or "none" where it names it already.
export function show(i, how) {
  const n = V.list.length;
  if (!n) return;
  V.index = ((i % n) + n) % n;
  const item = V.list[V.index];
  const token = ++V.token;
  $("v-count").textContent = nf.format(V.index + 1) + " / " + nf.format(n);
  $("v-name").textContent = item.name;
  $("v-name").title = item.name;
  stage.setAttribute("aria-label", item.name);
  // Focus stays on the stage while it changes, which screen readers do not read again; an
  // opening viewer is read as it takes focus, and a running slideshow is left quiet.
  $("v-said").textContent = V.quiet || V.playing ? "" : item.name + ", " + nf.format(V.index + 1) + " of " + nf.format(n);
  V.quiet = false;
  viewerEvents.shown.emit(item);
  $("v-msg").hidden = true;
  $("v-msg-name").textContent = item.name;
  V.nw = V.nh = 0;
  syncViewerControls();
  vimg.classList.remove("ok");
  vimg.alt = item.name;
  clearTimeout(V.timer);
  const spinT = setTimeout(() => { if (token === V.token) $("v-spin").hidden = false; }, 250);
  const url = fileUrl(item.fullpath);
  let finished = false;
  const done = (ok) => {
    if (token !== V.token || finished) return;
    finished = true;
    if (V.warm) { releasePicture(V.warm); V.warm = null; }
    clearTimeout(spinT);
    $("v-spin").hidden = true;
    if (ok) {
      V.nw = vimg.naturalWidth; V.nh = vimg.naturalHeight;
      fitToStage();
      vimg.classList.add("ok");
    } else {
      V.nw = V.nh = 0;
      stage.setAttribute("aria-label", item.name + ": this picture can't be shown");
      vimg.removeAttribute("src");
      $("v-msg").hidden = false;
      updateZoomLabel();
    }
    viewerEvents.loaded.emit(item, ok);
  };
  vimg.onload = () => done(vimg.naturalWidth > 0);
  vimg.onerror = () => done(false);
  vimg.src = url;
  if (vimg.complete && vimg.naturalWidth > 0) done(true);
  // Keep the neighbours on either side warm so that stepping through is instant; any other is
  // let go, so no more than two wait beside the open picture.
  const want = [...new Set([V.index + 1, V.index - 1].filter(() => n > 1)
    .map((j) => fileUrl(V.list[((j % n) + n) % n].fullpath)))].filter((u) => u !== url);
  const held = V.preload;
  V.preload = want.map((u) => held.find((im) => im.getAttribute("src") === u) || loadedPicture(u));
  for (const im of held) if (!V.preload.includes(im) && im.getAttribute("src") !== url) releasePicture(im);
  // The one loaded ahead for this picture goes once the stage has it.
  if (V.warm) releasePicture(V.warm);
  V.warm = held.find((im) => im.getAttribute("src") === url);
  if (finished && V.warm) { releasePicture(V.warm); V.warm = null; }
  const h = V.source.hashOf(item);
  if (how === "push") goTo(h);
  else if (how === "replace" && location.hash !== h) replaceAddress(h);
}

export function step(d) { show(V.index + d, "replace"); }

// A picture loaded off screen, not decoded: decode() decodes a camera photo at full size, which
// costs more than the browser's own decode at screen size when it is shown (see
// bench/page/lightbox_step.mjs). At actual size the browser decodes the original's pixels.
function loadedPicture(url) {
  const im = new Image();
  im.decoding = "async";
  im.src = url;
  return im;
}
// Lets a picture's pixels go, decoded or not.
function releasePicture(im) { im.removeAttribute("src"); }
// The viewer closes: the pictures loaded ahead go.
export function releaseAll() {
  for (const im of V.preload.concat(V.warm || [])) releasePicture(im);
  V.preload = []; V.warm = null;
}
