// The order of names and what matches a text: the folder's sort and filter, and the search.

// "asc" and "desc" by name, letter case and accents aside, with numbers in names counted as
// numbers when `natural` is on (IMG_2 before IMG_10); names equal that way keep a fixed order
// by their code units. "disk" is the order the service listed them in.
// The collator takes some 0.4 us a comparison, and sorting a camera roll of 20,000 names makes
// 260,000 of them: one task too long for the page. So where every name is plain ASCII, each
// gets a key once, whose code units the sort compares instead (see nameKeys).
export function sortEntries(list, mode, natural) {
  if (mode === "disk") return list.slice().sort((a, b) => a.order - b.order);
  const dir = mode === "desc" ? -1 : 1;
  const keyOf = nameKeys(natural);
  const keyed = [];
  for (const x of list) {
    const key = keyOf(x.name);
    if (key === null) break;
    keyed.push({ x, key });
  }
  if (keyed.length === list.length) {
    keyed.sort((a, b) => dir * (byUnits(a.key, b.key) || byUnits(a.x.name, b.x.name)));
    return keyed.map((k) => k.x);
  }
  const order = nameOrder(natural);
  return list.slice().sort((a, b) => dir * order(a.name, b.name));
}

// Two names in that order: letter case and accents aside, numbers by value when `natural` is
// on, and names equal that way by their code units.
export function nameOrder(natural) {
  const coll = new Intl.Collator(undefined, { numeric: natural, sensitivity: "base" });
  return (a, b) => coll.compare(a, b) || byUnits(a, b);
}
const byUnits = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

// For names of printable ASCII: a key whose code units compare as the collator compares the
// names, or null for any other name. Each character becomes its place in the collator's own
// order (worked out once, from the collator: letters the same but for case share a place, and
// one the collator passes over has none); with `natural`, a run of digits becomes the digits'
// place, then its length and its digits, leading zeros aside, so that numbers compare by value
// as the collator compares them.
const nameKeyMakers = new Map();
export function nameKeys(natural) {
  if (nameKeyMakers.has(natural)) return nameKeyMakers.get(natural);
  const coll = new Intl.Collator(undefined, { numeric: natural, sensitivity: "base" });
  const place = asciiPlaces(coll);
  const digit = (c) => c >= 48 && c <= 57;
  const units = [];
  const keyOf = (name) => {
    units.length = 0;
    for (let i = 0; i < name.length; i++) {
      const c = name.charCodeAt(i);
      if (c < 32 || c > 126) return null;
      if (natural && digit(c)) {
        let from = i;
        while (name.charCodeAt(from) === 48 && digit(name.charCodeAt(from + 1))) from++;
        let to = from;
        while (digit(name.charCodeAt(to))) to++;
        units.push(place[48], 0x100 + Math.min(to - from, 0xfeff));
        for (let k = from; k < to; k++) units.push(name.charCodeAt(k));
        i = to - 1;
      } else if (place[c]) units.push(place[c]);
    }
    return String.fromCharCode.apply(null, units);
  };
  nameKeyMakers.set(natural, keyOf);
  return keyOf;
}

// Each printable ASCII character's place in coll's order, from 1; 0 for one it passes over.
function asciiPlaces(coll) {
  const place = new Uint16Array(128);
  const chars = [];
  for (let c = 32; c < 127; c++) chars.push(String.fromCharCode(c));
  chars.sort((x, y) => coll.compare(x, y));
  let n = 0, last = null;
  for (const ch of chars) {
    if (coll.compare(ch, "") === 0) continue;
    if (last === null || coll.compare(last, ch) !== 0) n++;
    place[ch.charCodeAt(0)] = n;
    last = ch;
  }
  return place;
}

// The filter box: its text trimmed, in lower case, found anywhere in an entry's `low` name.
export const matchText = (value) => value.trim().toLocaleLowerCase();
export function matching(list, text) { return text ? list.filter((x) => x.low.includes(text)) : list; }

// The search: letter case and accents do not count, so "arger" finds "Ärger".
export const fold = (s) => String(s).normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
// Whether name holds q, a text already folded.
export const nameHolds = (name, q) => fold(name).includes(q);
