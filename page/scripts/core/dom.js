// Small helpers for the document: elements by id, new elements (names among them) and icons,
// and a task of its own.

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

// An element holding a name, laid out in the name's own direction: Hebrew or Arabic right to
// left, with its digits and extension where they belong, in a page that runs left to right.
export function nameEl(tag, cls, text) {
  const e = el(tag, cls, text);
  e.dir = "auto";
  return e;
}
// The names of a path into parent, each in its own direction, between separators.
export function appendNames(parent, names, sep) {
  names.forEach((n, i) => {
    if (i) parent.append(sep);
    parent.appendChild(nameEl("span", "", n));
  });
}
