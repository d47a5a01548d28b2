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

// A Desktop kept as most people keep their photos: a folder for each year, in it one for each
// month ("2019-07"), in those one for each event, named with its day ("2019-07-14 Beach"), and
// in those the pictures as phones name them, every third with no date of its own (it takes its
// folder's). Returns the tree for makeProfile; picture(hue) is the value of one picture.
export function yearsTree({ from = 2019, years = 2, months = [7, 8], events = 2, pictures = 3,
  picture = (hue) => ["jpeg", 64, 48, hue] } = {}) {
  const tree = {};
  const two = (n) => String(n).padStart(2, "0");
  const places = ["Beach", "Party", "Hike", "Zoo", "Market"];
  for (let y = from; y < from + years; y++) {
    const year = {};
    for (const m of months) {
      const month = {};
      for (let e = 0; e < events; e++) {
        const day = `${y}${two(m)}${two(3 + e * 9)}`;
        const event = {};
        for (let p = 0; p < pictures; p++) {
          const name = p % 3 === 2 ? `DSC_${String(p + 1).padStart(4, "0")}.jpg`
            : `${p % 3 ? "PXL" : "IMG"}_${day}_${two(9 + p)}${two(e * 5)}00${p % 3 ? "123" : ""}.jpg`;
          event[name] = picture((y * 37 + m * 29 + e * 83 + p * 17) % 360);
        }
        month[`${y}-${two(m)}-${two(3 + e * 9)} ${places[(y + m + e) % places.length]}/`] = event;
      }
      year[`${y}-${two(m)}/`] = month;
    }
    tree[`${y}/`] = year;
  }
  return tree;
}

// The names phones, messengers and screenshot tools write, a day apart or more, with an
// impossible date and a number that only looks like one among them.
export const PHONE_NAMES = {
  "IMG_20230815_143022.jpg": "2023-08-15 14:30:22",
  "PXL_20230815_091500123.jpg": "2023-08-15 09:15:00",
  "IMG-20230816-WA0001.jpg": "2023-08-16",
  "Screenshot_2023-08-16-21-05-09.png": "2023-08-16 21:05:09",
  "Screenshot 2023-07-02 101010.png": "2023-07-02 10:10:10",
  "IMG_20220101_000001.jpg": "2022-01-01 00:00:01",
  "IMG_20230230_101010.jpg": null,
  "DSC_12345678.jpg": null,
};
