// The page's keys, in one place and in layers from the top: an open dialog (help, a question),
// the comparison of pictures side by side, the viewer, the view shown, then the page. The first
// layer that is open takes the key, and no layer below it sees the key. A layer's handler returns true when it acted: the key's default
// and its way on to the element are then stopped. Typing in a text field and modifier keys are
// told to the layers once, from here. The keys move focus within a widget (a grid's arrows, a
// menu's) in the widget itself, and those see only the keys no layer took.

const dialogs = []; // { dialog, handler }
const layers = { compare: null, viewer: null, view: null, page: null };

// While `dialog` is open, handler(e) alone has the keys; without one they do what the browser
// does in a dialog.
export function dialogKeys(dialog, handler = () => false) { dialogs.push({ dialog, handler }); }
// The viewer's keys while isOpen() says it is open; the comparison's while it is.
export function viewerKeys(isOpen, handler) { layers.viewer = { isOpen, handler }; }
export function compareKeys(isOpen, handler) { layers.compare = { isOpen, handler }; }
// The view shown: the router sets its handler as views change.
export function viewKeys(handler) { layers.view = handler; }
export function pageKeys(handler) { layers.page = handler; }

function isTyping(t) {
  return !!t && (t.tagName === "INPUT" || t.tagName === "SELECT" || t.tagName === "TEXTAREA" || t.isContentEditable);
}

// Capturing, so that the layers come before the widget that has focus (Esc stops a search
// before the filter box would empty itself).
document.addEventListener("keydown", (e) => {
  const ctx = { typing: isTyping(e.target), modified: e.ctrlKey || e.metaKey || e.altKey };
  const dialog = dialogs.find((d) => d.dialog.open);
  let handled;
  if (dialog) handled = dialog.handler(e, ctx);
  else if (layers.compare && layers.compare.isOpen()) handled = layers.compare.handler(e, ctx);
  else if (layers.viewer && layers.viewer.isOpen()) handled = layers.viewer.handler(e, ctx);
  else handled = (layers.view && layers.view(e, ctx)) || (layers.page && layers.page(e, ctx));
  if (handled) { e.preventDefault(); e.stopPropagation(); }
}, true);
