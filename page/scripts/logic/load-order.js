// The image loader's choice of what to start next.
// Provides: nextToLoad.
// Uses: nothing.

// Of the waiting pictures, up to `free` to start now: nearest to `mid` (the middle of the view,
// in page coordinates) first, and none farther from it than `reach`; those wait until scrolled
// near. yOf gives a waiting picture's place on the page. Equally near ones keep their order.
function nextToLoad(waiting, free, mid, reach, yOf) {
  if (free <= 0) return [];
  const near = waiting.filter((w) => Math.abs(yOf(w) - mid) <= reach);
  near.sort((a, b) => Math.abs(yOf(a) - mid) - Math.abs(yOf(b) - mid));
  return near.slice(0, free);
}
