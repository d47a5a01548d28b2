// Many folders asked for at once (the favourites' folders, to tell which pictures are still
// there), spread over the loopback addresses that answer and a few at a time, as the search's
// crawl asks for its own: the browser opens one WebSocket at a time to an address, so two
// addresses take half the time.

import { askService } from "../core/service.js";
import { SEARCH } from "../logic/crawl-bounds.js";
import { LANE_AGAIN_MS, laneAnswered, laneFailed, lanesForCrawl, lanesLeft, makeLanes, pickLane } from "../logic/lanes.js";

const lanes = makeLanes();

// Asks for the folder at each of keys; answered(i, res) as each answer comes, res as askService
// gives it ("ok" with its entries, or "refused"). The run: done, a promise of true once every
// folder has answered, or false once stopped or once no address answers (down); stop().
export function askFolders(keys, answered) {
  const run = { down: false, stopped: false, sockets: new Set() };
  run.stop = () => {
    run.stopped = true;
    for (const ws of run.sockets) { try { ws.close(); } catch (e) { /* closed already */ } }
  };
  const track = (ws) => {
    run.sockets.add(ws);
    ws.addEventListener("close", () => run.sockets.delete(ws));
  };
  const again = [];
  let next = 0, busy = 0;
  lanesForCrawl(lanes, performance.now());
  run.done = new Promise((resolve) => {
    const pump = () => {
      while (!run.stopped && (again.length || next < keys.length)) {
        const lane = pickLane(lanes, performance.now(), SEARCH.connections);
        if (!lane) {
          // Every address that answers is waiting a moment after failures: go on after it.
          if (busy === 0) setTimeout(pump, LANE_AGAIN_MS / 4);
          break;
        }
        const i = again.length ? again.shift() : next++;
        busy++;
        lane.busy++;
        askService(keys[i], track, lane.url).then((res) => {
          busy--;
          lane.busy--;
          if (run.stopped) { /* its answer is no longer wanted */ }
          else if (res.status === "down") {
            // That address does not answer: another one takes the folder, or none is left.
            const now = performance.now();
            laneFailed(lane, now);
            if (lanesLeft(lanes, now)) again.push(i);
            else { run.down = true; run.stop(); }
          } else {
            laneAnswered(lane);
            answered(i, res);
          }
          pump();
        });
      }
      if (busy === 0 && (run.stopped || (!again.length && next >= keys.length))) resolve(!run.stopped);
    };
    pump();
  });
  return run;
}
