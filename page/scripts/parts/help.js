// The help dialog: the keys and gestures, opened with ? or its button.

import { $ } from "../core/dom.js";
import { trapTab } from "../core/focus.js";
import { dialogKeys } from "../core/keys.js";

const help = $("help");
export function openHelp() { if (!help.open) help.showModal(); }
$("help-btn").addEventListener("click", openHelp);
$("help-close").addEventListener("click", () => help.close());
// While it is open its keys are its own: Tab stays in it, ? closes it as Esc does.
dialogKeys(help, (e) => {
  if (e.key === "Tab") trapTab(help, e);
  else if (e.key === "?") { help.close(); return true; }
  return false;
});
help.addEventListener("click", (e) => { if (e.target === help) help.close(); });
