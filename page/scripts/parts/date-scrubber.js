// The date scrubber at the side of a timeline: the years and months of a grid's headings down
// the height of the window, each where the page scrolls to show it, as the big photo sites have.
// A press or a drag there scrolls the page to that place; with focus it is a slider over the
// months: the arrows go a month on or back, Page Up and Page Down a year, Home and End to the
// ends.

import { $, el } from "../core/dom.js";
import { barHeight } from "./bar.js";
import { timeWords, shortMonth } from "./timeline.js";

const box = el("div", "scrubber");
box.tabIndex = 0;
box.hidden = true;
box.setAttribute("role", "slider");
box.setAttribute("aria-label", "Jump to a date");
box.setAttribute("aria-orientation", "vertical");
box.title = "Jump to a date: drag, or ↑ ↓ a month and PgUp PgDn a year";
const marks = el("div", "sc-marks"), thumb = el("div", "sc-thumb"), bubble = el("div", "sc-bubble");
marks.setAttribute("aria-hidden", "true");
bubble.setAttribute("aria-hidden", "true");
box.append(marks, thumb, bubble);
// In the main area, beside what it jumps through.
$("main").appendChild(box);

// The grid shown, and its months in the order of the page: { key, g (the group that begins the
// month), y (where the page scrolls to show its heading under the bar) }.
let grid = null, months = [], maxScroll = 0, trackTop = 0, trackH = 1;
let current = 0, keyed = -1, dragging = false, measureFrame = 0, followFrame = 0, quiet = 0;
const watch = window.ResizeObserver ? new ResizeObserver(() => remeasure()) : null;

// Shows the scrubber over grid, whose groups ([{ start, end, key }], keys "YYYY-MM-DD",
// "YYYY-MM" or "" for no date) it jumps between; it stays hidden while they span no two months.
// Its room is taken at once, and the months found in the next frame, once the grid is laid out.
export function showScrubber(g, groups) {
  if (grid !== g) { if (watch && grid) watch.unobserve(grid.host); if (watch) watch.observe(g.host); }
  grid = g;
  months = [];
  let last = null;
  groups.forEach((group, i) => {
    const m = group.key.slice(0, 7);
    if (m && m !== last) months.push({ key: m, g: i, y: 0 });
    last = m;
  });
  if (months.length < 2) { hideScrubber(); return; }
  document.body.classList.add("scrubbing");
  remeasure();
}

export function hideScrubber() {
  if (watch && grid) watch.unobserve(grid.host);
  grid = null; months = []; keyed = -1;
  box.hidden = true;
  document.body.classList.remove("scrubbing");
}

function remeasure() {
  if (!grid || measureFrame) return;
  measureFrame = requestAnimationFrame(() => { measureFrame = 0; if (grid) measure(); });
}

// Where each month is, and the marks drawn there: a dot for each month, and each year's name at
// its first month, or a little below where the year before takes that place, as long as it
// stays within its own year; a year with no room for it has none.
function measure() {
  const bar = barHeight(), top = grid.top();
  for (const m of months) m.y = Math.max(0, Math.round(top + grid.groupTop(m.g) - bar - 8));
  maxScroll = document.documentElement.scrollHeight - window.innerHeight;
  box.hidden = maxScroll <= 0;
  if (box.hidden) return;
  box.style.top = bar + "px";
  trackTop = bar + 12;
  trackH = Math.max(1, window.innerHeight - trackTop - 12);
  const frag = document.createDocumentFragment();
  const years = [];
  let lastDot = -Infinity;
  months.forEach((m, i) => {
    const at = place(m.y), year = m.key.slice(0, 4);
    if (!years.length || years[years.length - 1].year !== year) years.push({ year, i, at });
    if (at - lastDot >= 5) {
      const d = el("span", "sc-dot");
      d.style.top = at + "px";
      frag.appendChild(d);
      lastDot = at;
    }
  });
  let lastLabel = -Infinity;
  years.forEach((y, k) => {
    const at = Math.max(y.at, lastLabel + 18);
    const end = k + 1 < years.length ? years[k + 1].at - 9 : place(maxScroll) + 6;
    if (at > Math.max(end, y.at)) return;
    const label = el("span", "sc-year", y.year);
    label.style.top = at + "px";
    label.dataset.month = String(y.i);
    frag.appendChild(label);
    lastLabel = at;
  });
  marks.replaceChildren(frag);
  box.setAttribute("aria-valuemin", "0");
  box.setAttribute("aria-valuemax", String(months.length - 1));
  follow();
}

// The place on the track of a scroll position, from its top.
const place = (y) => 12 + Math.min(1, Math.max(0, y / maxScroll)) * trackH;

// The month at the top of the view, on the slider and by the thumb.
function follow() {
  if (!grid || box.hidden) return;
  const y = window.scrollY;
  let lo = 0, hi = months.length - 1;
  while (lo < hi) { const mid = (lo + hi + 1) >> 1; if (months[mid].y <= y + 1) lo = mid; else hi = mid - 1; }
  // A month the keys went to that the page cannot scroll to the top of: it is on screen.
  if (keyed > lo && y >= maxScroll - 2) lo = keyed; else keyed = -1;
  current = lo;
  const at = place(y);
  thumb.style.transform = "translateY(" + at + "px)";
  box.setAttribute("aria-valuenow", String(current));
  box.setAttribute("aria-valuetext", timeWords(months[current].key));
  if (!dragging) showBubble(months[current].key, at);
}

function showBubble(key, at) {
  bubble.textContent = shortMonth(key);
  bubble.style.transform = "translateY(" + at + "px)";
}

// The month nearest a place on the track, and the scroll position there.
function atPointer(clientY) {
  const f = Math.min(1, Math.max(0, (clientY - trackTop) / trackH));
  const y = f * maxScroll;
  let best = 0, near = -1, nearD = 6;
  for (let i = 0; i < months.length; i++) {
    if (months[i].y <= y + 1) best = i;
    const d = Math.abs(place(months[i].y) - (clientY - trackTop + 12));
    if (d <= nearD) { near = i; nearD = d; }
  }
  // Near a month's mark: that month's heading exactly.
  return near >= 0 ? { i: near, y: months[near].y } : { i: best, y };
}

function goTo(i) {
  keyed = i;
  window.scrollTo(0, months[i].y);
  follow();
}

box.addEventListener("pointerdown", (e) => {
  if (e.button !== 0 || !grid) return;
  e.preventDefault();
  box.setPointerCapture(e.pointerId);
  dragging = true;
  box.classList.add("dragging");
  box.focus({ preventScroll: true });
  // A year's name: its first month.
  const year = e.target.closest(".sc-year");
  if (year) { goTo(+year.dataset.month); return; }
  const p = atPointer(e.clientY);
  window.scrollTo(0, p.y);
});
box.addEventListener("pointermove", (e) => {
  if (!grid) return;
  const p = atPointer(e.clientY);
  if (dragging) window.scrollTo(0, p.y);
  showBubble(months[p.i].key, Math.min(place(maxScroll), Math.max(12, e.clientY - trackTop + 12)));
});
const stop = () => { dragging = false; box.classList.remove("dragging"); follow(); };
box.addEventListener("pointerup", stop);
box.addEventListener("pointercancel", stop);
box.addEventListener("pointerleave", () => { if (!dragging) follow(); });

box.addEventListener("keydown", (e) => {
  if (!grid || e.altKey || e.ctrlKey || e.metaKey) return;
  const year = (i) => months[i].key.slice(0, 4);
  let to;
  switch (e.key) {
    case "ArrowDown": case "ArrowRight": to = current + 1; break;
    case "ArrowUp": case "ArrowLeft": to = current - 1; break;
    case "PageDown": to = current; while (to < months.length - 1 && year(to) === year(current)) to++; break;
    case "PageUp": {
      to = current;
      // To the first month of this year; from there, to that of the year before.
      if (to > 0 && year(to - 1) === year(current)) { while (to > 0 && year(to - 1) === year(current)) to--; break; }
      if (to > 0) { to--; while (to > 0 && year(to - 1) === year(to)) to--; }
      break;
    }
    case "Home": to = 0; break;
    case "End": to = months.length - 1; break;
    default: return;
  }
  e.preventDefault();
  goTo(Math.max(0, Math.min(months.length - 1, to)));
});

// While the page scrolls the bubble says where it is, for a moment after too.
window.addEventListener("scroll", () => {
  if (!grid) return;
  box.classList.add("moving");
  clearTimeout(quiet);
  quiet = setTimeout(() => box.classList.remove("moving"), 1200);
  if (!followFrame) followFrame = requestAnimationFrame(() => { followFrame = 0; follow(); });
}, { passive: true });
window.addEventListener("resize", remeasure);
