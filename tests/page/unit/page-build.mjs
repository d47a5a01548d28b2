// The page as the build assembles it (cmake/assemble_page.cmake), into a folder of the test's
// own, with the import graph esbuild bundled it by.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const pageDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "page");
const cmake = process.env.GALLERY_CMAKE || "cmake";
const esbuild = process.env.GALLERY_ESBUILD || "esbuild";

// { page: the bytes of index.html, graph: the inputs of esbuild's metafile }, assembled in
// `dir` (a new temporary folder when none is given).
export function assemble(dir = null) {
  const own = !dir;
  const at = dir || fs.mkdtempSync(path.join(os.tmpdir(), "gallery-page-"));
  try {
    const output = path.join(at, "index.html"), meta = path.join(at, "meta.json");
    execFileSync(cmake, [`-DPAGE_DIR=${pageDir}`, `-DOUTPUT=${output}`, `-DESBUILD=${esbuild}`, `-DMETAFILE=${meta}`,
      "-P", path.join(pageDir, "..", "cmake", "assemble_page.cmake")]);
    return { page: fs.readFileSync(output), graph: JSON.parse(fs.readFileSync(meta, "utf8")).inputs };
  } finally {
    if (own) fs.rmSync(at, { recursive: true, force: true });
  }
}

// The page's files below page/, as paths relative to it.
export function filesUnder(dir) {
  return fs.readdirSync(path.join(pageDir, dir), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}
