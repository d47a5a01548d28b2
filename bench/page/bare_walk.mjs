// The bare page the search benchmarks hold the page against: a file page (Origin null, as the
// gallery page's) that walks a tree breadth first with the gallery's own requests, one
// WebSocket per request, spread over the loopback addresses it is given. And the tree it walks,
// and the addresses the program listens on, as the page asks them.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

// Every address the program listens on besides localhost, in the order the page tries them
// (src/service/loopback_addresses.hpp): 127.0.0.1 and [::1], which localhost names on most
// systems, then 127.0.0.2 onwards.
export const LOOPBACK_URLS = [
  "ws://127.0.0.1:6789/", "ws://[::1]:6789/",
  ...[2, 3, 4, 5, 6, 7, 8].map((n) => `ws://127.0.0.${n}:6789/`),
];

// The IPv4 ones alone, in order: 127.0.0.1, 127.0.0.2, ...
export const IPV4_URLS = LOOPBACK_URLS.filter((url) => !url.includes("["));

const TRIPS = 40, DAYS = 50;
export const PICTURES = 5;

// Desktop/Walk: 40 trips of 50 days, five pictures a day; the walk reaches Trip 40/Day 50 last,
// and only there is a "summit view.jpg". Returns the number of folders: 1 + 40 + 2,000.
export function makeWalkTree(desktop) {
  const root = path.join(desktop, "Walk");
  for (let t = 1; t <= TRIPS; t++) {
    for (let d = 1; d <= DAYS; d++) {
      const dir = path.join(root, `Trip ${t}`, `Day ${d}`);
      fs.mkdirSync(dir, { recursive: true });
      for (let i = 1; i <= PICTURES; i++) fs.writeFileSync(path.join(dir, `IMG_${t}_${d}_${i}.jpg`), "");
    }
  }
  fs.writeFileSync(path.join(root, `Trip ${TRIPS}`, `Day ${DAYS}`, "summit view.jpg"), "");
  return 1 + TRIPS + TRIPS * DAYS;
}

// walk(root, urls, most, perAddress, limit): breadth first from `root`, at most `most` requests
// at a time in all and `perAddress` (null: any number) to any one address, each to the least
// busy of `urls`; stops asking after `limit` folders (null: none). Resolves with the milliseconds taken and the folders read.
export function writeBarePage(file) {
  fs.writeFileSync(file, `<!doctype html><meta charset="utf-8"><title>bare walk</title><script>
function ask(url, rel) {
  return new Promise((done) => {
    const ws = new WebSocket(url);
    let reply = null;
    ws.onopen = () => ws.send("gallery:" + rel);
    ws.onmessage = (e) => { reply = e.data; };
    ws.onerror = () => {};
    ws.onclose = () => done(reply);
  });
}
async function walk(root, urls, most, perAddress, limit) {
  perAddress = perAddress ?? Infinity;
  limit = limit ?? Infinity;
  const t0 = performance.now();
  const queue = [root], lanes = urls.map((url) => ({ url, busy: 0 }));
  let busy = 0, asked = 0, folders = 0;
  await new Promise((resolve) => {
    const pump = () => {
      while (busy < most && queue.length && asked < limit) {
        const lane = lanes.reduce((a, b) => (b.busy < a.busy ? b : a));
        if (lane.busy >= perAddress) break;
        const rel = queue.shift();
        busy++; lane.busy++; asked++;
        ask(lane.url, rel).then((reply) => {
          busy--; lane.busy--;
          if (reply) {
            folders++;
            for (const e of JSON.parse(reply)) if (e.type === "folder") queue.push(rel + "/" + e.name);
          }
          pump();
        });
      }
      if (!busy && (!queue.length || asked >= limit)) resolve();
    };
    pump();
  });
  return { ms: performance.now() - t0, folders };
}
</script>`);
}

// Opens the bare page in a context of its own and walks "Walk" (see walk above).
export async function walkBare(browser, file, urls, { most = urls.length, perAddress = Infinity, limit = Infinity } = {}) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(file).href);
    return await page.evaluate(([urls, most, perAddress, limit]) => walk("Walk", urls, most, perAddress, limit),
      [urls, most, perAddress === Infinity ? null : perAddress, limit === Infinity ? null : limit]);
  } finally {
    await context.close();
  }
}
