import { test } from "node:test";
import assert from "node:assert/strict";
import { LOOPBACK, LANE_RETRY_MS, makeLanes, lanesForCrawl, pickLane, laneAnswered, laneFailed, lanesLeft } from "../../../page/scripts/logic/lanes.js";


const V4 = "ws://127.0.0.1:6789/", V6 = "ws://[::1]:6789/", NAME = "ws://localhost:6789/";
// Lanes in the given states and with the given requests in flight, as [url, state, busy].
function lanes(...states) {
  const all = makeLanes();
  states.forEach(([state, busy = 0, failedAt = 0], i) => Object.assign(all[i], { state, busy, failedAt }));
  return all;
}
const pick = (ls, now = 1000, limit = 4) => pickLane(ls, now, limit)?.url ?? null;

test("the two loopback addresses, then localhost as the last resort", () => {
  assert.deepEqual(LOOPBACK, [V4, V6]);
  assert.deepEqual(makeLanes().map((l) => [l.url, l.fallback, l.state]),
    [[V4, false, "unknown"], [V6, false, "unknown"], [NAME, true, "unknown"]]);
});

test("each request goes to the least busy address that answers; one not known yet carries one request", () => {
  const cases = [
    // states of 127.0.0.1, [::1], localhost; the address for the next request
    [[["unknown"], ["unknown"]], V4],
    [[["unknown", 1], ["unknown"]], V6],                   // the other address is tried alongside
    [[["unknown", 1], ["unknown", 1]], null],              // both still to answer
    [[["ok", 1], ["unknown", 1]], V4],
    [[["ok", 1], ["ok", 0]], V6],
    [[["ok", 2], ["ok", 2]], null],                        // four in flight in all
    [[["ok", 1], ["ok", 1]], V4],                          // a tie: the first
    [[["ok", 3], ["dead", 0, 900]], V4],                   // one address: it carries all four
    [[["ok", 4], ["dead", 0, 900]], null],
    [[["dead", 0, 900], ["unknown"]], V6],
    [[["dead", 0, 900], ["dead", 0, 900]], NAME],          // localhost only once both failed
    [[["dead", 0, 900], ["dead", 0, 900], ["unknown", 1]], null],
    [[["dead", 0, 900], ["dead", 0, 900], ["ok", 2]], NAME],
    [[["dead", 0, 900], ["dead", 0, 900], ["dead", 0, 900]], null],
  ];
  for (const [states, want] of cases) assert.equal(pick(lanes(...states)), want, JSON.stringify(states));
});

test("an address that failed is tried again after a while; a crawl after every one failed starts afresh", () => {
  const ls = lanes(["ok"], ["unknown"]);
  laneFailed(ls[1], 5000);
  assert.equal(ls[1].state, "dead");
  ls[0].busy = 1;
  assert.equal(pick(ls, 5000 + LANE_RETRY_MS - 1), V4);
  ls[0].busy = 2;
  assert.equal(pick(ls, 5000 + LANE_RETRY_MS), V6, "tried again");
  laneAnswered(ls[1]);
  assert.equal(ls[1].state, "ok");

  const gone = lanes(["dead", 0, 100], ["dead", 0, 100], ["dead", 0, 100]);
  assert.equal(lanesLeft(gone, 200), false);
  assert.equal(lanesLeft(gone, 100 + LANE_RETRY_MS), true);
  lanesForCrawl(gone, 200);
  assert.deepEqual(gone.map((l) => l.state), ["unknown", "unknown", "unknown"]);
  const some = lanes(["dead", 0, 100], ["ok"]);
  lanesForCrawl(some, 200);
  assert.deepEqual(some.map((l) => l.state), ["dead", "ok", "unknown"], "what is known stays known");
});
