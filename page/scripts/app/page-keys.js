// The page's own keys, below those of the viewer and of the view shown: none while typing in a
// field, nor with Ctrl or Cmd.

import { goTo, goUp, currentRoute } from "../core/address.js";
import { pageKeys } from "../core/keys.js";
import { favouritesHashFor } from "../logic/routes.js";
import { titleEl } from "../parts/heading.js";
import { filterEl } from "../parts/filter-box.js";
import { cycleSortMode, toggleNatural } from "../parts/sort-control.js";
import { toggleSubfolders } from "../parts/bar-controls.js";
import { toggleNames, toggleTheme } from "../parts/names-theme.js";
import { openViewMenu, toggleHidden } from "../parts/view-menu.js";
import { toggleFocusedFavourite } from "../parts/tiles.js";
import { openHelp } from "../parts/help.js";
import { route, currentView } from "./router.js";
import { folderView } from "../views/folder/view.js";

pageKeys((e, { typing }) => {
  if (typing || e.ctrlKey || e.metaKey) return false;
  if (e.altKey) {
    if (e.key !== "ArrowUp") return false;
    goUp();
    return true;
  }
  const t = e.target, view = currentView();
  switch (e.key) {
    case "ArrowDown": case "ArrowRight": case "ArrowUp": case "ArrowLeft": case "Home": case "End":
      // Nothing focused yet: the arrows start in the view.
      if (t !== document.body && t !== titleEl) return false;
      view.focusFirst();
      return true;
    case "/": filterEl.focus(); filterEl.select(); return true;
    case "Backspace": case "u": view.up(); return true;
    // The Desktop, from anywhere but the Desktop itself.
    case "g": if (view !== folderView || currentRoute().segs.length) goTo("#/"); return true;
    case "i": toggleSubfolders(); return true;
    case "o": cycleSortMode(); return true;
    case "#": toggleNatural(); return true;
    case "n": toggleNames(); return true;
    case "t": toggleTheme(); return true;
    case "v": openViewMenu(); return true;
    case "h": toggleHidden(); return true;
    case "r": route(true); return true;
    case "f": return toggleFocusedFavourite();
    case "*": goTo(favouritesHashFor(null)); return true;
    case "?": openHelp(); return true;
    default: return false;
  }
});
