// Pictures shown turned by quarter turns: the size a turned picture takes, the transform that
// shows it, and the turns as this browser keeps them and a favourites file carries them (by full
// path, checked entry by entry when read back from a file, which may come from anywhere).

// Quarter turns clockwise: 0 (as the file is) to 3.
export const normalTurn = (t) => ((Math.trunc(t) % 4) + 4) % 4;

// The width and height a w x h picture takes on screen turned by `turn`.
export const turnedSize = (w, h, turn) => (turn % 2 ? { w: h, h: w } : { w, h });

// The transform of a picture element w x h, its top left corner at the middle of its stage
// (transform-origin 0 0), that shows it turned, at `scale`, its middle moved by (tx, ty).
export function turnTransform(tx, ty, w, h, turn, scale = 1) {
  const t = normalTurn(turn);
  if (!t && scale === 1) return "translate(" + (tx - w / 2) + "px," + (ty - h / 2) + "px)";
  return "translate(" + tx + "px," + ty + "px)" + (t ? " rotate(" + t * 90 + "deg)" : "") +
    (scale === 1 ? "" : " scale(" + scale + ")") + " translate(" + -w / 2 + "px," + -h / 2 + "px)";
}

export const ROTATIONS = { format: "gallery-rotations", version: 1, most: 10000, path: 32768 };

// One turn as read from outside, or null: a path and a quarter turn 1 to 3.
export function checkRotation(x) {
  if (!x || typeof x !== "object" || Array.isArray(x)) return null;
  const { path, turn } = x;
  if (typeof path !== "string" || !path || path.length > ROTATIONS.path || path.includes("\0")) return null;
  if (!Number.isInteger(turn) || turn < 1 || turn > 3) return null;
  return { path, turn };
}

// A list of turns, each path once (the last one given), at most ROTATIONS.most, and how many
// entries failed the checks.
export function readRotationList(list) {
  if (!Array.isArray(list)) return { turns: [], skipped: 0 };
  const byPath = new Map();
  let skipped = 0;
  for (const x of list.slice(0, ROTATIONS.most)) {
    const r = checkRotation(x);
    if (r) { byPath.delete(r.path); byPath.set(r.path, r); } else skipped++;
  }
  return { turns: [...byPath.values()], skipped: skipped + Math.max(0, list.length - ROTATIONS.most) };
}

// The text this browser keeps, and what it read back: a damaged text keeps what can be read.
export const rotationsText = (turns) => JSON.stringify({ format: ROTATIONS.format, version: ROTATIONS.version, rotations: turns });
export function readRotations(text) {
  if (!text) return [];
  try {
    const doc = JSON.parse(text);
    return doc && doc.format === ROTATIONS.format ? readRotationList(doc.rotations).turns : [];
  } catch (e) { return []; }
}

// A favourites file with the turns beside the favourites; older pages read past them.
export function withRotations(fileText, turns) {
  const doc = JSON.parse(fileText);
  doc.rotations = turns.map((r) => ({ path: r.path, turn: r.turn }));
  return JSON.stringify(doc, null, 1);
}
// The turns a favourites file carries (none from a file without them, or one that is no JSON).
export function rotationsOfFile(text) {
  try {
    const doc = JSON.parse(text);
    return readRotationList(doc && typeof doc === "object" ? doc.rotations : null);
  } catch (e) { return { turns: [], skipped: 0 }; }
}

// how "add": the turns kept, and those of `theirs` for pictures not turned here; "replace":
// theirs alone.
export function mergeRotations(mine, theirs, how) {
  if (how === "replace") return theirs.slice(0, ROTATIONS.most);
  const have = new Set(mine.map((r) => r.path));
  return mine.concat(theirs.filter((r) => !have.has(r.path))).slice(0, ROTATIONS.most);
}
