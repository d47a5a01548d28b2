// The date a name carries, as phones, cameras, messengers and screenshot tools write it into
// their files' names (IMG_20230815_143022.jpg, PXL_20230815_143022123.jpg,
// IMG-20230815-WA0001.jpg, Screenshot_2023-08-15-14-30-22.png, Screenshot 2023-08-15 143022.png)
// and people into their folders' ("2019-07-14 Beach").

// Years outside these are a counter or a code that happens to have eight digits.
const FIRST_YEAR = 1900, LAST_YEAR = 2099;

// Year, month and day: eight digits in a row, or with the same one of - _ . between the parts.
// A digit on either side makes them part of a longer number, which is no date.
const DATE = /(?<!\d)(\d{4})([-_.]?)(\d{2})\2(\d{2})(?!\d)/g;
// The time right after the date, after - _ a space, T or " at ": six digits (perhaps with three
// of milliseconds after them), or hours, minutes and seconds with the same one of - . : _ or a
// space between them.
const TIME = /(?:[-_ T]| at )(\d{2})([-.:_ ]?)(\d{2})\2(\d{2})(?:\d{3})?(?!\d)/y;

const daysIn = (y, m) => (m === 2 ? (y % 4 === 0 && (y % 100 !== 0 || y % 400 === 0) ? 29 : 28) : m === 4 || m === 6 || m === 9 || m === 11 ? 30 : 31);

// The first real date in name: { day: "2023-08-15", time: "14:30:22" or null }, or null for a
// name with none. An impossible date (2023-02-30, a 13th month) is none; an impossible time
// after a real date leaves the date without a time.
export function nameDate(name) {
  DATE.lastIndex = 0;
  for (let m; (m = DATE.exec(name));) {
    const y = +m[1], mo = +m[3], d = +m[4];
    if (y < FIRST_YEAR || y > LAST_YEAR || mo < 1 || mo > 12 || d < 1 || d > daysIn(y, mo)) continue;
    TIME.lastIndex = DATE.lastIndex;
    const t = TIME.exec(name);
    const real = t && +t[1] < 24 && +t[3] < 60 && +t[4] < 60;
    return { day: m[1] + "-" + m[3] + "-" + m[4], time: real ? t[1] + ":" + t[3] + ":" + t[4] : null };
  }
  return null;
}

// When a picture was taken, as far as names tell, in a form that sorts as text
// ("2023-08-15 14:30:22", "2023-08-15" for a day alone): its own name's date, else that of the
// folder it is in (folderName), else null.
export function whenOf(name, folderName) {
  const own = nameDate(name) || (folderName ? nameDate(folderName) : null);
  return own ? (own.time ? own.day + " " + own.time : own.day) : null;
}

// The day, and the month, a `when` falls in.
export const dayOf = (when) => when.slice(0, 10);
export const monthOf = (when) => when.slice(0, 7);
