// What a search's text asks for: words a name must hold in any order, "quoted phrases" held as
// they stand, and -words that leave a name out. A word may also be found in a folder on the
// way to the name, so `alps summit` finds Trips/Alps/summit view.jpg.

import { fold } from "./name-order.js";

// Each term keeps the text as typed (`shown`) and folded for matching (`q`). A quote left open
// runs to the end; a lone "-" is a word of its own.
export function parseQuery(text) {
  const include = [], exclude = [];
  const seen = new Set();
  const re = /(-?)(?:"([^"]*)"?|([^\s"]+))/g;
  let m;
  while ((m = re.exec(String(text)))) {
    const [, minus, phrase, word] = m;
    const shown = (phrase !== undefined ? phrase : word).trim().replace(/\s+/g, " ");
    const q = fold(shown);
    if (!q) continue;
    const id = (minus ? "-" : "+") + q;
    if (seen.has(id)) continue;
    seen.add(id);
    (minus ? exclude : include).push({ shown, q, phrase: phrase !== undefined });
  }
  return { include, exclude };
}

// Whether a name (folded) at the end of a path of folders (each folded) is one the query asks
// for: every word in the name or in a folder on the path, at least one in the name itself, and
// no -word in either. A query of -words alone asks for every name without them.
export function queryMatches(query, name, path) { return folderMatcher(query, path)(name); }

// The same test for every name in one folder: what the path holds is looked at once.
export function folderMatcher(query, path) {
  const inPath = (q) => path.some((s) => s.includes(q));
  if (query.exclude.some((t) => inPath(t.q))) return () => false;
  const exclude = query.exclude.map((t) => t.q);
  if (!query.include.length) return (name) => exclude.length > 0 && !exclude.some((q) => name.includes(q));
  // Words the path holds need not be in the name; those it lacks must be.
  const needed = [], optional = [];
  for (const t of query.include) (inPath(t.q) ? optional : needed).push(t.q);
  return (name) => {
    for (const q of exclude) if (name.includes(q)) return false;
    for (const q of needed) if (!name.includes(q)) return false;
    return needed.length > 0 || optional.some((q) => name.includes(q));
  };
}

// What the search understood, as the page says it above the results: names with “beach” and
// “2019”, without “draft”, in the folder searched (`where`) and every folder beneath.
export function searchSummary(query, where) {
  const quote = (t) => "“" + t.shown + "”";
  const list = (ts, last) => ts.length < 2 ? ts.map(quote).join("")
    : ts.slice(0, -1).map(quote).join(", ") + last + quote(ts[ts.length - 1]);
  const asked = [];
  if (query.include.length) asked.push("with " + list(query.include, " and "));
  if (query.exclude.length) asked.push("without " + list(query.exclude, " or "));
  const what = asked.length ? "Names " + asked.join(", ") : "No word to search for";
  return what + " · in " + where + " and every folder beneath";
}
