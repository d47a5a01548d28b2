import { test } from "node:test";
import assert from "node:assert/strict";
import { encodePart, decodePart } from "../../../page/scripts/logic/url-parts.js";

test("a name that is not valid UTF-8 on disk is its bytes in an address, and reads back as it was", () => {
  const cases = [
    ["pic\uDCFE.png", "pic%FE.png"],
    ["\uDC80\uDCFF", "%80%FF"],
    ["caf\uDCE9 ä", "caf%E9%20%C3%A4"],
    ["\uDCC3\uDCA4", "%C3%A4"],     // the two bytes of ä, written apart: on disk they are ä
    ["😀\uDCF0", "%F0%9F%98%80%F0"], // a lone lead byte after a whole character
  ];
  for (const [name, part] of cases) {
    assert.equal(encodePart(name), part, JSON.stringify(name));
    if (name !== "\uDCC3\uDCA4") assert.equal(decodePart(part), name, part);
  }
  assert.equal(decodePart("%C3%A4"), "ä");
});

test("surrogates that stand for no byte become U+FFFD; escapes that are none stay as they stand", () => {
  const encoded = [
    ["a\uD800b", "a%EF%BF%BDb"],  // a lone high surrogate
    ["a\uDC41", "a%EF%BF%BD"],    // a low one for an ASCII byte, which the service never writes
    ["\uDCFE\uD800", "%FE%EF%BF%BD"],
  ];
  for (const [name, part] of encoded) assert.equal(encodePart(name), part, JSON.stringify(name));
  const decoded = [
    ["100%", "100%"],
    ["a%zz", "a%zz"],
    ["a%20b%", "a b%"],
    ["%E4", "\uDCE4"],              // Latin-1 typed in the address: the byte, as on disk
    ["%ED%A0%80", "\uDCED\uDCA0\uDC80"], // an encoded surrogate is no UTF-8
    ["%C0%AF", "\uDCC0\uDCAF"],      // nor is an overlong form
    ["%F0%9F%98", "\uDCF0\uDC9F\uDC98"], // nor a sequence cut short
  ];
  for (const [part, name] of decoded) assert.equal(decodePart(part), name, part);
});
