// The order of names and what matches a text: the folder's sort and filter, and the search.
// Provides: sortEntries, matchText, matching, fold, nameHolds.
// Uses: nothing.

// "asc" and "desc" by name, letter case and accents aside, with numbers in names counted as
// numbers when `natural` is on (IMG_2 before IMG_10); names equal that way keep a fixed order
// by their code units. "disk" is the order the service listed them in.
function sortEntries(list, mode, natural) {
  if (mode === "disk") return list.slice().sort((a, b) => a.order - b.order);
  const coll = new Intl.Collator(undefined, { numeric: natural, sensitivity: "base" });
  const dir = mode === "desc" ? -1 : 1;
  return list.slice().sort((a, b) => dir * (coll.compare(a.name, b.name) || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0)));
}

// The filter box: its text trimmed, in lower case, found anywhere in an entry's `low` name.
const matchText = (value) => value.trim().toLocaleLowerCase();
function matching(list, text) { return text ? list.filter((x) => x.low.includes(text)) : list; }

// The search: letter case and accents do not count, so "arger" finds "Ärger".
const fold = (s) => String(s).normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
// Whether name holds q, a text already folded.
const nameHolds = (name, q) => fold(name).includes(q);
