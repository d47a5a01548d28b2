// Hash routes: the location hash holds the folder below the Desktop and, when the viewer is
// open, the picture: #/Holiday/Day1?view=IMG_1.JPG. A search adds its text:
// #/Holiday?find=beach&view=Day1/beach.jpg, the picture named by its path below the folder
// searched.
// Provides: parseHash, hashFor, foundHashFor, keyOf.
// Uses: encodePart, decodePart (url-parts.js).

// Empty, "." and ".." segments are dropped: the address never leads above the Desktop.
function parseHash(hash = location.hash) {
  let h = hash.replace(/^#\/?/, "");
  let query = "";
  const q = h.indexOf("?");
  if (q >= 0) { query = h.slice(q + 1); h = h.slice(0, q); }
  const segs = h.split("/").map(decodePart).filter((s) => s !== "" && s !== "." && s !== "..");
  let view = null, find = null;
  for (const kv of query.split("&")) {
    const eq = kv.indexOf("=");
    if (eq > 0 && kv.slice(0, eq) === "view") view = decodePart(kv.slice(eq + 1));
    if (eq > 0 && kv.slice(0, eq) === "find") find = decodePart(kv.slice(eq + 1));
  }
  return { segs, view, find };
}

function hashFor(segs, view) {
  return "#/" + segs.map(encodePart).join("/") + (view != null ? "?view=" + encodePart(view) : "");
}

function foundHashFor(segs, text, view) {
  return hashFor(segs) + "?find=" + encodePart(text) + (view != null ? "&view=" + encodePart(view) : "");
}

// The folder's path below the Desktop as the service is asked for it, and as the key of what
// the page remembers about the folder.
const keyOf = (segs) => segs.join("/");
