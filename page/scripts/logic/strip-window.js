// Which pictures the viewer's strip of neighbours shows.

// The indices of the list of n around index, as many as fit across width (an odd number, so
// that the open one sits in the middle; at least 3, at most 15), wrapping round the ends. A
// list that fits whole is shown in its own order.
export function stripIndices(n, index, width) {
  const size = width <= 640 ? 52 : 66;
  const fit = Math.max(3, Math.floor((width - 20) / size));
  const count = Math.min(n, 15, fit % 2 ? fit : fit - 1);
  const first = n <= count ? 0 : index - Math.floor(count / 2);
  const want = [];
  for (let k = 0; k < count; k++) want.push(n <= count ? k : (((first + k) % n) + n) % n);
  return want;
}
