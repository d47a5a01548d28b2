// The budget of loaded pictures kept for tiles that come back, and what goes first past it.
// Provides: KEPT, guessBytes, nextToDrop.
// Uses: nothing.

const KEPT = {
  budget: 256e6,      // bytes of files, guessed from the pixels
  most: 1500,         // pictures, however small
  inFlight: 4,        // dropped pictures not yet collected
};

// A loaded picture's file, guessed from its pixels (JPEG photos: about 0.5 bytes per pixel).
const guessBytes = (width, height) => Math.max(16384, width * height * 0.5);

// What to let go next: "spare" (a second copy of a picture kept already), "oldest" (the kept
// picture shown longest ago) or null. Nothing more goes while `inFlight` dropped pictures wait
// for the collector, so that a single collection pause stays short.
// kept: { spare: second copies held, bytes: guessed bytes kept, count: pictures kept,
//         dropping: dropped pictures not yet collected }
function nextToDrop(kept, limits = KEPT) {
  if (kept.dropping >= limits.inFlight) return null;
  if (kept.spare > 0) return "spare";
  if (kept.bytes > limits.budget || kept.count > limits.most) return "oldest";
  return null;
}
