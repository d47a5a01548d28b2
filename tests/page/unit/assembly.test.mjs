// The page as the build assembles it from page/: every source in it once, in order, its scripts
// bundled into one classic script, the same bytes each time, and nothing fetched from elsewhere.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pageDir, assemble, filesUnder } from "./page-build.mjs";

// The lists of page/sources.cmake, by name.
function sourceLists() {
  const text = fs.readFileSync(path.join(pageDir, "sources.cmake"), "utf8").replace(/#.*$/gm, "");
  const lists = {};
  for (const m of text.matchAll(/set\((GALLERY_PAGE_\w+)\s+([^)]*)\)/g)) lists[m[1]] = m[2].split(/\s+/).filter(Boolean);
  return lists;
}
const lists = sourceLists();
const sources = [...lists.GALLERY_PAGE_STYLES, ...lists.GALLERY_PAGE_MARKUP];
const read = (name) => fs.readFileSync(path.join(pageDir, name), "utf8");
const built = assemble();
const page = built.page.toString("utf8");
const scripts = filesUnder("scripts").sort();

test("every file under page/ is a source of the page: listed once, or a module the bundle holds", () => {
  const listed = [lists.GALLERY_PAGE_SHELL[0], "sources.cmake", "package.json", "eslint.config.js", ...sources];
  assert.equal(new Set(listed).size, listed.length, "a file listed twice");
  assert.deepEqual(filesUnder(".").filter((f) => !f.startsWith("scripts/")).sort(), listed.slice().sort());
  assert.deepEqual(Object.keys(built.graph).sort(), scripts, "every script is a module the page imports");
  assert.equal(lists.GALLERY_PAGE_ENTRY[0], "scripts/app/start.js");
});

test("each script says in its first lines what it does", () => {
  for (const name of scripts) assert.match(read(name), /^\/\/ \S/, `${name} starts with a line on what it does`);
});

test("the same sources make the same bytes from any folder, and the build's page is that page", () => {
  const a = fs.mkdtempSync(path.join(os.tmpdir(), "gallery-page-"));
  const b = fs.mkdtempSync(path.join(os.tmpdir(), "gallery-other-place-"));
  try {
    fs.mkdirSync(path.join(b, "deeper", "still"), { recursive: true });
    const first = assemble(a).page, second = assemble(path.join(b, "deeper", "still")).page;
    assert.ok(first.equals(second), "two assemblies differ");
    assert.ok(first.equals(built.page), "an assembly differs from the first");
    const fromBuild = process.env.GALLERY_PAGE;
    if (fromBuild) assert.ok(fs.readFileSync(fromBuild).equals(first), `${fromBuild} is not the page its sources make`);
  } finally {
    fs.rmSync(a, { recursive: true, force: true });
    fs.rmSync(b, { recursive: true, force: true });
  }
});

test("the page holds the styles and markup in order and the scripts as one strict classic script", () => {
  let at = 0;
  for (const name of sources) {
    const i = page.indexOf(read(name).trimEnd(), at);
    assert.ok(i >= at, `${name} is in the page, after the files listed before it`);
    at = i;
  }
  assert.doesNotMatch(page, /@GALLERY_\w+@/);
  assert.deepEqual(page.match(/<script[^>]*>/g), ["<script>"]);
  const script = page.slice(page.indexOf("<script>") + 8, page.lastIndexOf("</script>"));
  assert.match(script, /^\s*"use strict";\s*\(\(\) => \{/, "strict mode, then the bundle's one function");
  assert.doesNotMatch(script, /<\/script/i, "nothing in the script ends it early");
  assert.doesNotMatch(script, /^\s*(import|export)\s/m, "no module syntax is left");
  assert.doesNotMatch(script, /sourceMappingURL/, "no source map, whose paths would name the build folder");
  // UTF-8 stays UTF-8: the page's own words are not escaped.
  assert.ok(script.includes("Name A → Z") && script.includes("Connecting to the gallery…"));
  assert.doesNotMatch(page, /<link\b|<iframe\b|\bsrc="[a-z]+:|url\((?!"data:)|@import|\bimport\s*\(/);
  // The network addresses are the gallery's own, by its name and its loopback addresses; the
  // other names the SVG namespace.
  const addresses = [...new Set(page.match(/\b(https?|wss?):\/\/[^\s"'`)<]*/g))].sort();
  assert.deepEqual(addresses, ["http://www.w3.org/2000/svg", ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => `ws://127.0.0.${n}:6789/`),
    "ws://[::1]:6789/", "ws://localhost:6789/"]);
});
