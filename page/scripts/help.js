// The help dialog: the keys and gestures, opened with ? or its button.
// Provides: openHelp, isHelpOpen.
// Uses: $, trapTab (dom.js).

const help = $("help");
function openHelp() { if (!help.open) help.showModal(); }
function isHelpOpen() { return help.open; }
$("help-btn").addEventListener("click", openHelp);
$("help-close").addEventListener("click", () => help.close());
help.addEventListener("keydown", (e) => {
  if (e.key === "Tab") trapTab(help, e);
  else if (e.key === "?") { e.preventDefault(); help.close(); }
  e.stopPropagation();
});
help.addEventListener("click", (e) => { if (e.target === help) help.close(); });
