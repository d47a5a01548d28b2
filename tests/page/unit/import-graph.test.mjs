// The page's modules in layers with one direction, no view importing another, no cycle (which a
// bundle would turn into a read of undefined, its top-level const made var), and no export that
// nothing imports.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import * as acorn from "acorn";
import { assemble, pageDir } from "./page-build.mjs";
import { graphFaults, LAYERS } from "./import-graph.mjs";

const graph = assemble().graph;
const fixture = (edges) => Object.fromEntries(Object.entries(edges).map(([file, to]) => [file, { imports: to.map((p) => ({ path: p })) }]));

test("the checks name the import that breaks a rule", () => {
  const cases = [
    ["a lower layer importing a higher one", { "scripts/parts/grid.js": ["scripts/viewer/viewer.js"], "scripts/viewer/viewer.js": [] },
      ["scripts/parts/grid.js imports scripts/viewer/viewer.js: parts may not import from viewer, a layer above it"]],
    ["one view importing another", { "scripts/views/folder/view.js": ["scripts/views/found/hits.js"], "scripts/views/found/hits.js": [] },
      ["scripts/views/folder/view.js imports scripts/views/found/hits.js: one view imports another"]],
    ["a cycle within a layer", { "scripts/core/a.js": ["scripts/core/b.js"], "scripts/core/b.js": ["scripts/core/c.js"], "scripts/core/c.js": ["scripts/core/a.js"] },
      ["an import cycle: scripts/core/a.js → scripts/core/b.js → scripts/core/c.js → scripts/core/a.js"]],
    ["a file outside the layers", { "scripts/misc/x.js": [] }, [`scripts/misc/x.js is in no layer (${LAYERS.join(", ")})`]],
    ["imports downward, within a view and within a layer", {
      "scripts/app/start.js": ["scripts/views/folder/view.js", "scripts/logic/routes.js"],
      "scripts/views/folder/view.js": ["scripts/views/folder/grids.js", "scripts/viewer/index.js"],
      "scripts/views/folder/grids.js": ["scripts/parts/grid.js"], "scripts/viewer/index.js": ["scripts/viewer/viewer.js"],
      "scripts/viewer/viewer.js": ["scripts/core/dom.js"], "scripts/parts/grid.js": ["scripts/logic/routes.js"],
      "scripts/core/dom.js": [], "scripts/logic/routes.js": [] }, []],
  ];
  for (const [what, edges, want] of cases) assert.deepEqual(graphFaults(fixture(edges)), want, what);
});

test("the page's imports keep the layers' direction, no view imports another, and none goes round", () => {
  assert.deepEqual(graphFaults(graph), []);
  // Every layer holds modules, and the views are folders of their own.
  const files = Object.keys(graph);
  for (const layer of LAYERS) assert.ok(files.some((f) => f.startsWith(`scripts/${layer}/`)), `${layer} holds modules`);
  assert.ok(files.filter((f) => f.startsWith("scripts/views/")).every((f) => f.split("/").length === 4));
});

// Each module's exported names, and the names it imports from each module.
function moduleNames(file) {
  const ast = acorn.parse(fs.readFileSync(path.join(pageDir, file), "utf8"), { ecmaVersion: "latest", sourceType: "module" });
  const exported = [], imported = [];
  const resolve = (from) => path.posix.normalize(path.posix.join(path.posix.dirname(file), from));
  for (const node of ast.body) {
    if (node.type === "ExportNamedDeclaration") {
      const d = node.declaration;
      if (d && d.declarations) exported.push(...d.declarations.map((x) => x.id.name));
      else if (d) exported.push(d.id.name);
      for (const s of node.specifiers) {
        exported.push(s.exported.name);
        if (node.source) imported.push([resolve(node.source.value), s.local.name]);
      }
    } else if (node.type === "ImportDeclaration") {
      for (const s of node.specifiers) {
        imported.push([resolve(node.source.value), s.type === "ImportNamespaceSpecifier" ? "*" : s.imported ? s.imported.name : "default"]);
      }
    }
  }
  return { exported, imported };
}

test("every name a module exports is imported by another, or by a unit test of the logic", () => {
  const used = new Set();
  for (const file of Object.keys(graph)) for (const [from, name] of moduleNames(file).imported) used.add(from + "#" + name);
  const unitDir = path.dirname(new URL(import.meta.url).pathname);
  for (const test of fs.readdirSync(unitDir).filter((f) => f.endsWith(".test.mjs"))) {
    const text = fs.readFileSync(path.join(unitDir, test), "utf8");
    for (const m of text.matchAll(/import (?:\{([^}]*)\}|\* as \w+) from "\.\.\/\.\.\/\.\.\/page\/(scripts\/[^"]+)"/g)) {
      if (!m[1]) { used.add(m[2] + "#*"); continue; }
      for (const name of m[1].split(",")) used.add(m[2] + "#" + name.trim().split(/\s+as\s+/)[0]);
    }
  }
  const unused = [];
  for (const file of Object.keys(graph)) {
    if (used.has(file + "#*")) continue;
    for (const name of moduleNames(file).exported) if (!used.has(file + "#" + name)) unused.push(`${file}: ${name}`);
  }
  assert.deepEqual(unused, []);
});
