// The page as the build assembles it from page/: every source in it once, in order, the same
// bytes each time, and nothing fetched from elsewhere.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pageDir } from "./load.mjs";

// The lists of page/sources.cmake, by name.
function sourceLists() {
  const text = fs.readFileSync(path.join(pageDir, "sources.cmake"), "utf8").replace(/#.*$/gm, "");
  const lists = {};
  for (const m of text.matchAll(/set\((GALLERY_PAGE_\w+)\s+([^)]*)\)/g)) lists[m[1]] = m[2].split(/\s+/).filter(Boolean);
  return lists;
}
const lists = sourceLists();
const sources = [...lists.GALLERY_PAGE_STYLES, ...lists.GALLERY_PAGE_MARKUP, ...lists.GALLERY_PAGE_SCRIPTS];
const read = (name) => fs.readFileSync(path.join(pageDir, name), "utf8");

function filesUnder(dir) {
  return fs.readdirSync(path.join(pageDir, dir), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

test("every file under page/ is listed once in page/sources.cmake", () => {
  const listed = [lists.GALLERY_PAGE_SHELL[0], "sources.cmake", ...sources];
  assert.equal(new Set(listed).size, listed.length, "a file listed twice");
  assert.deepEqual(filesUnder(".").sort(), listed.slice().sort());
});

test("each script says what it does, what it provides and what it uses", () => {
  for (const name of lists.GALLERY_PAGE_SCRIPTS) {
    const head = read(name).split("\n\n")[0];
    assert.match(head, /^\/\/ \S/, `${name} starts with a line on what it does`);
    assert.match(head, /^\/\/ Provides: /m, `${name} names what it provides`);
    assert.match(head, /^\/\/ Uses: /m, `${name} names what it uses`);
  }
});

const cmake = process.env.GALLERY_CMAKE || "cmake";
function assemble(output) {
  execFileSync(cmake, [`-DPAGE_DIR=${pageDir}`, `-DOUTPUT=${output}`, "-P", path.join(pageDir, "..", "cmake", "assemble_page.cmake")]);
  return fs.readFileSync(output);
}

test("the same sources make the same bytes, and the build's page is that page", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gallery-page-"));
  try {
    const first = assemble(path.join(dir, "a.html")), second = assemble(path.join(dir, "b.html"));
    assert.ok(first.equals(second), "two assemblies differ");
    const built = process.env.GALLERY_PAGE;
    if (built) assert.ok(fs.readFileSync(built).equals(first), `${built} is not the page its sources make`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the page holds every source in order, as one classic script, and loads nothing from elsewhere", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "gallery-page-"));
  let page;
  try { page = assemble(path.join(dir, "index.html")).toString("utf8"); } finally { fs.rmSync(dir, { recursive: true, force: true }); }
  let at = 0;
  for (const name of sources) {
    const i = page.indexOf(read(name).trimEnd(), at);
    assert.ok(i >= at, `${name} is in the page, after the files listed before it`);
    at = i;
  }
  assert.doesNotMatch(page, /@GALLERY_\w+@/);
  assert.deepEqual(page.match(/<script[^>]*>/g), ["<script>"]);
  assert.doesNotMatch(page, /<link\b|<iframe\b|\bsrc="[a-z]+:|url\((?!"data:)|@import|\bimport\s*\(|^import\s/m);
  // The network addresses are the gallery's own, by its name and its two loopback addresses;
  // the other names the SVG namespace.
  const addresses = [...new Set(page.match(/\b(https?|wss?):\/\/[^\s"'`)<]*/g))].sort();
  assert.deepEqual(addresses, ["http://www.w3.org/2000/svg", "ws://127.0.0.1:6789/", "ws://[::1]:6789/", "ws://localhost:6789/"]);
});
