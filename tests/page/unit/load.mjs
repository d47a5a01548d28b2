// Loads page script files as the page runs them, one classic strict script after another in one
// scope, but in a fresh context of their own with no document: only files of functions of
// values load here. Returns the names they declare.
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { fileURLToPath } from "node:url";

export const pageDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "page");

// Values come back cloned into this realm, so that assert.deepStrictEqual compares them by value
// and not by the other context's prototypes.
const here = (v) => (v !== null && typeof v === "object" ? structuredClone(v) : v);

export function load(...files) {
  const context = vm.createContext({ URL });
  for (const file of files) {
    const text = fs.readFileSync(path.join(pageDir, "scripts", file), "utf8");
    vm.runInContext('"use strict"; ' + text, context, { filename: file });
  }
  return new Proxy({}, {
    get(_, name) {
      const v = vm.runInContext(String(name), context);
      return typeof v === "function" ? (...args) => here(v(...args)) : here(v);
    },
  });
}
