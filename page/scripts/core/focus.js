// Focus: controls that would do nothing are disabled without dropping focus to the page, Tab kept
// inside a dialog, and whether the last input came from the keyboard.

// A control that loses focus by being disabled hands it to `fallback`, not to the body.
export function setDisabled(ctl, off, fallback) {
  if (ctl.disabled === off) return;
  const had = document.activeElement === ctl;
  ctl.disabled = off;
  if (had && off && fallback) fallback.focus({ preventScroll: true });
}

// Keeps Tab inside an open dialog.
export function trapTab(dlg, e) {
  const items = [...dlg.querySelectorAll("button, select, input, a[href], [tabindex]")].filter((x) => x.tabIndex >= 0 && !x.disabled && x.offsetParent !== null);
  if (!items.length) return;
  const first = items[0], last = items[items.length - 1];
  const i = items.indexOf(document.activeElement);
  if (e.shiftKey && (i <= 0)) { e.preventDefault(); last.focus(); }
  else if (!e.shiftKey && (i === items.length - 1 || i < 0)) { e.preventDefault(); first.focus(); }
}

// Focus given back by a key shows its ring; Firefox draws none on an element focused from a
// script unless told to.
let lastInputByKey = false;
addEventListener("keydown", () => { lastInputByKey = true; }, true);
addEventListener("pointerdown", () => { lastInputByKey = false; }, true);
export function focusBack(target) {
  target.focus({ preventScroll: true, focusVisible: lastInputByKey });
}
