// The budget of loaded pictures kept for tiles that come back, and what goes first past it.

export const KEPT = {
  budget: 256e6,      // bytes of files, guessed from the pixels
  most: 1500,         // pictures, however small
  inFlight: 3,        // pictures let go and not yet collected, while within twice the budget
};

// A loaded picture's file, guessed from its pixels (JPEG photos: about 0.5 bytes per pixel).
export const guessBytes = (width, height) => Math.max(16384, width * height * 0.5);

// What to let go next: "spare" (a second copy of a picture kept already), "oldest" (the kept
// picture shown longest ago) or null. While `inFlight` pictures let go wait for the collector,
// nothing more goes, so that each collection frees only a few and its pause stays short; past
// twice the budget they go regardless, down to twice the budget, so that memory stays bounded
// when pictures come in faster than the collector takes them.
// kept: { spare: second copies held, bytes: guessed bytes kept, count: pictures kept,
//         dropping: pictures let go and not yet collected }
export function nextToDrop(kept, limits = KEPT) {
  const far = kept.bytes > 2 * limits.budget || kept.count > 2 * limits.most;
  if ((kept.dropping || 0) >= limits.inFlight && !far) return null;
  if (kept.spare > 0) return "spare";
  if (kept.bytes > limits.budget || kept.count > limits.most) return "oldest";
  return null;
}
