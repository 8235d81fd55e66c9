// The page's board is the native core's board: the same pixels for the same
// seed and events, and drawn 1:1, sharp, at any pixel ratio.
import assert from "node:assert/strict";
import { DISPLAY_COLOURS, HEIGHT, WIDTH, canvasColours, nativeStates, openGame, useBrowserAndSite, test } from "./support.mjs";

const shared = useBrowserAndSite();

// Cuts across the board, a press the game ignores (on a block's edge, right
// of the board), the region count, and cuts after it.
const EVENTS = [[100, 100], [240, 60], [60, 300], [7, 7], [300, 200], [170, 180], [400, 100], "count", [120, 250], [200, 320], [30, 30]];

function firstDifference(a, b) {
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return `(${i % WIDTH}, ${Math.floor(i / WIDTH)}): ${a[i]} not ${b[i]}`;
  return a.length === b.length ? "none" : "lengths differ";
}

for (const seed of [1, 20261220, "18446744073709551615"]) {
  test(`seed ${seed}: the surface after a new game and after each event is the native core's`, async () => {
    const expected = nativeStates(seed, EVENTS);
    assert.equal(expected.length, EVENTS.length + 1);
    const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed });
    try {
      const states = [await canvasColours(page)];
      const box = await page.locator("#client").boundingBox();
      for (const event of EVENTS) {
        if (event === "count") await page.click("#Label2");
        else await page.mouse.click(box.x + event[0] + 0.5, box.y + event[1] + 0.5);
        states.push(await canvasColours(page));
      }
      // A board that never changed would pass trivially.
      assert.notEqual(expected[0], expected.at(-1));
      states.forEach((state, i) => {
        assert.equal(state.length, WIDTH * HEIGHT);
        assert.ok(state === expected[i], `state ${i}: first difference at ${firstDifference(state, expected[i])}`);
      });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

// A screenshot of the board at a device pixel ratio, checked in the page
// against the native colours: per device pixel, whether it holds one of the
// board pixels it overlaps (`near`), exactly the one under its centre
// (`exact`), and whether it is any of the sixteen colours at all.
async function deviceCheck(page, ratio, expected) {
  const shot = await page.locator("#surface").screenshot({ scale: "device" });
  return page.evaluate(
    async ({ b64, ratio, expected, palette, width, height, boardWidth }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${b64}`;
      await image.decode();
      const g = new OffscreenCanvas(image.width, image.height).getContext("2d", { willReadFrequently: true });
      g.drawImage(image, 0, 0);
      const data = g.getImageData(0, 0, image.width, image.height).data;
      const colour = (x, y) => palette[parseInt(expected[y * width + x], 16)];
      const known = new Set(palette);
      const result = { width: image.width, height: image.height, foreign: 0, far: 0, inexact: 0, checked: 0 };
      for (let y = 0; y < image.height; ++y) {
        for (let x = 0; x < Math.floor(boardWidth * ratio); ++x) {
          const i = (y * image.width + x) * 4;
          const got = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
          ++result.checked;
          if (!known.has(got)) ++result.foreign;
          const near = new Set();
          for (const px of [Math.floor(x / ratio), Math.min(width - 1, Math.floor((x + 1) / ratio - 1e-9))])
            for (const py of [Math.floor(y / ratio), Math.min(height - 1, Math.floor((y + 1) / ratio - 1e-9))]) near.add(colour(px, py));
          if (!near.has(got)) ++result.far;
          if (got !== colour(Math.floor((x + 0.5) / ratio), Math.min(height - 1, Math.floor((y + 0.5) / ratio)))) ++result.inexact;
        }
      }
      return result;
    },
    { b64: shot.toString("base64"), ratio, expected, palette: DISPLAY_COLOURS, width: WIDTH, height: HEIGHT, boardWidth: 345 },
  );
}

test("at pixel ratio 2 every board pixel is exactly a 2 × 2 square", async () => {
  const expected = nativeStates(5, [[150, 150]])[1];
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 5, context: { deviceScaleFactor: 2 } });
  try {
    const box = await page.locator("#client").boundingBox();
    await page.mouse.click(box.x + 150.5, box.y + 150.5);
    assert.equal(await canvasColours(page), expected);
    const r = await deviceCheck(page, 2, expected);
    assert.deepEqual([r.width, r.height], [2 * WIDTH, 2 * HEIGHT]);
    assert.deepEqual({ foreign: r.foreign, inexact: r.inexact }, { foreign: 0, inexact: 0 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Sharp at a fractional ratio: no blend of two colours, each device pixel one
// of the board pixels it overlaps.
for (const ratio of [1.25, 1.5, 2.75]) {
  test(`at pixel ratio ${ratio} the board stays sharp, with no colour smeared into another`, async () => {
    const expected = nativeStates(9, [])[0];
    const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 9, context: { deviceScaleFactor: ratio } });
    try {
      const r = await deviceCheck(page, ratio, expected);
      assert.ok(r.checked > 345 * HEIGHT);
      assert.deepEqual({ foreign: r.foreign, far: r.far }, { foreign: 0, far: 0 });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}
