// Favourites: pictures kept by their full path, with the folder below the Desktop and the name
// they were starred under. The form they are kept and exported in, the checks on a file read
// back in (which may come from anywhere), merging, their groups by folder, and which are gone.

// The file's marker and version, and the bounds on what is read: a file larger than this, or
// with more favourites, is no file this page wrote.
export const FAVOURITES = { format: "gallery-favourites", version: 1, most: 10000, bytes: 4 << 20, depth: 64, name: 1024, path: 32768 };

// The picture's place in the address of the favourites view: its path below the Desktop.
export const favouriteRel = (f) => f.folder.concat(f.name).join("/");

// A name as the service lists it: not empty, no "/" (nor NUL), not "." or "..".
const isName = (s) => typeof s === "string" && s.length > 0 && s.length <= FAVOURITES.name &&
  s !== "." && s !== ".." && !/[/\0]/.test(s);

// One favourite as read from outside, or null. The full path must end with the folder's names
// and the picture's, one separator between each, after the Desktop's own path: so the path a
// favourite names and the folder the page asks the service for are one place.
export function checkFavourite(x) {
  if (!x || typeof x !== "object" || Array.isArray(x)) return null;
  const { path, folder, name } = x;
  if (!isName(name) || !Array.isArray(folder) || folder.length > FAVOURITES.depth || !folder.every(isName)) return null;
  if (typeof path !== "string" || path.length > FAVOURITES.path || path.includes("\0")) return null;
  let rest = path;
  for (const part of folder.concat(name).reverse()) {
    if (!rest.endsWith(part)) return null;
    rest = rest.slice(0, -part.length);
    if (!rest.endsWith("/") && !rest.endsWith("\\")) return null;
    rest = rest.slice(0, -1);
  }
  if (!rest) return null;
  const added = typeof x.added === "number" && Number.isFinite(x.added) && x.added >= 0 ? x.added : 0;
  return { path, folder: folder.slice(), name, added };
}

// The text kept in the browser and written to a file. `pretty` for the file a person may open.
export function favouritesText(list, pretty) {
  const favourites = list.map((f) => ({ path: f.path, folder: f.folder, name: f.name, added: f.added }));
  return JSON.stringify({ format: FAVOURITES.format, version: FAVOURITES.version, favourites }, null, pretty ? 1 : 0);
}

// A file's text: { ok: true, favourites, skipped } with the favourites that pass the checks
// (each path once) and how many did not, or { ok: false, error } for a text that is no
// favourites file this page can read.
export function parseFavouritesFile(text) {
  if (typeof text !== "string" || text.length > FAVOURITES.bytes) return { ok: false, error: "It is too large to be a favourites file." };
  let doc;
  try { doc = JSON.parse(text); } catch (e) { return { ok: false, error: "It is not a favourites file: it holds no JSON." }; }
  if (!doc || typeof doc !== "object" || doc.format !== FAVOURITES.format) return { ok: false, error: "It is not a favourites file of the gallery." };
  if (!Number.isInteger(doc.version) || doc.version < 1) return { ok: false, error: "Its version is not one the gallery knows." };
  if (doc.version > FAVOURITES.version) return { ok: false, error: "It was written by a newer gallery." };
  if (!Array.isArray(doc.favourites)) return { ok: false, error: "It holds no list of favourites." };
  if (doc.favourites.length > FAVOURITES.most) return { ok: false, error: "It holds more favourites than the gallery keeps." };
  const seen = new Set(), favourites = [];
  let skipped = 0;
  for (const x of doc.favourites) {
    const f = checkFavourite(x);
    if (!f) skipped++;
    else if (!seen.has(f.path)) { seen.add(f.path); favourites.push(f); }
  }
  return { ok: true, favourites, skipped };
}

// What the browser kept: a damaged text keeps what can be read, or nothing.
export function readFavourites(text) {
  if (!text) return [];
  const r = parseFavouritesFile(text);
  return r.ok ? r.favourites : [];
}

// how "add": the favourites kept, then those of `theirs` not among them; "replace": theirs.
// Returns the list (at most FAVOURITES.most) and how many of it are new.
export function mergeFavourites(mine, theirs, how) {
  const have = new Set(mine.map((f) => f.path));
  const list = how === "replace" ? theirs.slice() : mine.concat(theirs.filter((f) => !have.has(f.path)));
  const kept = list.slice(0, FAVOURITES.most);
  return { list: kept, added: kept.filter((f) => !have.has(f.path)).length };
}

// Favourites by folder: { folder, key, items } in the order of the folders' paths, name by
// name, the Desktop's own pictures first; within a folder by name. compare orders two names.
export function groupFavourites(list, compare) {
  const byKey = new Map();
  for (const f of list) {
    const key = f.folder.join("/");
    if (!byKey.has(key)) byKey.set(key, { folder: f.folder, key, items: [] });
    byKey.get(key).items.push(f);
  }
  const folderOrder = (a, b) => {
    for (let i = 0; i < Math.min(a.length, b.length); i++) {
      const c = compare(a[i], b[i]) || (a[i] < b[i] ? -1 : a[i] > b[i] ? 1 : 0);
      if (c) return c;
    }
    return a.length - b.length;
  };
  const groups = [...byKey.values()].sort((a, b) => folderOrder(a.folder, b.folder));
  for (const g of groups) g.items.sort((a, b) => compare(a.name, b.name) || (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  return groups;
}

// The paths of a folder's favourites that its listing no longer holds as pictures.
export function goneFavourites(items, images) {
  const there = new Set(images.map((x) => x.fullpath));
  return items.filter((f) => !there.has(f.path)).map((f) => f.path);
}
