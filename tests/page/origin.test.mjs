// Who may connect, seen from a real browser: a page opened from disk lists the Desktop, the
// same page served by a web site (even one on this computer) gets nothing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { startGallery, launchBrowser, makeProfile, removeDir, tempDir } from "./support/harness.mjs";

// Asks for the folder Secret and reports what came back: a reply, or the close code.
const PROBE = `<!doctype html><meta charset="utf-8"><title>probe</title><script>
window.outcome = new Promise((resolve) => {
  const ws = new WebSocket("ws://localhost:6789/");
  let reply = null;
  ws.onopen = () => ws.send("gallery:Secret");
  ws.onmessage = (e) => { reply = e.data; };
  ws.onclose = (e) => resolve({ reply, code: e.code });
});
</script>`;

let profile, server, browser, site, folder;

before(async () => {
  profile = makeProfile({ "Secret/": { "plan.png": ["png", 8, 8, 0] } });
  server = await startGallery(profile);
  browser = await launchBrowser();
  folder = tempDir("probe");
  fs.writeFileSync(path.join(folder, "probe.html"), PROBE);
  site = http.createServer((request, response) => {
    response.writeHead(200, { "content-type": "text/html" });
    response.end(PROBE);
  });
  await new Promise((resolve) => site.listen(0, "127.0.0.1", resolve));
});

after(async () => {
  await browser?.close();
  await server?.stop();
  await new Promise((resolve) => (site ? site.close(resolve) : resolve()));
  removeDir(profile);
  removeDir(folder);
});

async function probe(url) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(url);
    return await page.evaluate(() => window.outcome);
  } finally {
    await context.close();
  }
}

test("a page opened from disk is served", async () => {
  const outcome = await probe(pathToFileURL(path.join(folder, "probe.html")).href);
  assert.equal(outcome.code, 1000);
  const entries = JSON.parse(outcome.reply);
  assert.deepEqual(entries.map((e) => e.name), ["plan.png"]);
  assert.equal(server.stdout, "gallery:Secret\n");
});

test("the same page from a web site is refused and nothing is listed", async () => {
  const echoed = server.stdout;
  for (const host of ["127.0.0.1", "localhost"]) {
    const outcome = await probe(`http://${host}:${site.address().port}/`);
    assert.equal(outcome.reply, null, `a page from ${host} got a listing`);
    assert.equal(outcome.code, 1006, "the handshake must fail");
  }
  assert.equal(server.stdout, echoed, "a refused page's request reached the handler");
});
