// The budget of loaded pictures kept for tiles that come back, and what goes first past it.

export const KEPT = {
  budget: 256e6,      // bytes of files, guessed from the pixels
  most: 1500,         // pictures, however small
  inFlight: 3,        // pictures let go and not yet collected, while within the ceiling
  ceiling: 512e6,     // past this they go regardless
  // The ceiling where a picture let go is freed only in a full collection of the page's heap,
  // at some 3 ms per MB of its file in one pause (Chromium), for a folder that fits below it
  // whole: every picture let go there beyond the pace of the collector lands in one long pause,
  // and a view that rests on each screen loads some 90 camera photos a second, so the page
  // keeps what it loaded, as a plain grid does (300 photos of 12 MP are 1.8e9 here).
  collectedCeiling: 2e9,
};

// A loaded picture's file, guessed from its pixels (JPEG photos: about 0.5 bytes per pixel).
export const guessBytes = (width, height) => Math.max(16384, width * height * 0.5);

// The limits for a folder of `pictures`, in a browser that frees a picture let go at once
// (freedByCollection false) or only in a collection. A folder that would not fit whole below
// the collected ceiling, guessed as camera photos, keeps the page's own: holding more of it
// would only put off the pauses, with memory that a long camera roll does not have to spare.
export function keptLimits(freedByCollection, pictures, limits = KEPT) {
  const whole = pictures * guessBytes(4000, 3000) <= limits.collectedCeiling;
  return freedByCollection && whole ? { ...limits, ceiling: limits.collectedCeiling } : limits;
}

// What to let go next: "spare" (a second copy of a picture kept already), "oldest" (the kept
// picture shown longest ago) or null. While `inFlight` pictures let go wait for the collector,
// nothing more goes, so that each collection frees only a few and its pause stays short; past
// the ceiling they go regardless, down to it, so that memory stays bounded when pictures come
// in faster than the collector takes them.
// kept: { spare: second copies held, bytes: guessed bytes kept, count: pictures kept,
//         dropping: pictures let go and not yet collected }
export function nextToDrop(kept, limits = KEPT) {
  const far = kept.bytes > limits.ceiling || kept.count > 2 * limits.most;
  if ((kept.dropping || 0) >= limits.inFlight && !far) return null;
  if (kept.spare > 0) return "spare";
  if (kept.bytes > limits.budget || kept.count > limits.most) return "oldest";
  return null;
}
