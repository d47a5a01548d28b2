// The addresses a crawl spreads its requests over. The browser opens one WebSocket at a time
// to each address and waits a little after each, so every address that answers carries its
// share: the program listens on 127.0.0.1, [::1] and 127.0.0.2 to 127.0.0.8 (in this order,
// src/service/loopback_addresses.hpp). Chromium also holds back every new socket the longer the
// more are still opening, doubling with each: past some 8 in flight in all a walk gets slower,
// not faster (bench/page/loopback_walk.mjs). So at most 8 go at once (SEARCH.connections), and
// at most LANE_MOST to any one address; the ninth address is a spare for a system without
// IPv6.

export const LOOPBACK = [
  "ws://127.0.0.1:6789/", "ws://[::1]:6789/", "ws://127.0.0.2:6789/", "ws://127.0.0.3:6789/", "ws://127.0.0.4:6789/",
  "ws://127.0.0.5:6789/", "ws://127.0.0.6:6789/", "ws://127.0.0.7:6789/", "ws://127.0.0.8:6789/",
];
// Requests at a time to one address: where only one or two answer, a second one each keeps the
// walk going while the browser waits after the first.
export const LANE_MOST = 2;
// An address that did not answer is tried again after this long.
export const LANE_RETRY_MS = 60000;
// One that has answered and then failed twice in a row is tried again after LANE_AGAIN_MS, up to
// LANE_GIVE_UP failures in a row: Chromium holds on to some of a socket's resources for a while
// after it has closed, so a page that has opened some thousands within a minute (a check of
// 10,000 favourites) meets the browser's limit on open files and has sockets fail for a moment on
// addresses that go on answering. A program that has gone fails them all within a few seconds.
export const LANE_AGAIN_MS = 1000;
export const LANE_GIVE_UP = 5;

// The loopback addresses, and localhost as the last resort should neither answer (a system
// whose localhost is some other address).
export function makeLanes(urls = LOOPBACK, last = "ws://localhost:6789/") {
  const lane = (url, fallback) => ({ url, fallback, state: "unknown", busy: 0, failedAt: 0, failures: 0, answered: false });
  return urls.map((url) => lane(url, false)).concat(lane(last, true));
}

// Whether an address that failed is to be tried again shortly, as one that has answered.
const comingBack = (lane) => lane.answered && lane.failures < LANE_GIVE_UP;
const usable = (lane, now) => lane.state !== "dead" || now - lane.failedAt >= (comingBack(lane) ? LANE_AGAIN_MS : LANE_RETRY_MS);

// A crawl starts afresh on every address when none answered last time: the service may have
// started since.
export function lanesForCrawl(lanes, now) {
  if (!lanes.some((l) => usable(l, now))) for (const l of lanes) l.state = "unknown";
  return lanes;
}

// The lane for the next request, or null while none may take one: at most `limit` requests at
// a time in all and `most` to one address, to the least busy address known to answer. An
// address not known yet carries one request until it answers; localhost only once no loopback
// address is left.
export function pickLane(lanes, now, limit, most = LANE_MOST) {
  let total = 0;
  for (const l of lanes) total += l.busy;
  if (total >= limit) return null;
  const firsts = lanes.filter((l) => !l.fallback);
  const pool = firsts.some((l) => usable(l, now)) ? firsts : lanes.filter((l) => l.fallback);
  let best = null;
  for (const l of pool) {
    if (!usable(l, now) || (l.state !== "ok" && l.busy > 0) || l.busy >= most) continue;
    if (!best || l.busy < best.busy) best = l;
  }
  return best;
}

export function laneAnswered(lane) { lane.state = "ok"; lane.failures = 0; lane.answered = true; }
// An address that has answered stays after one failure, and after two in a row waits a moment
// (LANE_AGAIN_MS); the request that failed goes to another address either way.
export function laneFailed(lane, now) {
  lane.failures = (lane.failures || 0) + 1;
  if (lane.state === "ok" && lane.failures < 2) return;
  lane.state = "dead";
  lane.failedAt = now;
}

// Whether any address may still be tried, now or shortly: when none is, the service is not there.
export const lanesLeft = (lanes, now) => lanes.some((l) => usable(l, now) || comingBack(l));
