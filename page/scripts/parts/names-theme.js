// Names under every picture or only on hover, and the light or dark look.

import { $ } from "../core/dom.js";
import { setting, setSetting, settingChanged } from "../model/settings.js";

const namesBtn = $("names-btn");
function showNames() {
  const on = setting("names");
  document.body.classList.toggle("names", on);
  namesBtn.setAttribute("aria-pressed", String(on));
}
export function toggleNames() { setSetting("names", !setting("names")); }
namesBtn.addEventListener("click", toggleNames);

const darkQuery = window.matchMedia("(prefers-color-scheme: dark)");
function applyTheme() {
  const choice = setting("theme");
  const dark = choice === "dark" || (choice !== "light" && darkQuery.matches);
  document.documentElement.classList.toggle("dark", dark);
  $("theme-icon").setAttribute("href", dark ? "#i-sun" : "#i-moon");
  const b = $("theme-btn");
  b.title = (dark ? "Switch to light" : "Switch to dark") + (choice === "auto" ? " (now following the system)" : "") + " (t)";
}
// The toggle always flips what is shown; choosing the system's own look follows it again.
export function toggleTheme() {
  const dark = document.documentElement.classList.contains("dark");
  const want = dark ? "light" : "dark";
  setSetting("theme", (want === "dark") === darkQuery.matches ? "auto" : want);
}
darkQuery.addEventListener("change", applyTheme);
$("theme-btn").addEventListener("click", toggleTheme);
settingChanged.on((name) => {
  if (name === "names") showNames();
  else if (name === "theme") applyTheme();
});
showNames();
applyTheme();
