// Percent-encoding of one component of an address: a folder or picture name in the hash, or one
// part of a file: URL.

// Lone surrogates (names that are not valid Unicode) cannot be encoded; they become U+FFFD so
// the rest of the URL stays usable.
export function encodePart(s) {
  try { return encodeURIComponent(s); } catch (e) {
    return encodeURIComponent(s.replace(/[\uD800-\uDFFF]/g, (c, i, str) => {
      const code = c.charCodeAt(0);
      if (code < 0xDC00 && /[\uDC00-\uDFFF]/.test(str[i + 1] || "")) return c;
      if (code >= 0xDC00 && /[\uD800-\uDBFF]/.test(str[i - 1] || "")) return c;
      return "\uFFFD";
    }));
  }
}

// A malformed escape is taken as it stands rather than losing the whole address.
export function decodePart(s) { try { return decodeURIComponent(s); } catch (e) { return s; } }
