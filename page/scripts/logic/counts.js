// Numbers in the page's words: "1 picture", "1,234 pictures".

export const nf = new Intl.NumberFormat();
export const plural = (n, one, many) => nf.format(n) + " " + (n === 1 ? one : many);
