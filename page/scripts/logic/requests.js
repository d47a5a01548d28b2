// The text of a request to the service for a folder below the Desktop. The service takes the
// path as what is left when every "gallery:" in the message is removed in one pass from left to
// right, text that becomes a marker only through the removal staying; so a name that holds the
// marker is written with one around each, "gallgallery:ery:", which that pass turns back into it.

import { hasLoneSurrogate } from "./url-parts.js";

const MARKER = "gallery:";
const ESCAPED_MARKER = "gall" + MARKER + "ery:";

// A name the service wrote for bytes that are not UTF-8 holds a lone surrogate, which no text
// message can carry: such a folder cannot be asked for.
export const canAskFor = (path) => !hasLoneSurrogate(path);

// The message asking for the folder at path (its names joined by "/"), or null where none can.
export function requestFor(path) {
  if (!canAskFor(path)) return null;
  return MARKER + path.split(MARKER).join(ESCAPED_MARKER);
}
