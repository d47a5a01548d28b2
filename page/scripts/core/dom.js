// Small helpers for the document: elements by id, new elements and icons, and a task of its own.

export const $ = (id) => document.getElementById(id);

// Resolves in a task of its own, after what the browser has waiting (input, a frame).
export const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

export function el(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

// An icon from the symbols at the top of the page (markup/icons.html).
export function icon(name) {
  const s = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  s.setAttribute("aria-hidden", "true");
  const u = document.createElementNS("http://www.w3.org/2000/svg", "use");
  u.setAttribute("href", "#i-" + name);
  s.appendChild(u);
  return s;
}
