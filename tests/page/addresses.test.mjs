// The search over both loopback addresses: where both answer the page spreads its requests over
// them; where one does not (a system without IPv6, or one whose 127.0.0.1 refuses the port),
// the page finds that out with one request and uses the other for the rest.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startGallery, launchBrowser, makeProfile, removeDir, pageUrl, canChangeNetwork, withNetwork } from "./support/harness.mjs";

const V4 = "ws://127.0.0.1:6789/", V6 = "ws://[::1]:6789/";
const FOLDERS = 1 + 12 + 12 * 10;

// Notes each WebSocket the page makes: its address, and whether it opened.
const RECORD_SOCKETS = () => {
  const Real = window.WebSocket;
  window.__sockets = [];
  window.WebSocket = function (url, ...rest) {
    const ws = new Real(url, ...rest), s = { url, opened: false };
    window.__sockets.push(s);
    ws.addEventListener("open", () => { s.opened = true; });
    return ws;
  };
  window.WebSocket.prototype = Real.prototype;
};

test("the search uses both loopback addresses where both answer, and the one that answers where one does",
  { skip: !canChangeNetwork && "changing the network needs root in a network namespace of the test's own" }, async () => {
    const profile = makeProfile({});
    const root = path.join(profile, "Desktop", "Wide");
    for (let a = 1; a <= 12; a++) {
      for (let b = 1; b <= 10; b++) fs.mkdirSync(path.join(root, `A${a}`, `B${b}`), { recursive: true });
    }
    fs.writeFileSync(path.join(root, "A12", "B10", "last one.png"), "");
    const browser = await launchBrowser();
    const cases = [
      { what: "both answer", both: true },
      { what: "no IPv6", network: "noIpv6", only: V4, not: V6 },
      { what: "127.0.0.1 refused", network: "ipv4Refused", only: V6, not: V4 },
    ];
    const inNetwork = (c, body) => (c.network ? withNetwork(c.network, body) : body());
    try {
      for (const c of cases) await inNetwork(c, async () => {
        const { what } = c;
        const server = await startGallery(profile);
        try {
          const context = await browser.newContext();
          await context.addInitScript(RECORD_SOCKETS);
          const page = await context.newPage();
          await page.goto(pageUrl("#/Wide?find=last"));
          await page.waitForFunction(() => document.getElementById("main").dataset.search === "done", null, { timeout: 60000 });
          assert.equal(await page.textContent("#found-status"), `Done · ${FOLDERS} folders searched · 1 picture found`, what);
          const asked = server.stdout.split("\n").filter(Boolean);
          assert.equal(asked.length, FOLDERS, `${what}: one request for each folder`);
          assert.equal(new Set(asked).size, FOLDERS, `${what}: no folder asked for twice`);
          const sockets = await page.evaluate(() => window.__sockets);
          const opened = (url) => sockets.filter((s) => s.url === url && s.opened).length;
          if (c.both) {
            for (const url of [V4, V6]) assert.ok(opened(url) >= FOLDERS * 0.35, `${what}: ${opened(url)} of ${FOLDERS} over ${url}`);
          } else {
            assert.equal(opened(c.only), FOLDERS, what);
            assert.equal(opened(c.not), 0, what);
            assert.ok(sockets.filter((s) => s.url === c.not).length <= 1, `${what}: the address that does not answer is tried once`);
          }
          await context.close();
        } finally {
          await server.stop();
        }
      });
    } finally {
      await browser.close();
      removeDir(profile);
    }
  });
