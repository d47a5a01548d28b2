// Runs the real gallery binary against a temporary profile folder and drives the real page
// in headless Chromium (playwright-core), or with GALLERY_BROWSER=firefox in headless Firefox
// ESR (puppeteer-core behind the same small API, see firefox.mjs).
import { before, after } from "node:test";
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";
import { FirefoxBrowser } from "./firefox.mjs";
import { png, jpeg, paint } from "./pictures.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "..", "..", "..");
// The page as the build assembles it from page/ (CTest names the build's copy).
export const pageFile = process.env.GALLERY_PAGE || path.join(repoRoot, "build", "index.html");
// Screenshots go next to the build, as test artifacts (CTest names the folder).
export const artifacts = process.env.GALLERY_ARTIFACTS || path.join(repoRoot, "build", "page-artifacts");
export const PORT = 6789;
export const browserName = process.env.GALLERY_BROWSER === "firefox" ? "firefox" : "chromium";
export const inFirefox = browserName === "firefox";

export function galleryBin() {
  const bin = process.env.GALLERY_BIN || path.join(repoRoot, "build", "gallery");
  if (!fs.existsSync(bin)) throw new Error(`gallery binary not found at ${bin}; build it or set GALLERY_BIN`);
  return bin;
}

// The page as users open it: straight from disk.
export function pageUrl(hash = "") {
  return pathToFileURL(pageFile).href + hash;
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `gallery-${prefix}-`));
}

function canConnect(host) {
  return new Promise((resolve) => {
    const s = net.connect({ host, port: PORT });
    s.once("connect", () => { s.destroy(); resolve(true); });
    s.once("error", () => resolve(false));
    s.setTimeout(1000, () => { s.destroy(); resolve(false); });
  });
}

export async function portOpen() {
  const [v4, v6] = await Promise.all([canConnect("127.0.0.1"), canConnect("::1")]);
  return v4 || v6;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(cond, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await cond()) return;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// Starts build/gallery with USERPROFILE=profile in an empty working folder and waits until
// port 6789 accepts connections. Another run may hold the port for a while; wait it out.
export async function waitForFreePort() {
  await waitFor(async () => !(await portOpen()), 180000, `port ${PORT} to be free`);
}

// The network as some systems have it, made in this process's network namespace and undone
// after `body`: "noIpv6", a system without IPv6 (the gallery then listens on 127.0.0.1 to
// 127.0.0.8 alone); "ipv4Refused", one where connections to 127.0.0.1 on the gallery's port are
// refused (a firewall, say), though the gallery listens there; "onlyIpv6", one where every
// 127.0.0.x refuses it, so that [::1] alone answers. Only where the namespace is this
// process's own (tests/in_own_network.sh, as root): the machine's own network is never changed.
export const canChangeNetwork = process.env.GALLERY_OWN_NETWORK === "1" && process.getuid?.() === 0;
const NETWORKS = {
  noIpv6: ["sysctl -q -w net.ipv6.conf.all.disable_ipv6=1", "sysctl -q -w net.ipv6.conf.all.disable_ipv6=0"],
  // A rule ahead of the local table's, which normally comes first.
  ipv4Refused: [
    `ip rule add pref 10 to 127.0.0.1 ipproto tcp dport ${PORT} prohibit && ip rule add pref 100 lookup local && ip rule del pref 0`,
    "ip rule add pref 0 lookup local && ip rule del pref 100 && ip rule del pref 10",
  ],
  onlyIpv6: [
    `ip rule add pref 10 to 127.0.0.0/8 ipproto tcp dport ${PORT} prohibit && ip rule add pref 100 lookup local && ip rule del pref 0`,
    "ip rule add pref 0 lookup local && ip rule del pref 100 && ip rule del pref 10",
  ],
};
export async function withNetwork(name, body) {
  if (!canChangeNetwork) throw new Error("the network may be changed only in a namespace of this process's own, as root");
  const [make, undo] = NETWORKS[name];
  execFileSync("sh", ["-c", make]);
  try {
    return await body();
  } finally {
    execFileSync("sh", ["-c", undo]);
  }
}

// The sockets of this network on port 6789 in the given TCP states (hex, as /proc/net/tcp
// writes them), by inode: Linux only, as the tests are.
function socketsOnPort(states) {
  const port = PORT.toString(16).toUpperCase().padStart(4, "0");
  const found = new Set();
  for (const table of ["/proc/net/tcp", "/proc/net/tcp6"]) {
    let lines = [];
    try { lines = fs.readFileSync(table, "utf8").trim().split("\n").slice(1); } catch { continue; }
    for (const line of lines) {
      const [, local, , state, , , , , , inode] = line.trim().split(/\s+/);
      if (local.endsWith(`:${port}`) && states.includes(state)) found.add(inode);
    }
  }
  return found;
}

// Whether process `pid` holds a socket listening on port 6789.
function listensOnPort(pid) {
  const listening = socketsOnPort(["0A"]);
  if (listening.size === 0) return false;
  try {
    return fs.readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try { return listening.has(/^socket:\[(\d+)\]$/.exec(fs.readlinkSync(`/proc/${pid}/fd/${fd}`))?.[1]); } catch { return false; }
    });
  } catch { return false; }
}

// Resolves once the gallery has ended every connection made to it: whatever a page had on its
// way to it has arrived, and been echoed, by then.
export async function connectionsEnded() {
  // Any state but listening, closed and the wait after a close.
  const open = ["01", "02", "03", "04", "05", "08", "09", "0B"];
  await waitFor(async () => socketsOnPort(open).size === 0, 30000, "the gallery's connections to end");
}

// Resolves once the page's own motion has stopped: no fade, transition or animation still
// running that ever ends (a spinner turns for good).
export async function motionEnded(page) {
  await page.waitForFunction(() => document.getAnimations().every((a) =>
    !(a.pending || a.playState === "running") || a.effect?.getComputedTiming().endTime === Infinity));
}

// Resolves once two frames have been drawn: what the page does in its next frame is done.
export async function framesDrawn(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
}

// Resolves once every picture tile and folder preview in view has loaded, or failed.
export async function inViewLoaded(page, selector = "#pics .tile, #folders .card.has-img") {
  await page.waitForFunction((sel) => [...document.querySelectorAll(sel)]
    .filter((t) => { const r = t.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; })
    .every((t) => t.classList.contains("ok") || t.classList.contains("bad")), selector);
}

// With options.unprivileged, a gallery run by root drops to the user nobody, so that folder
// permissions count; the profile must then be readable by others.
export async function startGallery(profile, options = {}) {
  await waitForFreePort();
  const cwd = tempDir("cwd");
  let command = [galleryBin()];
  if (options.unprivileged && process.getuid?.() === 0) {
    fs.chmodSync(cwd, 0o755);
    command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", ...command];
  }
  const child = spawn(command[0], command.slice(1), {
    cwd,
    env: { ...process.env, USERPROFILE: profile },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const server = { child, cwd, stdout: "", stderr: "", exited: false };
  child.stdout.on("data", (d) => (server.stdout += d));
  child.stderr.on("data", (d) => (server.stderr += d));
  child.once("exit", () => (server.exited = true));
  try {
    // Listening, and on a socket of its own: a process that lost the port to another listener
    // ends instead.
    await waitFor(async () => {
      if (server.exited) throw new Error(`gallery exited early: ${server.stderr}`);
      return listensOnPort(child.pid);
    }, 15000, "the gallery service to listen");
  } catch (e) {
    child.kill("SIGKILL");
    fs.rmSync(cwd, { recursive: true, force: true });
    throw e;
  }
  server.stop = async () => {
    if (!server.exited) {
      const gone = new Promise((r) => child.once("exit", r));
      child.kill("SIGTERM");
      await Promise.race([gone, sleep(3000)]);
      if (!server.exited) child.kill("SIGKILL");
    }
    await waitFor(async () => !(await portOpen()), 5000, `port ${PORT} to close`);
    fs.rmSync(cwd, { recursive: true, force: true });
  };
  return server;
}

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      const p = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (p) return p;
    } catch { /* not on PATH */ }
  }
  throw new Error("chromium not found on PATH; run scripts/install-page-test-deps.sh");
}

// With { scrollbars: true } the browser draws classic scrollbars, as Windows does, instead
// of hiding them as headless runs do by default. With { headless: false } it opens a real
// window on $DISPLAY (an Xvfb server, for the benchmarks).
export async function launchBrowser({ scrollbars = false, headless = true, args: more = [] } = {}) {
  if (inFirefox) return new FirefoxBrowser({ scrollbars });
  const args = [...(headless ? ["--headless"] : []), "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", ...more];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), args, headless,
    ignoreDefaultArgs: scrollbars ? ["--hide-scrollbars"] : [] });
}

// A finger on the touch screen of a page opened with hasTouch: start(x, y), move(x, y), end().
export async function touchscreen(context, page) {
  if (inFirefox) return page.touchscreen;
  const client = await context.newCDPSession(page);
  const touch = (type, touchPoints) => client.send("Input.dispatchTouchEvent", { type, touchPoints });
  return {
    start: (x, y) => touch("touchStart", [{ x, y }]),
    move: (x, y) => touch("touchMove", [{ x, y }]),
    end: () => touch("touchEnd", []),
  };
}

// Two fingers on the touch screen, for a pinch: start([x, y], [x, y]), move(...), end().
export async function twoFingers(context, page) {
  if (inFirefox) {
    let a, b;
    return {
      async start(p, q) { a = await page.raw.touchscreen.touchStart(...p); b = await page.raw.touchscreen.touchStart(...q); },
      async move(p, q) { await a.move(...p); await b.move(...q); },
      async end() { await a.end(); await b.end(); },
    };
  }
  const client = await context.newCDPSession(page);
  const touch = (type, points) => client.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  return { start: (p, q) => touch("touchStart", [p, q]), move: (p, q) => touch("touchMove", [p, q]), end: () => touch("touchEnd", []) };
}

// Writes a picture file; kind "png" or "jpeg", sized w x h, coloured by hue.
export function writePicture(file, kind, w, h, hue) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, kind === "png" ? png(w, h, paint(hue, w, h)) : jpeg(w, h, paint(hue, w, h)));
}

// A profile folder whose Desktop holds the given tree. Keys ending in "/" are folders (their
// value a subtree); other keys are files whose value is ["png"|"jpeg", w, h, hue] or text.
export function makeProfile(tree) {
  const profile = tempDir("profile");
  const build = (dir, t) => {
    fs.mkdirSync(dir, { recursive: true });
    for (const [name, v] of Object.entries(t)) {
      if (name.endsWith("/")) build(path.join(dir, name.slice(0, -1)), v);
      else if (typeof v === "string") fs.writeFileSync(path.join(dir, name), v);
      else writePicture(path.join(dir, name), v[0], v[1], v[2], v[3]);
    }
  };
  build(path.join(profile, "Desktop"), tree);
  return profile;
}

export function removeDir(dir) {
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
}

// One browser page on the gallery page, with the service's listing in view.
export async function openGallery(browser, hash = "", options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, ...options });
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.goto(pageUrl(hash));
  return { context, page };
}

// Closes a page opened with openGallery; the page's script must not have thrown meanwhile.
export async function closeGallery({ context, page }) {
  const errors = page.errors;
  await context.close();
  if (errors.length) throw new Error(`the page threw: ${errors.join("; ")}`);
}

// Resolves when the folder at key (segments joined by "/") is on screen.
export async function shown(page, key) {
  await page.waitForFunction((k) => {
    const m = document.getElementById("main");
    return m.dataset.folder === k && m.getAttribute("aria-busy") !== "true";
  }, key);
}

// Names of the picture tiles on screen, in order.
export function tileNames(page, selector = "#pics .tile") {
  return page.$$eval(selector, (els) => els
    .sort((a, b) => a.dataset.index - b.dataset.index)
    .map((e) => e.title));
}

export function ensureArtifacts() {
  fs.mkdirSync(artifacts, { recursive: true });
  return artifacts;
}

// Where a screenshot called `name` goes: named after the browser too, so both write their own.
export function artifactFile(name) {
  return path.join(ensureArtifacts(), `${browserName}-${name}`);
}

// For the tests of one file: the gallery serving a profile that `makeProfileDir` makes, and a
// browser. Both are there before the file's first test and gone after its last.
export function galleryForFile(makeProfileDir, options = {}) {
  const session = {};
  before(async () => {
    session.profile = await makeProfileDir();
    session.server = await startGallery(session.profile, options);
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.stop();
    if (session.profile) removeDir(session.profile);
  });
  return session;
}

// The gallery's answers held back, as a slow disk would have them, so that a test sees what the
// page shows while it waits: in the pages of `context` opened after this, each answer (and the
// close after it) waits from holdReplies(page) to releaseReplies(page), or from the start when
// `heldAtStart`.
export function canHoldReplies(context, heldAtStart = false) {
  const script = (held) => {
    window.__held = held ? [] : null;
    const hold = (fn) => function (ev) { if (window.__held) window.__held.push(() => fn.call(this, ev)); else fn.call(this, ev); };
    window.WebSocket = class extends window.WebSocket {
      set onmessage(fn) { super.onmessage = hold(fn); }
      set onclose(fn) { super.onclose = hold(fn); }
    };
  };
  return context.addInitScript(`(${script})(${heldAtStart})`);
}
export const holdReplies = (page) => page.evaluate(() => { window.__held = []; });
export const releaseReplies = (page) => page.evaluate(() => {
  const held = window.__held || [];
  window.__held = null;
  for (const f of held) f();
});
