// A menu that pops over the page from its button (the path's "…", View options): placed under
// the button and inside the window, and focus given back to the button when it closes with
// focus inside, unless it closes because what it shows is being redrawn.

import { focusBack } from "./focus.js";

// width(): the menu's width in pixels; align: "start" lines its left edge up with the button's,
// "end" its right edge; onOpen() once it is open.
export function popover(menu, button, { width, align, onOpen }) {
  let quiet = false;
  menu.addEventListener("beforetoggle", (e) => {
    if (e.newState === "open") {
      const r = button.getBoundingClientRect(), w = width();
      const left = align === "end" ? r.right - w : r.left;
      menu.style.top = Math.round(r.bottom + 6) + "px";
      menu.style.left = Math.round(Math.max(8, Math.min(window.innerWidth - w - 8, left))) + "px";
    } else if (!quiet && menu.contains(document.activeElement)) {
      focusBack(button);
    }
    quiet = false;
  });
  if (onOpen) menu.addEventListener("toggle", (e) => { if (e.newState === "open") onOpen(); });
  return {
    isOpen: () => menu.matches(":popover-open"),
    open() { if (!menu.matches(":popover-open")) menu.showPopover(); },
    // Closes it without giving focus back: what it showed is going.
    closeQuietly() {
      if (!menu.matches(":popover-open")) return;
      quiet = true;
      menu.hidePopover();
    },
  };
}
