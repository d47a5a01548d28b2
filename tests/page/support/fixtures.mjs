// The fixture Desktop most tests browse.
export const TRICKY = "a b #1?%ä.png";
export const HOSTILE = "<img src=x onerror=window.__pwned=1>.png";
export const ODD_FOLDER = "Odd ?#% ä";

export function desktopTree() {
  const many = { "Inner/": { "x.png": ["png", 48, 48, 300] } };
  for (let i = 1; i <= 60; i++) many[`P_${i}.png`] = ["png", 40, 40, (i * 37) % 360];
  return {
    "Holiday/": {
      "Day1/": {
        "IMG_2.jpg": ["jpeg", 160, 120, 200],
        "IMG_10.jpg": ["jpeg", 160, 120, 20],
        "IMG_1.jpg": ["jpeg", 120, 160, 120],
        "beach.png": ["png", 240, 160, 190],
      },
      "Day2/": {},
      "album.jpg/": { "inside.png": ["png", 64, 64, 90] },
      "sunset.jpg": ["jpeg", 96, 64, 30],
      "notes.png.txt": "not a picture",
      [TRICKY]: ["png", 80, 60, 260],
      [HOSTILE]: ["png", 60, 60, 330],
    },
    "Work/": { "cover.png": ["png", 200, 150, 160], "plan.txt": "text" },
    "Many/": many,
    "Empty/": {},
    [`${ODD_FOLDER}/`]: { "in.png": ["png", 50, 40, 280] },
    "top.png": ["png", 120, 90, 45],
  };
}

// A folder for the picture viewer: one picture larger than the screen, one that is not a
// picture at all although its name says so.
export function viewerTree() {
  return {
    "Shots/": {
      "s1.png": ["png", 320, 240, 10],
      "s2.jpg": ["jpeg", 240, 320, 70],
      "s3.png": ["png", 1800, 1200, 140],
      "s4.png": "this is text, not a PNG",
      "s5.jpeg": ["jpeg", 320, 240, 250],
    },
  };
}
