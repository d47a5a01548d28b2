// The rules of the page's import graph, over the inputs of esbuild's metafile
// ({ "scripts/core/dom.js": { imports: [{ path, kind }] } }): the layers of page/scripts/, each
// a folder, import only from their own layer or from below; within the views, a view's folder
// imports no other view's; and no module reaches itself again through its imports. Returns one
// line for each import that breaks a rule, naming it.

// From the bottom: functions of values; the document's and the browser's helpers; what the page
// keeps; the parts of the screen; the viewer; the comparison of pictures side by side; the
// views; the router and start-up.
export const LAYERS = ["logic", "core", "model", "parts", "viewer", "compare", "views", "app"];

const layerOf = (file) => file.split("/")[1];
// views/<name>/...: the view a file belongs to.
const viewOf = (file) => (layerOf(file) === "views" ? file.split("/")[2] : null);

export function graphFaults(inputs) {
  const faults = [];
  for (const [file, { imports }] of Object.entries(inputs)) {
    const from = LAYERS.indexOf(layerOf(file));
    if (from < 0) faults.push(`${file} is in no layer (${LAYERS.join(", ")})`);
    for (const { path: to } of imports) {
      const at = LAYERS.indexOf(layerOf(to));
      if (at > from) faults.push(`${file} imports ${to}: ${layerOf(file)} may not import from ${layerOf(to)}, a layer above it`);
      else if (viewOf(file) && viewOf(to) && viewOf(file) !== viewOf(to)) {
        faults.push(`${file} imports ${to}: one view imports another`);
      }
    }
  }
  const cycle = findCycle(inputs);
  if (cycle) faults.push(`an import cycle: ${cycle.join(" → ")}`);
  return faults;
}

// The first cycle found, as the files on it with the first one again at the end, or null.
function findCycle(inputs) {
  const state = new Map(); // file -> "open" while on the path, "done" after
  const path = [];
  const visit = (file) => {
    state.set(file, "open");
    path.push(file);
    for (const { path: to } of (inputs[file] || { imports: [] }).imports) {
      if (state.get(to) === "open") return path.slice(path.indexOf(to)).concat(to);
      if (!state.has(to)) { const found = visit(to); if (found) return found; }
    }
    path.pop();
    state.set(file, "done");
    return null;
  };
  for (const file of Object.keys(inputs)) {
    if (state.has(file)) continue;
    const found = visit(file);
    if (found) return found;
  }
  return null;
}
