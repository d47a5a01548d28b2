// The keys of the folder view (none while typing in a field, nor with the viewer or help open).
// Provides: nothing (a listener on the document).
// Uses: titleEl (state.js), parseHash (logic/routes.js), focusFirstItem (folder-grids.js),
//   filterEl, cycleSortMode, toggleNatural (sort-filter.js), toggleNames, toggleTheme
//   (names-theme.js), goUp, route (navigation.js), isViewerOpen (viewer.js), openHelp,
//   isHelpOpen (help.js), openViewMenu, toggleHidden (view-options.js), toggleFocusedFavourite
//   (favourites.js), favouritesHashFor (logic/routes.js), found, leaveSearch, toggleSubfolders
//   (search.js).

document.addEventListener("keydown", (e) => {
  if (isViewerOpen() || isHelpOpen()) return;
  const t = e.target;
  const typing = t && (t.tagName === "INPUT" || t.tagName === "SELECT" || t.tagName === "TEXTAREA" || t.isContentEditable);
  if (typing || e.ctrlKey || e.metaKey) return;
  if (e.altKey) {
    if (e.key === "ArrowUp") { e.preventDefault(); goUp(); }
    return;
  }
  let handled = true;
  switch (e.key) {
    case "ArrowDown": case "ArrowRight": case "ArrowUp": case "ArrowLeft": case "Home": case "End":
      // Nothing focused yet: the arrows start in the grid.
      if (t === document.body || t === titleEl) focusFirstItem(); else handled = false;
      break;
    case "/": filterEl.focus(); filterEl.select(); break;
    // Up from a search's results is the folder it searched.
    case "Backspace": case "u": if (found.on && found.mode === "find") leaveSearch(); else goUp(); break;
    case "g": if (parseHash().segs.length || found.on) location.hash = "#/"; break;
    case "i": toggleSubfolders(); break;
    case "o": cycleSortMode(); break;
    case "#": toggleNatural(); break;
    case "n": toggleNames(); break;
    case "t": toggleTheme(); break;
    case "v": openViewMenu(); break;
    case "h": toggleHidden(); break;
    case "r": route(true); break;
    case "f": if (!toggleFocusedFavourite()) handled = false; break;
    case "*": location.hash = favouritesHashFor(null); break;
    case "?": openHelp(); break;
    default: handled = false;
  }
  if (handled) e.preventDefault();
});
