// How many loopback addresses pay: the bare page walks the search benchmark's tree of 2,041
// folders with one request in flight per address, over 1, 2, 4 and 8 of the program's
// addresses (127.0.0.1 onwards), over 127.0.0.1 and [::1], and over every address the program
// listens on, with eight requests in flight and with one for each. Each address is one of the
// program's own listeners. A browser opens one WebSocket at a time to an address and waits a
// little after each, so each address is a lane of its own, as long as no more is asked of it
// than one socket at a time; Chromium also holds back every new socket the longer the more
// are opening at once. The last row asks two of each of eight (over the first folders only:
// it is that slow).
//
// Figures are per exchange (the walk's time over the folders read), each against the walk over
// 127.0.0.1 alone in the same run. A report, not a test: it asserts nothing but that every
// folder was read.
//
// Needs a private network namespace for port 6789, as `bash scripts/bench.sh loopback_walk`
// runs it (through tests/in_own_network.sh). GALLERY_BENCH_RUNS sets the number of runs (3).
import path from "node:path";
import * as harness from "../../tests/page/support/harness.mjs";
import { median } from "./bench_support.mjs";
import { IPV4_URLS, LOOPBACK_URLS, makeWalkTree, walkBare, writeBarePage } from "./bare_walk.mjs";

const { launchBrowser, startGallery, tempDir, removeDir } = harness;
const BROWSER = harness.browserName === "firefox" ? "Firefox" : "Chromium";
const RUNS = +(process.env.GALLERY_BENCH_RUNS || 3);
// The two-in-flight row reads this many folders: enough for a steady rate, few enough to stay
// short where the browser makes each socket wait.
const QUEUED_FOLDERS = 240;
// The most sockets in flight that still paid in Chromium, where the program's addresses are more.
const IN_FLIGHT = 8;

const host = (url) => new URL(url).hostname;
const named = (urls) => (urls.length === 1 ? host(urls[0]) : `${host(urls[0])}–${host(urls.at(-1))}`);

function rows() {
  const out = [];
  for (const n of [1, 2, 4, 8]) out.push({ label: `${n}: ${named(IPV4_URLS.slice(0, n))}`, urls: IPV4_URLS.slice(0, n) });
  out.push({ label: "2: 127.0.0.1 and [::1]", urls: LOOPBACK_URLS.slice(0, 2) });
  const all = LOOPBACK_URLS.length;
  out.push({ label: `${all}: every address the program listens on, at most ${IN_FLIGHT} in flight`, urls: LOOPBACK_URLS, most: IN_FLIGHT });
  out.push({ label: `${all}: every address the program listens on, ${all} in flight`, urls: LOOPBACK_URLS });
  const eight = IPV4_URLS.slice(0, 8);
  out.push({ label: `8: ${named(eight)}, two in flight each (first ${QUEUED_FOLDERS} folders)`, urls: eight,
    perAddress: 2, limit: QUEUED_FOLDERS });
  return out;
}

async function main() {
  const started = Date.now();
  const profile = tempDir("bench-lanes");
  const folders = makeWalkTree(path.join(profile, "Desktop"));
  const bare = path.join(profile, "bare.html");
  writeBarePage(bare);
  const table = rows().map((row) => ({ ...row, perExchange: [] }));
  const browser = await launchBrowser();
  const server = await startGallery(profile);
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const row of table) {
        const most = row.most || row.urls.length * (row.perAddress || 1);
        const walked = await walkBare(browser, bare, row.urls, { most, perAddress: row.perAddress || 1, limit: row.limit });
        const expected = row.limit ? Math.min(row.limit, folders) : folders;
        if (walked.folders !== expected) throw new Error(`${row.label}: the walk read ${walked.folders} of ${expected} folders`);
        row.perExchange.push(walked.ms / walked.folders);
      }
    }
  } finally {
    await server.stop();
    await browser.close();
    removeDir(profile);
  }
  const floor = median(table[0].perExchange);
  const ms = (x) => x.toFixed(2) + " ms";
  const span = (xs) => { const lo = Math.min(...xs), hi = Math.max(...xs); return lo === hi ? ms(lo) : `${ms(lo)}–${ms(hi)}`; };
  console.log(`# loopback walk benchmark: ${folders.toLocaleString("en")} folders, one request in flight per address, ${RUNS} runs, ${BROWSER}`);
  console.log("| addresses | per exchange (median) | range | over 127.0.0.1 alone (medians) |");
  console.log("|---|---|---|---|");
  for (const row of table) {
    const m = median(row.perExchange);
    console.log(`| ${row.label}${row === table[0] ? " (the floor)" : ""} | ${ms(m)} | ${span(row.perExchange)} | ${(m / floor).toFixed(2)} |`);
  }
  console.log(`# loopback walk benchmark took ${((Date.now() - started) / 1000).toFixed(0)} s`);
}

await main();
