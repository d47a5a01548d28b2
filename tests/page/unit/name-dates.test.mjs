import { test } from "node:test";
import assert from "node:assert/strict";
import { nameDate, whenOf, dayOf, monthOf } from "../../../page/scripts/logic/name-dates.js";

// A name and the date read from it, as "day time", "day" or null for none.
const read = (name) => { const d = nameDate(name); return d ? (d.time ? d.day + " " + d.time : d.day) : null; };

test("the dates that phones, cameras, messengers and people write into names", () => {
  const cases = [
    ["IMG_20230815_143022.jpg", "2023-08-15 14:30:22"],
    ["PXL_20230815_143022123.jpg", "2023-08-15 14:30:22"],          // milliseconds after the seconds
    ["IMG-20230815-WA0001.jpg", "2023-08-15"],                      // WhatsApp: a day and a counter
    ["Screenshot_2023-08-15-14-30-22.png", "2023-08-15 14:30:22"],
    ["Screenshot 2023-08-15 143022.png", "2023-08-15 14:30:22"],
    ["2019-07-14 Beach", "2019-07-14"],                              // a folder
    ["20230815_143022.jpg", "2023-08-15 14:30:22"],
    ["IMG_20230815_143022_HDR.jpg", "2023-08-15 14:30:22"],
    ["Screenshot_20230815-143022_Chrome.png", "2023-08-15 14:30:22"],
    ["Screenshot from 2023-08-15 14-30-22.png", "2023-08-15 14:30:22"],
    ["Screen Shot 2023-08-15 at 14.30.22.png", "2023-08-15 14:30:22"],
    ["2023-08-15 14.30.22.jpg", "2023-08-15 14:30:22"],
    ["signal-2023-08-15-143022_001.jpg", "2023-08-15 14:30:22"],
    ["1999.12.31 party.png", "1999-12-31"],
    ["scan_1968_05_04.png", "1968-05-04"],
    ["IMG_20200229_000000.jpg", "2020-02-29 00:00:00"],             // a leap day
    ["IMG_20230815_235959.jpg", "2023-08-15 23:59:59"],
    ["Holiday 2019-07-14 to 2019-07-20", "2019-07-14"],              // the first of two
  ];
  for (const [name, want] of cases) assert.equal(read(name), want, name);
});

test("near misses: impossible dates and numbers that only look like dates", () => {
  const cases = [
    ["IMG_20230230_101010.jpg", null],      // 30 February
    ["IMG_20210229.jpg", null],             // 2021 had no 29 February
    ["IMG_20231315_101010.jpg", null],      // a 13th month
    ["IMG_20230015.jpg", null],             // month 0
    ["IMG_20230800.jpg", null],             // day 0
    ["IMG_20230431.jpg", null],             // 31 April
    ["photo 12345678.jpg", null],           // eight digits, month 56
    ["DSC_18991231.jpg", null],             // before the years a name's date may have
    ["order 30001231.png", null],           // after them
    ["IMG_202308151.jpg", null],            // nine digits
    ["IMG_2023081.jpg", null],              // seven
    ["1692109822.jpg", null],               // a Unix time
    ["scan 120230815.png", null],           // the date inside a longer number
    ["IMG_1234.jpg", null],
    ["DSC_1234_5678.jpg", null],
    ["2023-0815.jpg", null],                // two separators that differ
    ["2023-08_15.jpg", null],
    ["2023-8-15.jpg", null],                // one digit for the month
    ["Beach 2019", null],                   // a year alone
    ["", null],
    // A real date followed by an impossible time keeps its day.
    ["IMG_20230815_256199.jpg", "2023-08-15"],
    ["IMG_20230815_146022.jpg", "2023-08-15"],
    // An impossible date, then a real one: the real one.
    ["IMG_20231399 copy of 2023-08-15.jpg", "2023-08-15"],
  ];
  for (const [name, want] of cases) assert.equal(read(name), want, name);
});

test("a picture without a date in its name takes its folder's, else none", () => {
  const cases = [
    ["IMG_20230815_143022.jpg", "2019-07-14 Beach", "2023-08-15 14:30:22"],
    ["DSC_0001.jpg", "2019-07-14 Beach", "2019-07-14"],
    ["DSC_0001.jpg", "Beach", null],
    ["DSC_0001.jpg", "", null],
    ["DSC_0001.jpg", undefined, null],
  ];
  for (const [name, folder, want] of cases) assert.equal(whenOf(name, folder), want, `${name} in ${folder}`);
  assert.equal(dayOf("2023-08-15 14:30:22"), "2023-08-15");
  assert.equal(monthOf("2023-08-15"), "2023-08");
});
