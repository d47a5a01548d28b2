import { test } from "node:test";
import assert from "node:assert/strict";
import { fold } from "../../../page/scripts/logic/name-order.js";
import { parseQuery, queryMatches, searchSummary } from "../../../page/scripts/logic/query.js";


const terms = (ts) => ts.map((t) => (t.phrase ? `"${t.q}"` : t.q));

test("a search's text: words, quoted phrases and -words, folded, each once", () => {
  const cases = [
    ["beach", ["beach"], []],
    ["  beach   2019 ", ["beach", "2019"], []],
    ['"old town"', ['"old town"'], []],
    ['"old   town" square', ['"old town"', "square"], []],
    ["beach -draft", ["beach"], ["draft"]],
    ['-"old town" Porto', ["porto"], ['"old town"']],
    ['"open quote runs on', ['"open quote runs on"'], []],
    ["Ärger ARGER arger", ["arger"], []],            // one term, whatever its case and accents
    ["beach -beach", ["beach"], ["beach"]],
    ["- x", ["-", "x"], []],                        // a lone dash is a word
    ["re-edit", ["re-edit"], []],                   // a dash inside a word is part of it
    ['"" -"" - -', ["-"], []],
    ["--", [], ["-"]],
    ["", [], []],
    ["   ", [], []],
  ];
  for (const [text, include, exclude] of cases) {
    const q = parseQuery(text);
    assert.deepEqual([terms(q.include), terms(q.exclude)], [include, exclude], JSON.stringify(text));
  }
  assert.deepEqual(parseQuery("Crème -Brûlée").include.map((t) => t.shown), ["Crème"], "what was typed is kept to show");
});

test("which names a search finds: every word in the name or a folder on the way, one at least in the name, no -word", () => {
  const cases = [
    // text, name, folders on the way, found
    ["beach 2019", "beach 2019.jpg", [], true],
    ["beach 2019", "2019 at the Beach.jpg", [], true],     // any order, any case
    ["beach 2019", "beach.jpg", [], false],
    ["beach 2019", "beach.jpg", ["Holidays", "2019"], true],
    ["alps summit", "summit view.jpg", ["Trips", "Alps"], true],
    ["alps summit", "IMG_1.jpg", ["Trips", "Alps summit"], false], // the folder itself is the hit
    ["alps summit", "Alps summit", ["Trips"], true],
    ['"old town"', "Old Town square.jpg", [], true],
    ['"old town"', "town old.jpg", [], false],
    ['"old town"', "old  town.jpg", [], false],            // a phrase holds its one space
    ['"old town" porto', "old town.jpg", ["Porto 2020"], true],
    ["beach -draft", "beach.jpg", [], true],
    ["beach -draft", "beach draft 2.jpg", [], false],
    ["beach -draft", "beach.jpg", ["Drafts"], false],        // a -word counts on the way too
    ["-draft", "IMG_1.jpg", [], true],                     // -words alone: all but those
    ["-draft", "draft.jpg", [], false],
    ["cote", "Côte d'Azur.jpg", [], true],
    ["CÔTE", "cote.jpg", [], true],
    ["beach", "towel.png", ["Beach towels"], false],       // one word: the name must hold it
    ["", "anything.jpg", [], false],
  ];
  for (const [text, name, path, want] of cases) {
    assert.equal(queryMatches(parseQuery(text), fold(name), path.map(fold)), want, `${text} ~ ${path.concat(name).join("/")}`);
  }
});

test("what the search understood, in the page's words, whatever it holds", () => {
  const cases = [
    ["beach", "Names with “beach”"],
    ["beach 2019", "Names with “beach” and “2019”"],
    ["beach 2019 -draft", "Names with “beach” and “2019”, without “draft”"],
    ['"old town" porto lisbon', "Names with “old town”, “porto” and “lisbon”"],
    ["Côte", "Names with “Côte”"],
    // -words alone: every name without them
    ["-beach", "Names without “beach”"],
    ['-"old town"', "Names without “old town”"],
    ["-draft -old", "Names without “draft” or “old”"],
    ["-a -b -c", "Names without “a”, “b” or “c”"],
    // nothing that is a word
    ['""', "No word to search for"],
    ['-""', "No word to search for"],
    ["   ", "No word to search for"],
  ];
  for (const [text, want] of cases) {
    assert.equal(searchSummary(parseQuery(text), "Trips / Alps"), want + " · in Trips / Alps and every folder beneath", text);
  }
});
