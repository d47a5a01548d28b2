// The settings the page keeps across visits, each read through a check of what it may be: a
// value that fails it (another version's, or one another page opened from disk wrote) counts as
// the default. A change is kept at once and told to whoever follows that setting.

import { store } from "../core/store.js";
import { makeEmitter } from "../core/emitter.js";
import { RESULT_ORDERS } from "../logic/result-order.js";
import { DATE_ORDERS } from "../logic/timeline.js";

const flag = (byDefault) => ({ read: (t) => (t === "1" ? true : t === "0" ? false : undefined), write: (v) => (v ? "1" : "0"), byDefault });
const oneOf = (choices, byDefault) => ({ read: (t) => (choices.includes(t) ? t : undefined), write: String, byDefault });
const numberIn = (choices, byDefault) => ({ read: (t) => (choices.includes(+t) && String(+t) === t ? +t : undefined), write: String, byDefault });

// The slideshow's intervals in seconds, as the viewer's menu offers them.
export const SLIDE_INTERVALS = [1, 2, 3, 5, 10, 20];
// The tile sizes, by their place on the slider.
export const TILE_SIZES = [0.6, 0.8, 1, 1.3, 1.7];

const SETTINGS = {
  sort: oneOf(["asc", "desc", "disk", ...DATE_ORDERS], "asc"),
  natural: flag(true),
  "found-order": oneOf([...RESULT_ORDERS, ...DATE_ORDERS], "folder"),
  tiles: oneOf(["square", "whole", "rows"], "square"),
  tilesize: numberIn(TILE_SIZES.map((_, i) => i), 2),
  hidden: flag(false),
  names: flag(false),
  theme: oneOf(["auto", "light", "dark"], "auto"),
  shuffle: flag(false),
  interval: numberIn(SLIDE_INTERVALS, 5),
  info: flag(false),
};

const values = new Map();
for (const [name, s] of Object.entries(SETTINGS)) {
  const v = s.read(store.get(name, null));
  values.set(name, v === undefined ? s.byDefault : v);
}

// fn(name, value) after every change.
export const settingChanged = makeEmitter();

export function setting(name) { return values.get(name); }
export function setSetting(name, value) {
  const s = SETTINGS[name];
  if (s.read(s.write(value)) === undefined) return;
  values.set(name, value);
  store.set(name, s.write(value));
  settingChanged.emit(name, value);
}
