// The timeline: pictures in the order of the dates their names carry (name-dates.js), newest or
// oldest first with those that carry none last, and the runs of one day, one month or one
// folder that a grid puts under a heading each.

import { dayOf, monthOf } from "./name-dates.js";

export const DATE_ORDERS = ["date-desc", "date-asc"];
export const isDateOrder = (mode) => DATE_ORDERS.includes(mode);

// Past this many pictures a timeline has a heading for each month rather than each day: days
// of a few pictures each would be more heading than picture.
export const MONTHS_PAST = 1000;
export const timelineUnit = (count) => (count > MONTHS_PAST ? "month" : "day");

// Two items' dates (`when` texts, or null for none) in the order of mode: newest first for
// "date-desc", oldest first for "date-asc", none last either way; 0 for the same.
export function whenOrder(mode) {
  const dir = mode === "date-asc" ? 1 : -1;
  return (a, b) => {
    if (a === b) return 0;
    if (a === null) return 1;
    if (b === null) return -1;
    return a < b ? -dir : dir;
  };
}

// list in the order of mode by each item's `when`, a new array; items of the same date (or of
// none) in the order byName(items) gives them. Only those runs are sorted by name: a camera
// roll's dates rarely repeat, and comparing dates is far quicker than comparing names.
export function sortByDate(list, mode, byName) {
  const cmp = whenOrder(mode);
  const out = list.slice().sort((a, b) => cmp(a.when, b.when));
  for (let i = 0; i < out.length;) {
    let j = i + 1;
    while (j < out.length && out[j].when === out[i].when) j++;
    if (j - i > 1) {
      const run = byName(out.slice(i, j));
      for (let k = i; k < j; k++) out[k] = run[k - i];
    }
    i = j;
  }
  return out;
}

// The runs of items with the same key, in order: [{ start, end, key }], end past the last.
export function groupRuns(list, keyOf) {
  const runs = [];
  let key;
  for (let i = 0; i < list.length; i++) {
    const k = keyOf(list[i]);
    if (i === 0 || k !== key) {
      if (runs.length) runs[runs.length - 1].end = i;
      runs.push({ start: i, end: list.length, key: k });
      key = k;
    }
  }
  return runs;
}

// The runs of a timeline: a day's ("2023-08-15") or a month's ("2023-08"), and "" for the
// pictures without a date.
export function timeRuns(list, unit) {
  const part = unit === "month" ? monthOf : dayOf;
  return groupRuns(list, (x) => (x.when ? part(x.when) : ""));
}
