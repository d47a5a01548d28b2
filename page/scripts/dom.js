// Small helpers for the document: elements by id, new elements and icons, the settings kept in
// the browser, and Tab kept inside a dialog.
// Provides: $, store, el, icon, trapTab, nextTask.
// Uses: nothing.

const $ = (id) => document.getElementById(id);

// Resolves in a task of its own, after what the browser has waiting (input, a frame).
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// Settings last across visits where the browser allows storage for a page opened from disk.
const store = {
  get(k, d) { try { const v = localStorage.getItem("gallery." + k); return v === null ? d : v; } catch (e) { return d; } },
  set(k, v) { try { localStorage.setItem("gallery." + k, String(v)); } catch (e) { /* storage may be off for file pages */ } },
};

function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

// An icon from the symbols at the top of the page (markup/icons.html).
function icon(name) {
  const s = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  s.setAttribute("aria-hidden", "true");
  const u = document.createElementNS("http://www.w3.org/2000/svg", "use");
  u.setAttribute("href", "#i-" + name);
  s.appendChild(u);
  return s;
}

// Keeps Tab inside an open dialog.
function trapTab(dlg, e) {
  const items = [...dlg.querySelectorAll("button, select, input, a[href], [tabindex]")].filter((x) => x.tabIndex >= 0 && !x.disabled && x.offsetParent !== null);
  if (!items.length) return;
  const first = items[0], last = items[items.length - 1];
  const i = items.indexOf(document.activeElement);
  if (e.shiftKey && (i <= 0)) { e.preventDefault(); last.focus(); }
  else if (!e.shiftKey && (i === items.length - 1 || i < 0)) { e.preventDefault(); first.focus(); }
}
