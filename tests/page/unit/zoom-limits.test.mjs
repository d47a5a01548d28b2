import { test } from "node:test";
import assert from "node:assert/strict";
import { fitScale, maxZoom, isZoomed, zoomAbout, clampPan, zoomLabel, toggleZoomTarget, wheelScale, swipeAction, inStep } from "../../../page/scripts/logic/zoom-limits.js";


test("the fit shows the whole picture and never enlarges it; zoom goes to 8 times or twice the fit", () => {
  const cases = [
    // picture, stage, fit, most
    [[4000, 3000], [1000, 800], 0.25, 8],
    [[3000, 4000], [1000, 800], 0.2, 8],
    [[800, 100], [1000, 800], 1, 8],         // smaller than the stage: its own size
    [[1000, 800], [1000, 800], 1, 8],
    [[100000, 10], [1000, 800], 0.01, 8],    // a long panorama
    [[0, 0], [1000, 800], 1, 8],             // not loaded
    [[4000, 3000], [0, 0], 0, 8],            // a stage with no room
  ];
  for (const [[nw, nh], [w, h], fit, most] of cases) {
    assert.equal(fitScale(nw, nh, w, h), fit, `${nw}x${nh} on ${w}x${h}`);
    assert.equal(maxZoom(fit), most);
  }
  assert.equal(maxZoom(5), 10);
});

test("zooming keeps the point under the pointer in place, within the fit and the most", () => {
  const at = { scale: 0.5, fit: 0.25, tx: 0, ty: 0 };
  const cases = [
    [at, 1, 0, 0, { scale: 1, tx: 0, ty: 0 }],
    [at, 1, 100, -50, { scale: 1, tx: -100, ty: 50 }],        // the point 100 right of the centre stays
    [{ ...at, tx: 40, ty: 10 }, 1, 0, 0, { scale: 1, tx: 80, ty: 20 }],
    [at, 0.1, 100, 0, { scale: 0.25, tx: 50, ty: 0 }],        // not below the fit
    [at, 100, 0, 0, { scale: 8, tx: 0, ty: 0 }],              // not above the most
    [{ scale: 1, fit: 1, tx: 0, ty: 0 }, 0.5, 10, 10, { scale: 1, tx: 0, ty: 0 }],
  ];
  for (const [view, s, px, py, want] of cases) assert.deepEqual(zoomAbout(view, s, px, py), want, JSON.stringify([view, s, px, py]));
});

test("panning keeps the picture's edges outside the stage, and a smaller picture centred", () => {
  const cases = [
    // tx, ty, shown size, stage, result
    [[500, -500], [2000, 1000], [1000, 800], { tx: 500, ty: -100 }],
    [[501, 0], [2000, 1000], [1000, 800], { tx: 500, ty: 0 }],
    [[-900, 300], [2000, 1000], [1000, 800], { tx: -500, ty: 100 }],
    [[30, 30], [500, 400], [1000, 800], { tx: 0, ty: 0 }],
    [[30, 30], [1000, 800], [1000, 800], { tx: 0, ty: 0 }],
  ];
  for (const [[tx, ty], [iw, ih], [w, h], want] of cases) assert.deepEqual(clampPan(tx, ty, iw, ih, w, h), want);
});

test("the zoom label, and what double click and the wheel zoom to", () => {
  const labels = [[0.25, 0.25, "Fit"], [0.2500000001, 0.25, "Fit"], [1, 1, "100%"], [0.5, 0.25, "50%"], [2.004, 1, "200%"], [1.0049, 0.5, "100%"]];
  for (const [scale, fit, want] of labels) assert.equal(zoomLabel(scale, fit), want, `${scale} / ${fit}`);
  const toggles = [
    [0.25, 0.25, { scale: 1, about: true }],  // a large picture: to actual size at the point
    [1, 1, { scale: 2, about: true }],        // one that fits at actual size: twice that
    [3, 1, { scale: 1, about: false }],       // zoomed in: back to the fit, centred
    [1, 0.25, { scale: 0.25, about: false }],
  ];
  for (const [scale, fit, want] of toggles) assert.deepEqual(toggleZoomTarget(scale, fit), want, `${scale} / ${fit}`);
  assert.equal(isZoomed(1 + 1e-7, 1), false);
  assert.equal(isZoomed(1.001, 1), true);
  assert.equal(wheelScale(1, 0, 0), 1);
  assert.ok(Math.abs(wheelScale(1, -100, 0) - Math.exp(0.18)) < 1e-12, "a wheel notch up zooms in");
  assert.equal(wheelScale(2, 3, 1), wheelScale(2, 48, 0), "lines count as 16 pixels");
});

test("a swipe steps on or back, a pull down closes, anything else is no gesture", () => {
  const cases = [
    [-120, 10, 300, 1], [120, -10, 300, -1],
    [-51, 0, 999, 1], [-50, 0, 300, null],      // a swipe is longer than 50 pixels
    [-120, 10, 1000, null],                      // and quicker than a second
    [-120, 79, 300, 1], [-120, 80, 300, null],   // and mostly sideways
    [0, 91, 5000, "close"], [45, 91, 300, "close"], [46, 91, 300, null], [0, 90, 300, null],
    [0, -200, 300, null],
  ];
  for (const [dx, dy, ms, want] of cases) assert.equal(swipeAction(dx, dy, ms), want, `${dx},${dy} in ${ms} ms`);
});

test("panes in step: as far beyond their fit, the same point of each picture under the pointer", () => {
  // The point of a pane's picture under (px, py), as a fraction of the picture from its middle.
  const under = (v, px, py) => [(px - v.tx) / (v.dw * v.scale), (py - v.ty) / (v.dh * v.scale)].map((n) => Math.round(n * 1e6) / 1e6 + 0);
  const pane = { w: 600, h: 400 };
  // A burst: the same size in panes of the same size.
  const burst = { ...pane, dw: 4000, dh: 3000, fit: fitScale(4000, 3000, 600, 400) };
  // Another camera's picture, smaller, and one of another shape.
  const small = { ...pane, dw: 2000, dh: 1500, fit: fitScale(2000, 1500, 600, 400) };
  const tall = { ...pane, dw: 3000, dh: 4000, fit: fitScale(3000, 4000, 600, 400) };
  const leads = [
    // the lead zoomed about a point and panned, and the pointer
    [{ ...burst, scale: burst.fit * 4, tx: 300, ty: -120 }, 100, 50],
    [{ ...burst, scale: burst.fit * 2, tx: -150, ty: 90 }, -200, 100],
    [{ ...burst, scale: burst.fit * 3, tx: 0, ty: 0 }, 0, 0],
  ];
  let followed = 0;
  for (const [lead, px, py] of leads) {
    for (const follower of [burst, small, tall]) {
      const got = inStep(lead, follower, px, py);
      assert.ok(Math.abs(got.scale / follower.fit - lead.scale / lead.fit) < 1e-9, "zoomed as far beyond its fit");
      const v = { ...follower, ...got };
      // Away from the edges, the same point lies under the pointer.
      const edge = clampPan(got.tx, got.ty, v.dw * v.scale, v.dh * v.scale, v.w, v.h);
      assert.deepEqual([edge.tx, edge.ty], [got.tx, got.ty], "kept within the edges");
      const clamped = Math.max(0, (v.dw * v.scale - v.w) / 2) === Math.abs(got.tx) || Math.max(0, (v.dh * v.scale - v.h) / 2) === Math.abs(got.ty);
      if (!clamped) { followed++; assert.deepEqual(under(v, px, py), under(lead, px, py), `${follower.dw}x${follower.dh} follows`); }
    }
    // The burst's own picture follows exactly, pan and all.
    const same = inStep(lead, burst, px, py);
    assert.deepEqual([same.scale, Math.round(same.tx * 1e6) / 1e6, Math.round(same.ty * 1e6) / 1e6], [lead.scale, lead.tx, lead.ty]);
  }
  assert.ok(followed >= 7, "most followers are away from their edges");
  // Near an edge the follower stops at its own edge; back at the fit it is whole and centred.
  const far = inStep({ ...burst, scale: burst.fit * 4, tx: 1200, ty: 0 }, small, 0, 0);
  assert.equal(far.tx, (small.dw * far.scale - small.w) / 2);
  assert.deepEqual(inStep({ ...burst, scale: burst.fit, tx: 0, ty: 0 }, tall, 50, 50), { scale: tall.fit, tx: 0, ty: 0 });
  // A picture not loaded yet is not moved.
  const none = inStep({ ...burst, scale: burst.fit * 2, tx: 10, ty: 10 }, { ...pane, dw: 0, dh: 0, fit: 1 }, 0, 0);
  assert.deepEqual([none.tx, none.ty], [0, 0]);
});
