// Names under every picture or only on hover, and the light or dark look.
// Provides: toggleNames, toggleTheme.
// Uses: $, store (dom.js).

const namesBtn = $("names-btn");
function setNames(on) {
  document.body.classList.toggle("names", on);
  namesBtn.setAttribute("aria-pressed", String(on));
  store.set("names", on ? "1" : "0");
}
function toggleNames() { setNames(!document.body.classList.contains("names")); }
setNames(store.get("names", "0") === "1");
namesBtn.addEventListener("click", toggleNames);

const darkQuery = window.matchMedia("(prefers-color-scheme: dark)");
function applyTheme() {
  const choice = store.get("theme", "auto");
  const dark = choice === "dark" || (choice !== "light" && darkQuery.matches);
  document.documentElement.classList.toggle("dark", dark);
  $("theme-icon").setAttribute("href", dark ? "#i-sun" : "#i-moon");
  const b = $("theme-btn");
  b.title = (dark ? "Switch to light" : "Switch to dark") + (choice === "auto" ? " (now following the system)" : "") + " (t)";
}
// The toggle always flips what is shown; choosing the system's own look follows it again.
function toggleTheme() {
  const dark = document.documentElement.classList.contains("dark");
  const want = dark ? "light" : "dark";
  store.set("theme", (want === "dark") === darkQuery.matches ? "auto" : want);
  applyTheme();
}
darkQuery.addEventListener("change", applyTheme);
$("theme-btn").addEventListener("click", toggleTheme);
applyTheme();
