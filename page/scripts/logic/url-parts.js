// Percent-encoding of one component of an address: a folder or picture name in the hash, or one
// part of a file: URL.

const LONE_SURROGATE = "[\\uD800-\\uDBFF](?![\\uDC00-\\uDFFF])|(?<![\\uD800-\\uDBFF])[\\uDC00-\\uDFFF]";
// Whether s holds a lone surrogate: text that is no Unicode, and cannot be sent as UTF-8.
export const hasLoneSurrogate = (s) => new RegExp(LONE_SURROGATE).test(s);

// On Linux the service writes each byte of a name that is not valid UTF-8 as a lone surrogate
// \udc80-\udcff. Each becomes that byte again, %80-%FF, which both browsers load from a file:
// URL as the byte on disk, and which decodePart reads back as the same surrogate. Any other
// lone surrogate cannot be encoded: it becomes U+FFFD so the rest of the URL stays usable.
export function encodePart(s) {
  try { return encodeURIComponent(s); } catch (e) {
    let out = "", from = 0;
    const re = new RegExp(LONE_SURROGATE, "g");
    for (let m; (m = re.exec(s));) {
      const code = m[0].charCodeAt(0);
      out += encodeURIComponent(s.slice(from, m.index)) +
        (code >= 0xDC80 && code <= 0xDCFF ? "%" + (code - 0xDC00).toString(16).toUpperCase() : "%EF%BF%BD");
      from = m.index + 1;
    }
    return out + encodeURIComponent(s.slice(from));
  }
}

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 where none starts there.
function utf8Length(bytes, i) {
  const lead = bytes[i];
  let n, low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) { n = 3; if (lead === 0xE0) low = 0xA0; if (lead === 0xED) high = 0x9F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { n = 4; if (lead === 0xF0) low = 0x90; if (lead === 0xF4) high = 0x8F; }
  else return 0;
  if (i + n > bytes.length || bytes[i + 1] < low || bytes[i + 1] > high) return 0;
  for (let k = 2; k < n; k++) if ((bytes[i + k] & 0xC0) !== 0x80) return 0;
  return n;
}
// Escaped bytes as text: what is UTF-8 decodes, each other byte is \udcXX as the service writes it.
function decodeBytes(bytes) {
  let out = "";
  for (let i = 0; i < bytes.length;) {
    const n = utf8Length(bytes, i);
    if (n) { out += decodeURIComponent(bytes.slice(i, i + n).map((b) => "%" + b.toString(16).padStart(2, "0")).join("")); i += n; }
    else out += String.fromCharCode(0xDC00 + bytes[i++]);
  }
  return out;
}

// A "%" that starts no escape is taken as it stands rather than losing the whole address.
export function decodePart(s) {
  try { return decodeURIComponent(s); } catch (e) {
    return s.replace(/(?:%[0-9A-Fa-f]{2})+/g, (run) => decodeBytes(run.match(/%../g).map((x) => parseInt(x.slice(1), 16))));
  }
}
