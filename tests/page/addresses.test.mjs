// The search over the program's loopback addresses: where they all answer the page spreads its
// requests over them, at most eight at a time in all and two to one address; where some do not
// (a system without IPv6, one whose 127.0.0.1 refuses the port, one where only [::1] answers),
// the page finds that out with one request to each and uses the others for the rest.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startGallery, launchBrowser, makeProfile, removeDir, pageUrl, canChangeNetwork, withNetwork } from "./support/harness.mjs";
import { RECORD_SOCKETS } from "./support/page-files.mjs";

const V4 = "ws://127.0.0.1:6789/", V6 = "ws://[::1]:6789/";
const MORE = [2, 3, 4, 5, 6, 7, 8].map((n) => `ws://127.0.0.${n}:6789/`);
const ALL = [V4, V6, ...MORE];
const FOLDERS = 1 + 12 + 12 * 10;


test("the search spreads over every loopback address that answers, eight at a time at most, and over the one left where one answers",
  { skip: !canChangeNetwork && "changing the network needs root in a network namespace of the test's own" }, async () => {
    const profile = makeProfile({});
    const root = path.join(profile, "Desktop", "Wide");
    for (let a = 1; a <= 12; a++) {
      for (let b = 1; b <= 10; b++) fs.mkdirSync(path.join(root, `A${a}`, `B${b}`), { recursive: true });
    }
    fs.writeFileSync(path.join(root, "A12", "B10", "last one.png"), "");
    const browser = await launchBrowser();
    const cases = [
      // answering: the addresses that answer; spread: those that must carry a share
      { what: "all answer", answering: ALL, spread: [V4, V6, ...MORE.slice(0, 6)] },
      { what: "no IPv6", network: "noIpv6", answering: [V4, ...MORE], spread: [V4, ...MORE.slice(0, 6)] },
      { what: "127.0.0.1 refused", network: "ipv4Refused", answering: [V6, ...MORE], spread: [V6, ...MORE.slice(0, 6)] },
      { what: "only [::1] answers", network: "onlyIpv6", answering: [V6], spread: [V6] },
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
          const inFlight = await page.evaluate(() => window.__inFlight);
          const opened = (url) => sockets.filter((s) => s.url === url && s.opened).length;
          assert.equal(ALL.reduce((n, url) => n + opened(url), 0), FOLDERS, `${what}: every reply came over a loopback address`);
          for (const url of c.spread) assert.ok(opened(url) >= 4, `${what}: ${opened(url)} of ${FOLDERS} over ${url}`);
          for (const url of ALL.filter((u) => !c.answering.includes(u))) {
            assert.equal(opened(url), 0, `${what}: ${url}`);
            assert.ok(sockets.filter((s) => s.url === url).length <= 1, `${what}: ${url}, which does not answer, is tried once`);
          }
          assert.ok(inFlight.most <= 8, `${what}: ${inFlight.most} sockets at once`);
          assert.ok(inFlight.mostByUrl <= 2, `${what}: ${inFlight.mostByUrl} sockets at once to one address`);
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
