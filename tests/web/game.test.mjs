// Whole games in the page: by mouse, planned from a screenshot as the
// desktop's whole-game test plans them; by keys alone; by taps on a phone.
import assert from "node:assert/strict";
import { WIDTH, canvasPng, cursorAt, openGame, planFromPicture, saveShot, shown, useBrowserAndSite, test } from "./support.mjs";

const shared = useBrowserAndSite();

const DIALOG_NAME = "たいへんよくできました";

// The dialog is up and named, beside the window where the game placed it;
// its click (or `close`) brings a new game.
async function finishGame(page, close) {
  const dialog = page.getByRole("dialog", { name: DIALOG_NAME });
  await dialog.waitFor({ state: "visible", timeout: 5000 });
  const before = await shown(page);
  assert.equal(before.dialog, true);
  for (const figure of before.figures) assert.ok(Math.abs(Number(figure)) <= 10, `figure ${figure} outside the band`);
  assert.match(before.status, /Areas$/, "the region count runs before the dialog shows");
  // The board takes no press while the dialog is up.
  const board = await page.locator("#client").boundingBox();
  await page.mouse.click(board.x + 100, board.y + 100).catch(() => {});
  assert.deepEqual(await shown(page), before);
  await close(dialog);
  await dialog.waitFor({ state: "hidden", timeout: 5000 });
  const after = await shown(page);
  assert.equal(after.status.trim(), "0_click");
  assert.equal(after.blocks, 6);
}

test("a whole game with mouse clicks, planned from a screenshot, to the dialog and a new game", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 424242 });
  try {
    const client = page.locator("#client");
    const presses = planFromPicture(await client.screenshot());
    assert.ok(presses.length > 3);
    const box = await client.boundingBox();
    for (const [x, y] of presses) await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
    await saveShot(page, "mouse-solved");
    // Where the game put it: 0.7 of its width left of the window's right
    // edge, a third of the height difference and 300 twips down.
    const frame = await page.locator("#window").boundingBox();
    const dialog = await page.locator("#dialog").boundingBox();
    assert.equal(Math.round(dialog.x - frame.x), Math.round((6765 - 0.7 * 3975) / 15));
    assert.equal(Math.round(dialog.y - frame.y), Math.round(((375 - 157) * 15 / 3 + 300) / 15));
    await finishGame(page, async (d) => {
      const at = await d.locator("img").boundingBox();
      await page.mouse.click(at.x + 200, at.y + 120);
    });
    assert.equal((await shown(page)).status.trim(), "0_click");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Moves the cut cursor from where it is to (x, y) by arrows, ten at a time with Shift.
async function moveCursor(page, from, to) {
  for (const [axis, less, more] of [[0, "ArrowLeft", "ArrowRight"], [1, "ArrowUp", "ArrowDown"]]) {
    let d = to[axis] - from[axis];
    const key = d < 0 ? less : more;
    d = Math.abs(d);
    for (let i = 0; i < Math.floor(d / 10); ++i) await page.keyboard.press(`Shift+${key}`);
    for (let i = 0; i < d % 10; ++i) await page.keyboard.press(key);
  }
}

test("a whole game by keys alone: cursor, Space and Enter, C, F1, Escape, the menus, Ctrl+N", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 777 });
  try {
    // F1 shows the title picture; Escape closes it; keys meanwhile go nowhere else.
    await page.keyboard.press("F1");
    assert.equal((await shown(page)).title, true);
    await page.keyboard.press("ArrowLeft");
    assert.equal(await cursorAt(page), null);
    await page.keyboard.press("Escape");
    assert.equal((await shown(page)).title, false);
    // Alt+O, then Enter: 数値表示 off, the figures white on white; again: on.
    await page.keyboard.press("Alt+o");
    await page.keyboard.press("Enter");
    assert.equal(await page.locator("#z_numeric").getAttribute("aria-checked"), "false");
    assert.ok((await shown(page)).figureColours.every((c) => c === "rgb(255, 255, 255)"));
    await page.keyboard.press("Alt+o");
    await page.keyboard.press("Enter");
    assert.equal(await page.locator("#z_numeric").getAttribute("aria-checked"), "true");

    // The first Space shows the cursor and cuts nothing.
    const fresh = await canvasPng(page);
    await page.keyboard.press("Space");
    let at = await cursorAt(page);
    assert.ok(at, "Space shows the cursor");
    assert.equal((await shown(page)).status.trim(), "0_click");
    await page.keyboard.press("Shift+ArrowRight");
    assert.deepEqual(await cursorAt(page), [at[0] + 10, at[1]]);
    at = await cursorAt(page);

    const presses = planFromPicture(fresh);
    let cuts = 0;
    for (const [x, y] of presses) {
      await moveCursor(page, at, [x, y]);
      at = [x, y];
      assert.deepEqual(await cursorAt(page), at);
      await page.keyboard.press(cuts % 2 ? "Enter" : "Space");
      ++cuts;
      if (cuts === 2) {
        // C counts the regions; the next cut shows the click count again.
        await page.keyboard.press("c");
        assert.match((await shown(page)).status, /Areas$/);
      }
    }
    await saveShot(page, "keys-solved");
    await finishGame(page, () => page.keyboard.press("Enter"));

    // Alt+G, S: a new game; Ctrl+N: another; each with a fresh status.
    const box = await page.locator("#client").boundingBox();
    await page.mouse.click(box.x + presses[0][0], box.y + presses[0][1]);
    assert.notEqual((await shown(page)).status.trim(), "0_click");
    await page.keyboard.press("Alt+g");
    await page.keyboard.press("s");
    assert.equal((await shown(page)).status.trim(), "0_click");
    await page.mouse.click(box.x + presses[0][0], box.y + presses[0][1]);
    await page.keyboard.press("Control+n");
    assert.equal((await shown(page)).status.trim(), "0_click");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a game by taps on a phone-sized screen: scaled to fit, each tap on the pixel under the finger", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, {
    seed: 31337,
    context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  try {
    const client = page.locator("#client");
    const box = await client.boundingBox();
    assert.ok(box.width <= 390 && box.width > 350, `the client is ${box.width} px wide`);
    assert.ok(box.x >= 0 && box.x + box.width <= 390);
    const scale = box.width / WIDTH;
    const tap = (x, y) => page.touchscreen.tap(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);

    // The menus by touch: オプション, 数値表示.
    await page.locator("#z_opt").tap();
    await page.locator("#z_numeric").tap();
    assert.equal(await page.locator("#z_numeric").getAttribute("aria-checked"), "false");
    await page.locator("#z_opt").tap();
    await page.locator("#z_numeric").tap();
    assert.equal(await page.locator("#z_numeric").getAttribute("aria-checked"), "true");

    const presses = planFromPicture(await canvasPng(page));
    for (const [x, y] of presses) await tap(x, y);
    await saveShot(page, "phone-solved");
    await finishGame(page, async (d) => d.tap());
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
