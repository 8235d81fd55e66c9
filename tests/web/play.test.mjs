// The page's keys, guide and beep on the play layer: every key the desktop
// knows, the guide following the mouse, and a refusal's beep that is short.
import assert from "node:assert/strict";
import { playAlong } from "./replay.mjs";
import { DISPLAY_COLOURS, HEIGHT, WIDTH, nativePlay, openGame, shown, test, useBrowserAndSite } from "./support.mjs";

const shared = useBrowserAndSite();
const TIMEOUT = { timeout: 120000 };

test("every key of the desktop plays on the page as the play layer says, pixel for pixel and word for word", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 808 });
  try {
    const steps = [
      "key Down", "key Home", "key Right ctrl", "key Down ctrl", "key Left ctrl", "key Up ctrl", "key Right shift",
      "key Left", "key F", "key M shift", "key M shift", "key M", "key M", "key G", "key G", "key H",
      "key Space", "key Enter", "key Space", "key C", "key F1", "key Escape",
      "key Other alt text=o", "key Enter", "key F", "key Other alt text=o", "key Down", "key Escape",
      "key F1", "key Space", "key Other alt text=a", "key Enter", "key N ctrl",
    ];
    const native = await playAlong(page, 808, steps);
    // The run went somewhere: cuts, the regions, the marks, a new game.
    const said = native.map((s) => s.said).join("\n");
    for (const words of ["分割しました。", "領域", "色の記号を表示します。", "細いブロックの点", "分割線を表示します。", "数値を隠します。", "新しいゲームです。"])
      assert.ok(said.includes(words), `said ${words}`);
    assert.ok(native.some((s) => s.cursor), "the cursor's block was told");
    assert.equal((await shown(page)).status.trim(), "0_click");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("with G on the guide follows the mouse over the board; with G off the mouse changes nothing", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 42 });
  try {
    const moves = ["move 100 100", "move 150 60", "move 400 20", "move 60 300", "leave"];
    const native = await playAlong(page, 42, [...moves, "key G", ...moves, "key G", "move 100 100"]);
    const windows = native.map((s) => s.window);
    // G off: the moves leave the window as it was.
    for (let i = 1; i <= moves.length; ++i) assert.equal(windows[i], windows[0], `G off, after ${native[i].step}`);
    // G on: a guide over the board, none off it or once the pointer left.
    const on = moves.length + 1;
    assert.notEqual(windows[on + 1], windows[0], "the guide at 100 100");
    assert.notEqual(windows[on + 2], windows[on + 1], "the guide follows to 150 60");
    assert.equal(windows[on + 3], windows[0], "no guide right of the board");
    assert.equal(windows[on + 5], windows[0], "no guide once the pointer left");
    assert.equal(windows.at(-1), windows[0], "G off again");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a refused cut beeps briefly: one short tone through Web Audio", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 20240611 });
  try {
    await page.evaluate(() => {
      window.tones = [];
      const start = OscillatorNode.prototype.start;
      const stop = OscillatorNode.prototype.stop;
      OscillatorNode.prototype.start = function (when = 0) {
        window.tones.push({ start: Math.max(when, this.context.currentTime) });
        return start.call(this, when);
      };
      OscillatorNode.prototype.stop = function (when = 0) {
        window.tones.at(-1).stop = Math.max(when, this.context.currentTime);
        return stop.call(this, when);
      };
    });
    // The cursor on the edge between two blocks after the first cut: the second Space is refused.
    await page.keyboard.press("ArrowDown");
    // The cursor's block is told once it rests.
    await page.waitForFunction(() => document.getElementById("news").textContent.startsWith("左から"), null, { timeout: 5000 });
    await page.keyboard.press("Space");
    // The cut's news is told once the par of what it left is known.
    await page.waitForFunction(() => !document.body.dataset.newsHeld && document.getElementById("news").textContent.startsWith("分割しました"), null, { timeout: 10000 });
    await page.keyboard.press("Space");
    assert.equal(await page.evaluate(() => document.body.dataset.beeps), "1");
    const tones = await page.evaluate(() => window.tones);
    assert.equal(tones.length, 1);
    const length = tones[0].stop - tones[0].start;
    assert.ok(length > 0.02 && length < 0.5, `the beep lasts ${length} s`);
    assert.equal(await page.getByRole("status").textContent(), "縁に近くて分割できません");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a menu opened by the pointer takes the keys as one opened by Alt, and gives the focus back to the board", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 77 });
  try {
    const focused = () => page.evaluate(() => document.activeElement?.id);
    await page.click("#z_game");
    assert.equal(await page.locator("#z_game").getAttribute("aria-expanded"), "true");
    await page.keyboard.press("ArrowDown");
    assert.equal(await focused(), "z_end");
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.locator("#z_opt").getAttribute("aria-expanded"), "true");
    assert.equal(await focused(), "z_numeric");
    await page.keyboard.press("Enter");
    assert.equal(await page.locator("#z_numeric").getAttribute("aria-checked"), "false");
    assert.equal(await page.locator("#z_opt").getAttribute("aria-expanded"), "false");
    assert.equal(await focused(), "client");
    assert.equal(await page.getByRole("status").textContent(), "数値を隠します。");
    // Closed by the pointer, the menu leaves the keys to the board.
    await page.click("#z_game");
    await page.click("#z_game");
    assert.equal(await page.locator("#z_game").getAttribute("aria-expanded"), "false");
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.locator("#z_game").getAttribute("aria-expanded"), "false");
    assert.equal(await focused(), "client");
    // The arrow showed the cursor, whose block is told once it rests.
    await page.waitForFunction(() => document.getElementById("news").textContent.startsWith("左から"), null, { timeout: 5000 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("at pixel ratio 2 the cursor, guide and marks are sharp: each pixel of the window a 2 × 2 square of its colour", TIMEOUT, async () => {
  const steps = ["key M shift", "key Down", "key G", "key Right ctrl"];
  const want = nativePlay(1234, steps).at(-1).window;
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 1234, context: { deviceScaleFactor: 2 } });
  try {
    for (const key of ["Shift+M", "ArrowDown", "g", "Control+ArrowRight"]) await page.keyboard.press(key);
    const hide = await page.addStyleTag({ content: ".figure, #Label2 { color: transparent !important; }" });
    const shot = await page.locator("#client").screenshot({ scale: "device" });
    await hide.evaluate((style) => style.remove());
    const r = await page.evaluate(
      async ({ b64, want, palette, width }) => {
        const image = new Image();
        image.src = `data:image/png;base64,${b64}`;
        await image.decode();
        const g = new OffscreenCanvas(image.width, image.height).getContext("2d", { willReadFrequently: true });
        g.drawImage(image, 0, 0);
        const data = g.getImageData(0, 0, image.width, image.height).data;
        const out = { size: [image.width, image.height], checked: 0, wrong: 0, first: null };
        for (let y = 0; y < image.height; ++y) {
          for (let x = 0; x < image.width; ++x) {
            const digit = want[(y >> 1) * width + (x >> 1)];
            if (digit === "x") continue;
            const i = (y * image.width + x) * 4;
            ++out.checked;
            if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) !== palette[parseInt(digit, 16)]) {
              ++out.wrong;
              out.first ??= [x, y];
            }
          }
        }
        return out;
      },
      { b64: shot.toString("base64"), want, palette: DISPLAY_COLOURS, width: WIDTH },
    );
    assert.deepEqual(r.size, [2 * WIDTH, 2 * HEIGHT]);
    assert.ok(r.checked > 3 * WIDTH * HEIGHT);
    assert.equal(r.wrong, 0, `first at device pixel ${r.first}`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
