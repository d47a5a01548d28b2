// Around the viewer's picture: the info panel with its path to copy, the original in a tab, the
// strip of neighbouring pictures, and the tab's title.

import { V, stage, viewer, viewerEvents } from "./state.js";
import { show } from "./show.js";
import { $, el, appendNames } from "../core/dom.js";
import { setSetting, setting } from "../model/settings.js";
import { nf } from "../logic/counts.js";
import { fileUrl } from "../logic/file-urls.js";
import { stripIndices } from "../logic/strip-window.js";
import { showPictureTitle } from "../parts/heading.js";
import { showTurn } from "../parts/turns.js";

const vPanel = $("v-panel"), vStrip = $("v-strip");
V.info = setting("info");
function setInfo(on) {
  V.info = on;
  setSetting("info", on);
  vPanel.hidden = !on;
  viewer.classList.toggle("has-info", on);
  $("v-info-btn").setAttribute("aria-pressed", String(on));
}
export function toggleInfo() { setInfo(!V.info); }
// Everything about the picture that is known before it loads.
function showExtras(item) {
  showPictureTitle(item.name);
  $("v-open").href = fileUrl(item.fullpath);
  $("v-i-name").textContent = item.name;
  $("v-i-folder").replaceChildren();
  appendNames($("v-i-folder"), ["Desktop"].concat(V.source.folderOf(item)), " › ");
  $("v-i-path").textContent = item.fullpath;
  $("v-i-size").textContent = "…";
  $("v-copied").textContent = "";
  vPanel.hidden = !V.info;
  renderStrip();
}
// The pixel size, once the picture has loaded (or failed to).
function showPictureSize(item, ok) {
  loadStrip();
  if (ok) { item.nw = V.nw; item.nh = V.nh; }
  $("v-i-size").textContent = ok ? nf.format(V.nw) + " × " + nf.format(V.nh) + " pixels" : "Unknown: the picture can't be shown";
}
export function hideExtras() {
  showPictureTitle(null);
  vStrip.replaceChildren();
}
// A row of the pictures around the open one, as many as fit across the window.
function renderStrip() {
  const n = V.list.length;
  viewer.classList.toggle("has-strip", n > 1);
  if (n < 2) { vStrip.replaceChildren(); return; }
  const want = stripIndices(n, V.index, window.innerWidth);
  const old = new Map([...vStrip.children].map((b) => [b._i, b]));
  const frag = document.createDocumentFragment();
  for (const j of want) {
    let b = old.get(j);
    if (!b || b._item !== V.list[j]) {
      b = el("button", "vthumb");
      b.type = "button";
      b._i = j; b._item = V.list[j];
      b.setAttribute("aria-label", V.list[j].name);
      b.title = V.list[j].name;
      const im = el("img"); im.alt = ""; im.decoding = "async"; im.draggable = false;
      im.onerror = () => b.classList.add("bad");
      im.dataset.src = fileUrl(V.list[j].fullpath);
      b.appendChild(im);
      showTurn(b, V.list[j].fullpath);
      b.addEventListener("click", () => show(b._i, "replace"));
    }
    b.setAttribute("aria-current", String(j === V.index));
    frag.appendChild(b);
  }
  const focused = vStrip.contains(document.activeElement) ? document.activeElement : null;
  vStrip.replaceChildren(frag);
  if (focused && !focused.isConnected) stage.focus({ preventScroll: true });
  else if (focused) focused.focus({ preventScroll: true });
}
// The strip's pictures load once the open one has: it comes first.
function loadStrip() {
  for (const im of vStrip.querySelectorAll("img[data-src]")) { im.src = im.dataset.src; im.removeAttribute("data-src"); }
}
// The path as text, to paste into a file manager or a message.
async function copyPath() {
  const text = $("v-i-path").textContent, note = $("v-copied");
  let ok = false;
  try { await navigator.clipboard.writeText(text); ok = true; } catch (e) {
    const ta = el("textarea"); ta.value = text; ta.setAttribute("readonly", "");
    ta.style.position = "fixed"; ta.style.opacity = "0";
    vPanel.appendChild(ta); ta.select();
    try { ok = document.execCommand("copy"); } catch (e2) { ok = false; }
    ta.remove();
    $("v-copy").focus();
  }
  note.textContent = ok ? "Copied" : "Couldn't copy: select the path and copy it";
}
$("v-info-btn").addEventListener("click", toggleInfo);
$("v-name").addEventListener("click", toggleInfo);
$("v-copy").addEventListener("click", copyPath);
window.addEventListener("resize", () => { if (V.open) renderStrip(); });
// On a phone the panel sits below the picture, which keeps clear of it.
if (window.ResizeObserver) new ResizeObserver(() => viewer.style.setProperty("--panel-h", vPanel.offsetHeight + "px")).observe(vPanel);
setInfo(V.info);
viewerEvents.shown.on(showExtras);
viewerEvents.loaded.on(showPictureSize);
