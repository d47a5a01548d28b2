// Hash routes: the location hash holds the folder below the Desktop and, when the viewer is
// open, the picture: #/Holiday/Day1?view=IMG_1.JPG. A search adds its text:
// #/Holiday?find=beach&view=Day1/beach.jpg, the picture named by its path below the folder
// searched. Every picture beneath a folder: #/Holiday?subfolders=1&view=Day1/beach.jpg. The
// favourites have an address of their own, #/?favourites, and their open picture is named by
// its path below the Desktop: #/?favourites&view=Holiday%2FDay1%2FIMG_1.JPG. Any of them may
// hold a list of pictures, the selection (select=) or the pictures compared (compare=):
// #/Holiday?compare=IMG_1.JPG,IMG_2.JPG.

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

// The view an address shows, apart from the picture open over it and the lists it holds: a
// folder, a search of it, every picture beneath it, or the favourites.
export function viewKeyOf(hash = location.hash) {
  if (isFavouritesHash(hash)) return "favourites";
  const r = parseHash(hash), text = r.find == null ? "" : r.find.trim();
  if (text) return "find\n" + keyOf(r.segs) + "\n" + text;
  return (r.subfolders ? "all\n" : "folder\n") + keyOf(r.segs);
}

// A list of pictures in the address, each named by its path below the folder the address names
// (below the Desktop for the favourites), the names encoded and joined by ",". listIn reads the
// list `name` (the last one given) as it stands, leaving out paths that lead nowhere; null where
// there is none, [] for an empty one.
export function listIn(hash, name) {
  const q = hash.indexOf("?");
  if (q < 0) return null;
  let list = null;
  for (const kv of hash.slice(q + 1).split("&")) {
    const eq = kv.indexOf("=");
    if (eq > 0 && kv.slice(0, eq) === name) list = kv.slice(eq + 1);
  }
  if (list === null) return null;
  const ids = list ? list.split(",").map(decodePart) : [];
  return ids.filter((id) => id.split("/").every((s) => s !== "" && s !== "." && s !== ".."));
}
// The address with the list `name` set to ids, or without it for null.
export function withList(hash, name, ids) {
  const q = hash.indexOf("?");
  let path = q < 0 ? hash : hash.slice(0, q);
  if (path === "" || path === "#") path = "#/";
  const kept = q < 0 ? [] : hash.slice(q + 1).split("&").filter((kv) => kv && kv.split("=")[0] !== name);
  if (ids) kept.push(name + "=" + ids.map(encodePart).join(","));
  return path + (kept.length ? "?" + kept.join("&") : "");
}
// A list longer than this (encoded) stays out of the address: a link to share or bookmark, and
// an entry in the history, should stay small.
export const ADDRESS_LIST_MOST = 2000;
export const listFits = (ids) => ids.reduce((n, id) => n + encodePart(id).length + 1, 0) <= ADDRESS_LIST_MOST + 1;

// A picture named in a list, in the folder `base` names: its folder and its name.
export function pictureAt(base, id) {
  const parts = id.split("/");
  return { segs: base.concat(parts.slice(0, -1)), name: parts[parts.length - 1] };
}
// The name in a list of the picture `name` in the folder segs, within the folder `base` names.
export const pictureId = (base, segs, name) => segs.slice(base.length).concat(name).join("/");
