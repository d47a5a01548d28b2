// Frame by frame, what a still view shows of a folder's picture tiles: every drawn tile whose
// box moves from one animation frame to the next, and the boxes once everything in view has
// loaded. Tiles are placed by transform, which the browser's layout-shift score does not see.
// Shared by the rows test and the rows benchmark.

// Watches the drawn tiles in view of folder `key` while nothing scrolls but the page itself, from
// the second frame after what is asked first: typing `filter` in the filter box (as typing
// does), then scrolling to `to` (a part of the page's height: 1 is its bottom; 0: stay).
// Resolves once every tile in view has loaded and is drawn, or after `most` ms:
// { settled, frames, moves: what moved or went, as text, tiles: [{ name, x, y, w, h }] }.
export const watchStill = (page, key, { to = 0, filter = null, most = 90000 } = {}) => page.evaluate(([key, to, filter, most]) => new Promise((resolve) => {
  const moves = [], started = performance.now();
  let last = null, frames = 0;
  // The scroll once the filter has been applied (in the next frame, as typing is).
  const begin = () => {
    if (to) window.scrollTo(0, to * document.documentElement.scrollHeight);
    requestAnimationFrame(look);
  };
  const box = (r) => `${r.x.toFixed(1)},${r.y.toFixed(1)} ${r.w.toFixed(1)}x${r.h.toFixed(1)}`;
  const look = () => {
    const m = document.getElementById("main");
    if (m.dataset.folder !== key || m.getAttribute("aria-busy") === "true") return requestAnimationFrame(look);
    frames++;
    const now = new Map();
    let seen = 0, settled = true;
    for (const t of document.querySelectorAll("#pics .tile")) {
      const r = t.getBoundingClientRect();
      if (r.bottom <= 0 || r.top >= innerHeight) continue;
      seen++;
      const drawn = !t.classList.contains("pending");
      if (!drawn || !t.classList.contains("ok")) settled = false;
      if (drawn) now.set(t.title, { x: r.x, y: r.y, w: r.width, h: r.height });
    }
    if (last && frames > 2) {
      for (const [name, was] of last) {
        const is = now.get(name);
        if (!is) moves.push(`frame ${frames}: ${name} went from ${box(was)}`);
        else if (Math.max(Math.abs(is.x - was.x), Math.abs(is.y - was.y), Math.abs(is.w - was.w), Math.abs(is.h - was.h)) > 0.5) {
          moves.push(`frame ${frames}: ${name} from ${box(was)} to ${box(is)}`);
        }
      }
    }
    last = now;
    const out = performance.now() - started > most;
    if ((seen && settled) || out) resolve({ settled: !out, moves, frames, tiles: [...now].map(([name, b]) => ({ name, ...b })) });
    else requestAnimationFrame(look);
  };
  if (filter === null) begin();
  else {
    const input = document.getElementById("filter");
    input.value = filter;
    input.dispatchEvent(new Event("input", { bubbles: true }));
    requestAnimationFrame(begin);
  }
}), [key, to, filter, most]);
