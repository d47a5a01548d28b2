import { test } from "node:test";
import assert from "node:assert/strict";
import { LOOPBACK, LANE_MOST, LANE_RETRY_MS, LANE_AGAIN_MS, LANE_GIVE_UP, makeLanes, lanesForCrawl, pickLane, laneAnswered, laneFailed, lanesLeft } from "../../../page/scripts/logic/lanes.js";

const V4 = "ws://127.0.0.1:6789/", V6 = "ws://[::1]:6789/", NAME = "ws://localhost:6789/";
const more = (n) => `ws://127.0.0.${n}:6789/`;
// The lanes, the loopback ones in order and localhost last; `states` gives [state, busy,
// failedAt] by url, every other loopback lane dead (not to be tried again yet) unless `others`
// says otherwise, localhost not known yet.
function lanes(states, others = ["dead", 0, 1e12]) {
  const all = makeLanes();
  for (const l of all) {
    const [state, busy = 0, failedAt = 0] = states[l.url] || (l.fallback ? ["unknown"] : others);
    Object.assign(l, { state, busy, failedAt });
  }
  return all;
}
const pick = (ls, now = 1000, limit = 8) => pickLane(ls, now, limit)?.url ?? null;

test("the program's loopback addresses in its order, then localhost as the last resort", () => {
  assert.deepEqual(LOOPBACK, [V4, V6, more(2), more(3), more(4), more(5), more(6), more(7), more(8)]);
  assert.deepEqual(makeLanes().map((l) => [l.url, l.fallback, l.state]),
    LOOPBACK.map((url) => [url, false, "unknown"]).concat([[NAME, true, "unknown"]]));
  assert.equal(LANE_MOST, 2);
});

test("each request goes to the least busy address that answers, at most two to one; one not known yet carries one", () => {
  const cases = [
    // the lanes' states by address; the address for the next request
    ["all still unknown: the first", {}, V4, ["unknown"]],
    ["one asked, still unknown: the next is tried alongside", { [V4]: ["unknown", 1] }, V6, ["unknown"]],
    ["every one asked, none answered yet", Object.fromEntries(LOOPBACK.map((u) => [u, ["unknown", 1]])), null],
    ["eight in flight in all: the ninth waits", Object.fromEntries(LOOPBACK.slice(0, 8).map((u) => [u, ["ok", 1]])), null, ["ok"]],
    ["seven in flight: the spare address takes the eighth", Object.fromEntries(LOOPBACK.slice(0, 7).map((u) => [u, ["ok", 1]])), more(7), ["ok"]],
    ["a tie: the first", { [V4]: ["ok", 1], [V6]: ["ok", 1] }, V4],
    ["the least busy", { [V4]: ["ok", 2], [V6]: ["ok", 1] }, V6],
    ["one address answers: it carries two, not eight", { [V4]: ["ok", 1] }, V4],
    ["one address answers, two in flight there", { [V4]: ["ok", 2] }, null],
    ["two answer, two each: four in all", { [V4]: ["ok", 2], [V6]: ["ok", 2] }, null],
    ["the others failed: one not known yet", { [V6]: ["unknown"] }, V6],
    ["localhost only once every loopback address failed", {}, NAME],
    ["not while a loopback address may be tried again", { [more(8)]: ["dead", 0, -1e9] }, more(8)],
    ["localhost, answering", { [NAME]: ["ok", 1] }, NAME],
    ["localhost, two in flight", { [NAME]: ["ok", 2] }, null],
    ["localhost, not known yet and asked", { [NAME]: ["unknown", 1] }, null],
  ];
  for (const [what, states, want, others] of cases) assert.equal(pick(lanes(states, others)), want, what);
});

test("an address that failed is tried again after a while; a crawl after every one failed starts afresh", () => {
  const ls = lanes({ [V4]: ["ok"], [V6]: ["unknown"] });
  laneFailed(ls[1], 5000);
  assert.equal(ls[1].state, "dead");
  ls[0].busy = 1;
  assert.equal(pick(ls, 5000 + LANE_RETRY_MS - 1), V4);
  ls[0].busy = 2;
  assert.equal(pick(ls, 5000 + LANE_RETRY_MS - 1), null, "the one that answers has two");
  assert.equal(pick(ls, 5000 + LANE_RETRY_MS), V6, "tried again");
  laneAnswered(ls[1]);
  assert.equal(ls[1].state, "ok");

  // One that has answered stays after one failure, not after two in a row.
  laneFailed(ls[0], 6000);
  assert.equal(ls[0].state, "ok", "one failure of an address that answers");
  laneAnswered(ls[0]);
  laneFailed(ls[0], 6100);
  assert.equal(ls[0].state, "ok", "an answer between two failures");
  laneFailed(ls[0], 6200);
  assert.equal(ls[0].state, "dead", "two failures in a row");
  assert.equal(ls[0].failedAt, 6200);

  const gone = lanes({ [NAME]: ["dead", 0, 100] }, ["dead", 0, 100]);
  assert.equal(lanesLeft(gone, 200), false);
  assert.equal(lanesLeft(gone, 100 + LANE_RETRY_MS), true);
  lanesForCrawl(gone, 200);
  assert.ok(gone.every((l) => l.state === "unknown"));
  const some = lanes({ [V6]: ["ok"] }, ["dead", 0, 100]);
  lanesForCrawl(some, 200);
  assert.equal(some[1].state, "ok", "what is known stays known");
  assert.equal(some[0].state, "dead");
});

test("an address that has answered and then fails is tried again shortly, and given up after several failures in a row", () => {
  // Only 127.0.0.1 has answered; every other address is gone for now.
  const ls = lanes({ [V4]: ["ok"] });
  ls[ls.length - 1].state = "dead"; ls[ls.length - 1].failedAt = 1e12;
  laneAnswered(ls[0]);
  laneFailed(ls[0], 1000);
  laneFailed(ls[0], 1000);
  assert.equal(pick(ls, 1000 + LANE_AGAIN_MS - 1), null, "waiting a moment");
  assert.equal(lanesLeft(ls, 1000 + LANE_AGAIN_MS - 1), true, "so the service is still there");
  assert.equal(pick(ls, 1000 + LANE_AGAIN_MS), V4, "and tried again after it");
  for (let i = 2; i < LANE_GIVE_UP; i++) laneFailed(ls[0], 2000);
  assert.equal(ls[0].failures, LANE_GIVE_UP);
  assert.equal(lanesLeft(ls, 2000 + LANE_AGAIN_MS), false, "given up: the service has gone");
  assert.equal(pick(ls, 2000 + LANE_RETRY_MS), V4, "tried again after the long wait");
  laneAnswered(ls[0]);
  assert.equal(ls[0].failures, 0);
});
