// Hash routes: the location hash holds the folder below the Desktop and, when the viewer is
// open, the picture: #/Holiday/Day1?view=IMG_1.JPG. A search adds its text:
// #/Holiday?find=beach&view=Day1/beach.jpg, the picture named by its path below the folder
// searched. Every picture beneath a folder: #/Holiday?subfolders=1&view=Day1/beach.jpg. The
// favourites have an address of their own, #/?favourites, and their open picture is named by
// its path below the Desktop: #/?favourites&view=Holiday%2FDay1%2FIMG_1.JPG.

import { decodePart, encodePart } from "./url-parts.js";

// Empty, "." and ".." segments are dropped: the address never leads above the Desktop.
export function parseHash(hash = location.hash) {
  let h = hash.replace(/^#\/?/, "");
  let query = "";
  const q = h.indexOf("?");
  if (q >= 0) { query = h.slice(q + 1); h = h.slice(0, q); }
  const segs = h.split("/").map(decodePart).filter((s) => s !== "" && s !== "." && s !== "..");
  let view = null, find = null, subfolders = false;
  for (const kv of query.split("&")) {
    const eq = kv.indexOf("=");
    if (eq > 0 && kv.slice(0, eq) === "view") view = decodePart(kv.slice(eq + 1));
    if (eq > 0 && kv.slice(0, eq) === "find") find = decodePart(kv.slice(eq + 1));
    if (eq > 0 && kv.slice(0, eq) === "subfolders") subfolders = kv.slice(eq + 1) === "1";
  }
  if (isFavouritesHash(hash)) { find = null; subfolders = false; }
  return { segs, view, find, subfolders };
}

export function hashFor(segs, view) {
  return "#/" + segs.map(encodePart).join("/") + (view != null ? "?view=" + encodePart(view) : "");
}

export function foundHashFor(segs, text, view) {
  return hashFor(segs) + "?find=" + encodePart(text) + (view != null ? "&view=" + encodePart(view) : "");
}

export function beneathHashFor(segs, view) {
  return hashFor(segs) + "?subfolders=1" + (view != null ? "&view=" + encodePart(view) : "");
}

// The folder's path below the Desktop as the service is asked for it, and as the key of what
// the page remembers about the folder.
export const keyOf = (segs) => segs.join("/");

export function isFavouritesHash(hash = location.hash) {
  const q = hash.indexOf("?");
  return q >= 0 && hash.slice(q + 1).split("&").includes("favourites");
}
export function favouritesHashFor(view) {
  return "#/?favourites" + (view != null ? "&view=" + encodePart(view) : "");
}
