// Numbers in the page's words: "1 picture", "1,234 pictures".
// Provides: nf, plural.
// Uses: nothing.

const nf = new Intl.NumberFormat();
const plural = (n, one, many) => nf.format(n) + " " + (n === 1 ? one : many);
