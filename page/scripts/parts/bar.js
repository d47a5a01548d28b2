// The top bar and long folders: the bar's height where it covers the page, a bar that steps
// aside while scrolling down on phones, and the button back to the top.

import { $ } from "../core/dom.js";
import { titleEl } from "./heading.js";

const toTop = $("to-top"), bar = document.querySelector(".bar");

// Height of the top bar where it stays on screen (it scrolls away on narrow screens).
export function barHeight() {
  return getComputedStyle(bar).position === "sticky" && !bar.classList.contains("tucked") ? bar.offsetHeight : 0;
}

let lastY = window.scrollY;
function onScrollExtras() {
  const y = window.scrollY;
  // The viewer, while open, covers the page and its button.
  toTop.hidden = y < window.innerHeight * 1.5 || document.documentElement.classList.contains("viewing");
  const tuck = window.innerWidth <= 640 && y > lastY + 2 && y > bar.offsetHeight && !bar.contains(document.activeElement);
  if (tuck) bar.classList.add("tucked");
  else if (y < lastY - 2 || y <= bar.offsetHeight) bar.classList.remove("tucked");
  lastY = y;
}
window.addEventListener("scroll", onScrollExtras, { passive: true });
bar.addEventListener("focusin", () => bar.classList.remove("tucked"));
toTop.addEventListener("click", () => {
  window.scrollTo(0, 0);
  bar.classList.remove("tucked");
  toTop.hidden = true;
  titleEl.focus({ preventScroll: true });
});
