// The headings of a grid whose pictures come in groups: a timeline's day or month in words with
// how many pictures it holds ("No date" for those whose names carry none), or the folder they
// are in, as a link to it.

import { el } from "../core/dom.js";
import { plural } from "../logic/counts.js";
import { hashFor } from "../logic/routes.js";
import { whereText } from "./tiles.js";

const dayWords = new Intl.DateTimeFormat(undefined, { weekday: "short", day: "numeric", month: "long", year: "numeric", timeZone: "UTC" });
const monthWords = new Intl.DateTimeFormat(undefined, { month: "long", year: "numeric", timeZone: "UTC" });
const shortMonthWords = new Intl.DateTimeFormat(undefined, { month: "short", year: "numeric", timeZone: "UTC" });
const dateOf = (key) => new Date(Date.UTC(+key.slice(0, 4), +key.slice(5, 7) - 1, key.length > 7 ? +key.slice(8, 10) : 1));

// A group's key in words: "Tue, 15 August 2023" for a day (as the browser's language writes
// it), "August 2023" for a month, "No date" for "".
export function timeWords(key) {
  if (!key) return "No date";
  return (key.length > 7 ? dayWords : monthWords).format(dateOf(key));
}
// A month ("2023-08") in few letters, for the scrubber: "Aug 2023".
export const shortMonth = (key) => shortMonthWords.format(dateOf(key));

// A heading; in a grid that is a list (role=list), a list item holding the heading. link: its
// words are a link (a folder's). The heading stands in a cell of its own, which a grid of rows
// (select mode, parts/selection.js) makes its row's header.
export function makeGroupHeading({ inList = false, link = false } = {}) {
  const h = el("div", "group-head");
  if (inList) h.setAttribute("role", "listitem");
  const cell = el("div", "gh-cell");
  const t = el("h3");
  const words = el(link ? "a" : "span", "gh-words");
  if (link) words.tabIndex = -1;
  const count = el("span", "gh-count");
  t.append(words, count);
  cell.appendChild(t);
  h.appendChild(cell);
  h._words = words; h._count = count;
  return h;
}

// A timeline's heading for group { start, end, key }.
export function fillTimeHeading(h, group) {
  h.dataset.key = group.key;
  h._words.removeAttribute("href");
  h._words.textContent = timeWords(group.key);
  h._count.textContent = plural(group.end - group.start, "picture", "pictures");
}

// The heading of the pictures of one folder (segs below the Desktop).
export function fillFolderHeading(h, group, segs) {
  h.dataset.key = group.key;
  h._words.textContent = whereText(segs);
  h._words.href = hashFor(segs);
  h._count.textContent = plural(group.end - group.start, "picture", "pictures");
}
