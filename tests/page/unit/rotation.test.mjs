import { test } from "node:test";
import assert from "node:assert/strict";
import { normalTurn, turnedSize, turnTransform, ROTATIONS, checkRotation, readRotationList, rotationsText, readRotations, withRotations, rotationsOfFile, mergeRotations } from "../../../page/scripts/logic/rotation.js";

test("quarter turns: any count comes to 0 to 3, and a quarter turn swaps width and height", () => {
  for (const [t, want] of [[0, 0], [1, 1], [3, 3], [4, 0], [5, 1], [-1, 3], [-4, 0], [-5, 3], [2.7, 2]]) assert.equal(normalTurn(t), want, String(t));
  assert.deepEqual(turnedSize(4000, 3000, 0), { w: 4000, h: 3000 });
  assert.deepEqual(turnedSize(4000, 3000, 1), { w: 3000, h: 4000 });
  assert.deepEqual(turnedSize(4000, 3000, 2), { w: 4000, h: 3000 });
  assert.deepEqual(turnedSize(4000, 3000, 3), { w: 3000, h: 4000 });
});

// Where a transform puts a point (x, y) of an element with transform-origin 0 0.
function apply(transform, x, y) {
  let m = [1, 0, 0, 1, 0, 0]; // a b c d e f
  const mul = (n) => { const [a, b, c, d, e, f] = m; m = [a * n[0] + c * n[1], b * n[0] + d * n[1], a * n[2] + c * n[3], b * n[2] + d * n[3], a * n[4] + c * n[5] + e, b * n[4] + d * n[5] + f]; };
  for (const [, fn, args] of transform.matchAll(/(\w+)\(([^)]*)\)/g)) {
    const v = args.split(",").map((s) => parseFloat(s));
    if (fn === "translate") mul([1, 0, 0, 1, v[0], v[1]]);
    else if (fn === "scale") mul([v[0], 0, 0, v[0], 0, 0]);
    else if (fn === "rotate") { const r = (v[0] * Math.PI) / 180; mul([Math.cos(r), Math.sin(r), -Math.sin(r), Math.cos(r), 0, 0]); }
  }
  const [a, b, c, d, e, f] = m;
  return [a * x + c * y + e, b * x + d * y + f].map((n) => Math.round(n * 1000) / 1000 + 0);
}

test("the transform shows the picture turned about its middle, moved and scaled", () => {
  // A 400 x 300 element; its corners where they land, the stage's middle at 0, 0.
  const cases = [
    // tx, ty, turn, scale: top left, top right, bottom left corners of the picture
    [0, 0, 0, 1, [-200, -150], [200, -150], [-200, 150]],
    [10, -5, 0, 1, [-190, -155], [210, -155], [-190, 145]],
    [0, 0, 1, 1, [150, -200], [150, 200], [-150, -200]],
    [0, 0, 2, 1, [200, 150], [-200, 150], [200, -150]],
    [0, 0, 3, 1, [-150, 200], [-150, -200], [150, 200]],
    [20, 30, 1, 0.5, [95, -70], [95, 130], [-55, -70]],
  ];
  for (const [tx, ty, turn, scale, tl, tr, bl] of cases) {
    const t = turnTransform(tx, ty, 400, 300, turn, scale);
    assert.deepEqual([apply(t, 0, 0), apply(t, 400, 0), apply(t, 0, 300)], [tl, tr, bl], t);
  }
  assert.equal(turnTransform(10, 20, 400, 300, 0), "translate(-190px,-130px)", "unturned, one translation as before");
});

test("turns read from outside: a path and a quarter turn, each path once", () => {
  const cases = [
    [{ path: "/home/ann/Desktop/a.jpg", turn: 1 }, { path: "/home/ann/Desktop/a.jpg", turn: 1 }],
    [{ path: "C:\\Users\\ann\\Desktop\\a.jpg", turn: 3, extra: true }, { path: "C:\\Users\\ann\\Desktop\\a.jpg", turn: 3 }],
    [{ path: "/a.jpg", turn: 0 }, null],
    [{ path: "/a.jpg", turn: 4 }, null],
    [{ path: "/a.jpg", turn: 1.5 }, null],
    [{ path: "/a.jpg", turn: "1" }, null],
    [{ path: "", turn: 1 }, null],
    [{ path: "/a\0.jpg", turn: 1 }, null],
    [{ path: "/" + "x".repeat(ROTATIONS.path), turn: 1 }, null],
    [{ turn: 1 }, null],
    [["/a.jpg", 1], null],
    [null, null],
    ["/a.jpg", null],
  ];
  for (const [x, want] of cases) assert.deepEqual(checkRotation(x), want, JSON.stringify(x));
  const read = readRotationList([{ path: "/a", turn: 1 }, { path: "/b", turn: 9 }, { path: "/a", turn: 2 }, "junk"]);
  assert.deepEqual(read, { turns: [{ path: "/a", turn: 2 }], skipped: 2 });
  const many = Array.from({ length: ROTATIONS.most + 5 }, (_, i) => ({ path: "/p" + i, turn: 1 }));
  const capped = readRotationList(many);
  assert.equal(capped.turns.length, ROTATIONS.most);
  assert.equal(capped.skipped, 5);
  assert.deepEqual(readRotationList({ path: "/a", turn: 1 }), { turns: [], skipped: 0 });
});

test("what the browser keeps reads back; a damaged text keeps nothing it cannot read", () => {
  const turns = [{ path: "/a.jpg", turn: 1 }, { path: "/b.jpg", turn: 3 }];
  assert.deepEqual(readRotations(rotationsText(turns)), turns);
  for (const text of [null, "", "{", "[]", JSON.stringify({ format: "other", rotations: turns }), JSON.stringify({ format: ROTATIONS.format })]) {
    assert.deepEqual(readRotations(text), [], String(text));
  }
});

test("a favourites file carries the turns beside the favourites, and they are added or replace", () => {
  const file = JSON.stringify({ format: "gallery-favourites", version: 1, favourites: [{ path: "/d/a.jpg", folder: [], name: "a.jpg", added: 1 }] });
  const out = withRotations(file, [{ path: "/d/a.jpg", turn: 1, extra: 1 }]);
  const doc = JSON.parse(out);
  assert.deepEqual(doc.favourites, JSON.parse(file).favourites, "the favourites as they were");
  assert.deepEqual(doc.rotations, [{ path: "/d/a.jpg", turn: 1 }]);
  assert.deepEqual(rotationsOfFile(out), { turns: [{ path: "/d/a.jpg", turn: 1 }], skipped: 0 });
  // A file from before turns were kept, and texts that are no file, carry none.
  for (const text of [file, "not json", "null", "[1,2]"]) assert.deepEqual(rotationsOfFile(text), { turns: [], skipped: 0 }, text);
  assert.deepEqual(rotationsOfFile(JSON.stringify({ rotations: [{ path: "/x", turn: 2 }, { path: "/y", turn: 7 }] })), { turns: [{ path: "/x", turn: 2 }], skipped: 1 });

  const mine = [{ path: "/a", turn: 1 }, { path: "/b", turn: 2 }];
  const theirs = [{ path: "/b", turn: 3 }, { path: "/c", turn: 1 }];
  assert.deepEqual(mergeRotations(mine, theirs, "add"), [{ path: "/a", turn: 1 }, { path: "/b", turn: 2 }, { path: "/c", turn: 1 }]);
  assert.deepEqual(mergeRotations(mine, theirs, "replace"), theirs);
  assert.deepEqual(mergeRotations([], theirs, "add"), theirs);
});
