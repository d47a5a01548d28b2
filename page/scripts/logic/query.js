// What a search's text asks for: words a name must hold in any order, "quoted phrases" held as
// they stand, and -words that leave a name out. A word may also be found in a folder on the
// way to the name, so `alps summit` finds Trips/Alps/summit view.jpg.
// Provides: parseQuery, queryMatches, describeQuery.
// Uses: fold (name-order.js).

// Each term keeps the text as typed (`shown`) and folded for matching (`q`). A quote left open
// runs to the end; a lone "-" is a word of its own.
function parseQuery(text) {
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
function queryMatches(query, name, path) {
  const inPath = (q) => path.some((s) => s.includes(q));
  for (const t of query.exclude) if (name.includes(t.q) || inPath(t.q)) return false;
  if (!query.include.length) return query.exclude.length > 0;
  let inName = false;
  for (const t of query.include) {
    if (name.includes(t.q)) inName = true;
    else if (!inPath(t.q)) return false;
  }
  return inName;
}

// What the search understood, as the page says it: “beach” and “2019”, without “draft”.
function describeQuery(query) {
  const quote = (t) => "“" + t.shown + "”";
  const list = (ts, last) => ts.length < 2 ? ts.map(quote).join("")
    : ts.slice(0, -1).map(quote).join(", ") + last + quote(ts[ts.length - 1]);
  const without = query.exclude.length ? "without " + list(query.exclude, " or ") : "";
  if (!query.include.length) return without;
  return list(query.include, " and ") + (without ? ", " + without : "");
}
