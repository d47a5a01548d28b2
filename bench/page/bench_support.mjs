// What the page benchmarks share: folders of camera-sized photos made with ImageMagick, the
// browser's resident memory by kind of process, and a Chromium trace around a piece of work.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const CONVERT = "/usr/bin/convert";

// `count` photos of width x height in dir, named IMG_0001.jpg and on. `distinct` of them are
// real files, the rest hard links to those: each name is its own URL to the browser, which
// loads and decodes it as a picture of its own (bench/page/camera_roll.mjs checks that).
// kind "noise" makes noise-like files of a camera's size (some 6.5 MB at 12 MP), "smooth" the
// gradients of a clear sky (far smaller files that decode faster). Returns the first file's size.
export function makePhotos(dir, count, { width = 4000, height = 3000, quality = 85, distinct = 6, kind = "noise" } = {}) {
  fs.mkdirSync(dir, { recursive: true });
  const name = (i) => path.join(dir, `IMG_${String(i + 1).padStart(4, "0")}.jpg`);
  const originals = [];
  for (let i = 0; i < Math.min(distinct, count); i++) {
    const hue = Math.round((i * 360) / distinct);
    const args = kind === "noise"
      ? ["-size", `${width}x${height}`, `xc:hsl(${hue},45%,50%)`, "-attenuate", "2", "+noise", "Gaussian"]
      : ["-size", `${width}x${height}`, `gradient:hsl(${hue},60%,70%)-hsl(${(hue + 40) % 360},50%,35%)`];
    execFileSync(CONVERT, [...args, "-quality", String(quality), name(i)]);
    originals.push(name(i));
  }
  for (let i = originals.length; i < count; i++) fs.linkSync(originals[i % originals.length], name(i));
  return fs.statSync(originals[0]).size;
}

// Debian's wallpapers of 3000 pixels across or more (scripts/install-page-test-deps.sh --bench
// installs them): photos and renderings as JPEG (4:4:4 and 4:2:0) and PNG, 3200x2000 to
// 5640x3172, none made here.
export function realPictures() {
  const found = [];
  const walk = (dir) => {
    if (!fs.existsSync(dir)) return;
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.(jpe?g|png)$/i.test(e.name) && fs.statSync(p).size > 250000) found.push(p);
    }
  };
  walk("/usr/share/wallpapers");
  walk("/usr/share/backgrounds/mate");
  const wide = found.filter((p) => {
    const dims = /(\d{4})x(\d{4})/.exec(path.basename(p));
    return dims && +dims[1] >= 3000;
  }).sort();
  if (wide.length < 5) throw new Error("Debian's wallpapers are missing: run scripts/install-page-test-deps.sh --bench");
  return wide;
}

// `count` names in dir cycling through the files of `sources`, hard links to them (they share
// the file system), each with its own extension. Returns the sources' mean size.
export function linkPictures(dir, count, sources) {
  fs.mkdirSync(dir, { recursive: true });
  for (let i = 0; i < count; i++) {
    const src = sources[i % sources.length];
    fs.linkSync(src, path.join(dir, `PIC_${String(i + 1).padStart(4, "0")}${path.extname(src).toLowerCase()}`));
  }
  return sources.reduce((n, p) => n + fs.statSync(p).size, 0) / sources.length;
}

// Copies of the same pictures with distinct bytes (a comment after the picture's end), for
// checking that hard links are not what keeps memory down.
export function makeDistinctCopies(dir, count, from) {
  fs.mkdirSync(dir, { recursive: true });
  const sources = fs.readdirSync(from).sort().slice(0, 6).map((n) => fs.readFileSync(path.join(from, n)));
  for (let i = 0; i < count; i++) {
    const tail = Buffer.from(`copy ${i}`);
    fs.writeFileSync(path.join(dir, `IMG_${String(i + 1).padStart(4, "0")}.jpg`), Buffer.concat([sources[i % sources.length], tail]));
  }
}

// A plain grid of <img loading=lazy decoding=async> over the pictures of dir, the floor the page
// is held against: everything left to the browser.
export function writePlainGrid(file, dir, { columns = "minmax(180px, 1fr)" } = {}) {
  const names = fs.readdirSync(dir).sort();
  const href = (n) => "file://" + path.join(dir, n).split("/").map(encodeURIComponent).join("/");
  const tiles = names.map((n) => `<img loading="lazy" decoding="async" alt="" src="${href(n)}">`);
  fs.writeFileSync(file, `<!doctype html><meta charset="utf-8"><style>
body { margin: 0; padding: 20px; }
main { display: grid; grid-template-columns: repeat(auto-fill, ${columns}); gap: 10px; }
img { width: 100%; aspect-ratio: 1; object-fit: cover; display: block; background: #ddd; }
</style><main>${tiles.join("\n")}</main>`);
}

// Resident memory of every process below this one but `excludePid` (the gallery): the browser.
// total, and by kind of process (browser, renderer, gpu-process, utility, ...), with the
// renderers' anonymous part apart.
export function browserMemory(excludePid) {
  const parent = new Map();
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      parent.set(+pid, +stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    } catch { /* gone meanwhile */ }
  }
  const below = (pid) => {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === process.pid) return true;
    return false;
  };
  const out = { total: 0, byType: {}, rendererAnon: 0 };
  for (const pid of parent.keys()) {
    if (pid === excludePid || !below(pid)) continue;
    try {
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      const kb = (k) => +(new RegExp(`${k}:\\s+(\\d+)`).exec(status)?.[1] || 0) * 1024;
      // Chromium rewrites its children's command lines into one line with spaces. Firefox's
      // children are "-contentproc" with their kind (tab, rdd, socket, utility) last.
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/).filter(Boolean);
      if (!/chrom|firefox/.test(cmd[0] || "")) continue; // the X server of a run in a window, say
      const typeArg = cmd.find((a) => a.startsWith("--type="));
      const type = typeArg ? typeArg.slice(7)
        : cmd.includes("-contentproc") ? (cmd[cmd.length - 1] === "tab" ? "renderer" : cmd[cmd.length - 1]) : "browser";
      const rss = kb("VmRSS");
      out.total += rss;
      out.byType[type] = (out.byType[type] || 0) + rss;
      if (type === "renderer") out.rendererAnon += kb("RssAnon");
    } catch { /* gone meanwhile */ }
  }
  return out;
}

// Samples browserMemory every `ms` until stopped; peak() is the largest total seen, with its
// split at that moment.
export function memorySampler(excludePid, ms = 50) {
  let peak = browserMemory(excludePid);
  const timer = setInterval(() => {
    const m = browserMemory(excludePid);
    if (m.total > peak.total) peak = m;
  }, ms);
  return { peak: () => peak, stop() { clearInterval(timer); return peak; } };
}

// Runs body() inside a Chromium trace of the page and returns the trace's events. With
// memoryDumps, body gets dump() that asks every process for a detailed memory dump.
export async function traced(page, categories, body, { memoryDumps = false } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const traceConfig = { includedCategories: categories };
  if (memoryDumps) traceConfig.memoryDumpConfig = { triggers: [] };
  await cdp.send("Tracing.start", { transferMode: "ReturnAsStream", traceConfig });
  const dump = async () => (await cdp.send("Tracing.requestMemoryDump", { levelOfDetail: "detailed" })).success;
  await body(dump);
  const complete = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
  await cdp.send("Tracing.end");
  const { stream } = await complete;
  const chunks = [];
  for (;;) {
    const chunk = await cdp.send("IO.read", { handle: stream, size: 1 << 22 });
    chunks.push(chunk.base64Encoded ? Buffer.from(chunk.data, "base64").toString("utf8") : chunk.data);
    if (chunk.eof) break;
  }
  await cdp.send("IO.close", { handle: stream });
  await cdp.detach();
  const parsed = JSON.parse(chunks.join(""));
  return Array.isArray(parsed) ? parsed : parsed.traceEvents;
}

// From a trace with memory dumps: for each dump, per process, the size of each top-level
// allocator (malloc, partition_alloc, blink_gc, v8, cc, skia, discardable, ...) in bytes.
export function allocatorSizes(events) {
  const names = new Map();
  for (const e of events) if (e.ph === "M" && e.name === "process_name") names.set(e.pid, e.args?.name);
  const dumps = [];
  for (const e of events) {
    if (e.ph !== "v" || !e.args?.dumps?.allocators) continue;
    const row = {};
    for (const [name, d] of Object.entries(e.args.dumps.allocators)) {
      if (name.includes("/")) continue;
      const size = d.attrs?.size;
      if (size) row[name] = parseInt(size.value, 16);
    }
    dumps.push({ id: e.id, pid: e.pid, process: names.get(e.pid) || String(e.pid), ts: e.ts, sizes: row });
  }
  return dumps;
}

// In the page: the longest gap between two frames from now on, in ms (window.__gap), the one
// measure of a stalled main thread that both browsers give a page. Reset with gapProbe(page, true).
export function gapProbe(page, reset = false) {
  return page.evaluate((reset) => {
    if (window.__gapOn) { if (reset) window.__gap = 0; return; }
    window.__gapOn = true;
    window.__gap = 0;
    let last = performance.now();
    const frame = () => {
      const now = performance.now();
      window.__gap = Math.max(window.__gap, now - last);
      last = now;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, reset);
}
export const readGap = (page) => page.evaluate(() => window.__gap);

export const gb = (b) => (b / 2 ** 30).toFixed(2) + " GB";
export const mb = (b) => (b / 2 ** 20).toFixed(0) + " MB";
export const median = (xs) => xs.slice().sort((a, b) => a - b)[xs.length >> 1];
