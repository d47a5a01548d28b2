// Favourites: pictures kept by their full path, with the folder below the Desktop and the name
// they were starred under. The form they are kept and exported in, the checks on a file read
// back in (which may come from anywhere), what an import adds or replaces, their groups by
// folder, and which are gone.

import { looksLikePicture } from "./listing.js";
import { nf, plural } from "./counts.js";

// The file: { format: "gallery-favourites", version: 1, favourites: [{ path, folder, name,
// added }] }. A reader takes every version up to its own and leaves alone the members it does not
// know, so a later gallery may write more beside these (at the top or in each favourite) under
// the same version; the version goes up only for a change an older reader would misread, and
// such a file that reader refuses as written by a newer gallery. The bounds on what is read: a
// file larger than `bytes`, or with more than `most` entries, is no file this page wrote; `most`
// is also the most favourites a browser keeps.
export const FAVOURITES = { format: "gallery-favourites", version: 1, most: 10000, bytes: 4 << 20, depth: 64, name: 1024, path: 32768 };

// The folder the service lists is the user's profile folder joined with this name.
const DESKTOP_NAME = "Desktop";

// The picture's place in the address of the favourites view: its path below the Desktop.
export const favouriteRel = (f) => f.folder.concat(f.name).join("/");

// A name as the service lists it: not empty, no "/" (nor NUL), not "." or "..".
const isName = (s) => typeof s === "string" && s.length > 0 && s.length <= FAVOURITES.name &&
  s !== "." && s !== ".." && !s.includes("/") && !s.includes("\0");
const isSeparator = (c) => c === "/" || c === "\\";

// The Desktop's own path in a picture's full path: what is left of it without the folder's names
// and the picture's, one separator before each; null when the path does not end so, or nothing
// is left. Both separators count, as the service writes both on Windows.
export function favouriteRoot(path, folder, name) {
  let end = path.length;
  for (let i = folder.length; i >= 0; i--) {
    const part = i === folder.length ? name : folder[i];
    const at = end - part.length;
    if (at < 1 || !path.startsWith(part, at) || !isSeparator(path[at - 1])) return null;
    end = at - 1;
  }
  return end > 0 ? path.slice(0, end) : null;
}

// One entry as read from outside, or null for one that is no favourite's shape: the full path
// must end with the folder's names and the picture's, after the Desktop's own path, so that the
// path a favourite names and the folder the page asks the service for are one place.
export function checkFavourite(x) {
  const read = readEntry(x);
  return read && read.fav;
}
// The favourite, and the Desktop's path in it: { fav, root }, or null.
function readEntry(x) {
  if (!x || typeof x !== "object" || Array.isArray(x)) return null;
  const { path, folder, name } = x;
  if (!isName(name) || !Array.isArray(folder) || folder.length > FAVOURITES.depth || !folder.every(isName)) return null;
  if (typeof path !== "string" || path.length > FAVOURITES.path || path.includes("\0")) return null;
  const root = favouriteRoot(path, folder, name);
  if (root === null) return null;
  const added = typeof x.added === "number" && Number.isFinite(x.added) && x.added >= 0 ? x.added : 0;
  return { fav: { path, folder: folder.slice(), name, added }, root };
}

// Whether a favourite can be a picture the page shows from the Desktop: its name is a
// picture's, and what comes before its folder is a folder named Desktop, or the Desktop itself
// where its path is known (desktop, as the service writes it; null where it is not).
export function onDesktop(f, desktop) {
  const root = favouriteRoot(f.path, f.folder, f.name);
  return root !== null && rootOnDesktop(f.name, root, desktop);
}
function rootOnDesktop(name, root, desktop) {
  if (!looksLikePicture(name)) return false;
  if (desktop !== null && desktop !== undefined) return root === desktop;
  let cut = root.length;
  while (cut > 0 && !isSeparator(root[cut - 1])) cut--;
  return root.slice(cut) === DESKTOP_NAME;
}

// The text kept in the browser and written to a file. `pretty` for the file a person may open.
export function favouritesText(list, pretty) {
  const favourites = list.map((f) => ({ path: f.path, folder: f.folder, name: f.name, added: f.added }));
  return JSON.stringify({ format: FAVOURITES.format, version: FAVOURITES.version, favourites }, null, pretty ? 1 : 0);
}

// A text as a favourites document: { ok: true, entries } or { ok: false, error }.
function readDocument(text) {
  if (typeof text !== "string" || text.length > FAVOURITES.bytes) return { ok: false, error: "It is too large to be a favourites file." };
  let doc;
  try { doc = JSON.parse(text); } catch (e) { return { ok: false, error: "It is not a favourites file: it holds no JSON." }; }
  if (!doc || typeof doc !== "object" || doc.format !== FAVOURITES.format) return { ok: false, error: "It is not a favourites file of the gallery." };
  if (!Number.isInteger(doc.version) || doc.version < 1) return { ok: false, error: "Its version is not one the gallery knows." };
  if (doc.version > FAVOURITES.version) return { ok: false, error: "It was written by a newer gallery." };
  if (!Array.isArray(doc.favourites)) return { ok: false, error: "It holds no list of favourites." };
  if (doc.favourites.length > FAVOURITES.most) return { ok: false, error: "It holds more favourites than the gallery keeps." };
  return { ok: true, entries: doc.favourites };
}

// The entries that are favourites on this Desktop, each path once; how many could not be read
// (skipped), and how many are no picture beneath the Desktop (outside).
function takeEntries(entries, desktop) {
  const seen = new Set(), favourites = [];
  let skipped = 0, outside = 0;
  for (const x of entries) {
    const read = readEntry(x);
    if (!read) skipped++;
    else if (!rootOnDesktop(read.fav.name, read.root, desktop)) outside++;
    else if (!seen.has(read.fav.path)) { seen.add(read.fav.path); favourites.push(read.fav); }
  }
  return { favourites, skipped, outside };
}

// What was left out of a file, as words ("" for nothing): "1 entry that could not be read and 2
// that are not pictures beneath your Desktop".
export function leftOutText({ skipped, outside }) {
  const parts = [];
  if (skipped) parts.push(plural(skipped, "entry", "entries") + " that could not be read");
  if (outside) {
    parts.push((skipped ? nf.format(outside) : plural(outside, "entry", "entries")) +
      (outside === 1 ? " that is not a picture beneath your Desktop" : " that are not pictures beneath your Desktop"));
  }
  return parts.join(" and ");
}

// A file's text: { ok: true, favourites, skipped, outside } with the favourites that pass the
// checks, or { ok: false, error } for a text that is no favourites file this page can read, and
// for one that holds no favourite that passes: a file that would bring nothing is no file to
// import. desktop: the Desktop's own path where it is known (favouriteRoot of what the service
// lists), or null.
export function parseFavouritesFile(text, desktop = null) {
  const doc = readDocument(text);
  if (!doc.ok) return doc;
  const read = takeEntries(doc.entries, desktop);
  if (read.favourites.length) return { ok: true, ...read };
  if (!doc.entries.length) return { ok: false, error: "It holds no favourites." };
  return { ok: false, error: "It holds no favourite the gallery can take, only " + leftOutText(read) + "." };
}

// What the browser kept: a damaged text keeps what can be read, or nothing.
export function readFavourites(text) {
  if (!text) return [];
  const doc = readDocument(text);
  return doc.ok ? takeEntries(doc.entries, null).favourites : [];
}

// What importing `theirs` into `mine` would do. add: mine, then those of theirs not among them
// as far as the room left allows ({ list, added, over }: over, the new ones past the most kept);
// fresh: how many of theirs are new here; replace: theirs as they are; ask: whether the two
// differ, which they do only when mine holds some that theirs lacks (else adding gives the same
// favourites as replacing, and the import takes place without a question).
export function planImport(mine, theirs) {
  const have = new Set(mine.map((f) => f.path)), their = new Set(theirs.map((f) => f.path));
  const fresh = theirs.filter((f) => !have.has(f.path));
  const room = Math.max(0, FAVOURITES.most - mine.length);
  const taken = fresh.slice(0, room);
  return {
    fresh: fresh.length,
    add: { list: mine.concat(taken), added: taken.length, over: fresh.length - taken.length },
    replace: { list: theirs.slice(0, FAVOURITES.most) },
    ask: mine.some((f) => !their.has(f.path)),
  };
}

// Undoing a replace: the favourites kept before it (`before`) come back, those it brought
// (`brought`) go, and those starred since stay.
export function undoReplace(before, brought, now) {
  const had = new Set(before.map((f) => f.path)), theirs = new Set(brought.map((f) => f.path));
  const since = now.filter((f) => !theirs.has(f.path) && !had.has(f.path));
  return before.concat(since).slice(0, FAVOURITES.most);
}

// Favourites by folder: { folder, key, items } in the order of the folders' paths, name by
// name, the Desktop's own pictures first; within a folder by name. compare orders two names;
// keyOf (optional) gives a name a key whose code units compare as compare does, or null where
// it has none (logic/name-order.js): thousands of folders sort in a moment that way.
export function groupFavourites(list, compare, keyOf = () => null) {
  const byKey = new Map();
  for (const f of list) {
    const key = f.folder.join("/");
    if (!byKey.has(key)) byKey.set(key, { folder: f.folder, key, items: [] });
    byKey.get(key).items.push(f);
  }
  const keys = new Map();
  const keyFor = (name) => {
    let k = keys.get(name);
    if (k === undefined) { k = keyOf(name); keys.set(name, k); }
    return k;
  };
  const units = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
  const order = (a, b) => {
    const ka = keyFor(a), kb = keyFor(b);
    return (ka !== null && kb !== null ? units(ka, kb) : compare(a, b)) || units(a, b);
  };
  const folderOrder = (a, b) => {
    for (let i = 0; i < Math.min(a.length, b.length); i++) {
      const c = order(a[i], b[i]);
      if (c) return c;
    }
    return a.length - b.length;
  };
  const groups = [...byKey.values()].sort((a, b) => folderOrder(a.folder, b.folder));
  for (const g of groups) g.items.sort((a, b) => order(a.name, b.name) || units(a.path, b.path));
  return groups;
}

// The paths of a folder's favourites that its listing no longer holds as pictures.
export function goneFavourites(items, images) {
  const there = new Set(images.map((x) => x.fullpath));
  return items.filter((f) => !there.has(f.path)).map((f) => f.path);
}
