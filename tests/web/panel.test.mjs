// The results panel beside the game: the layout and its par, the address that follows new games,
// R, D, the share line copied, the records kept in the browser's storage.
import assert from "node:assert/strict";
import { test } from "node:test";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { TOOLS, canvasColours, openGame, planFromPicture, useBrowserAndSite, waitReady } from "./support.mjs";

const shared = useBrowserAndSite();

const panelShows = (page) =>
  page.evaluate(() => {
    const t = (id) => document.getElementById(id).textContent;
    return {
      layout: t("panel-layout"),
      par: t("panel-par"),
      cuts: t("panel-cuts"),
      attempts: t("panel-attempts"),
      best: t("panel-best"),
      streak: t("panel-streak"),
      share: document.getElementById("panel-share").hidden ? "" : t("panel-share"),
      today: document.getElementById("panel-today").getAttribute("href"),
      search: location.search,
    };
  });

function todayIso() {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}

// Plays the layout on show to the dialog with clicks planned from a screenshot, then closes it.
async function solve(page) {
  const client = page.locator("#client");
  const presses = planFromPicture(await client.screenshot());
  const box = await client.boundingBox();
  for (const [x, y] of presses) await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
  await page.locator("#dialog").waitFor({ state: "visible", timeout: 5000 });
  await page.keyboard.press("Escape");
  await page.locator("#dialog").waitFor({ state: "hidden", timeout: 5000 });
  return presses.length;
}

test("the panel names the layout and its par, and the address follows every new game", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3 });
  try {
    const first = await panelShows(page);
    assert.equal(first.layout, "No.3");
    // Proven in the worker, the layout's par is the desktop's.
    await page.waitForFunction(() => /^\d+$/.test(document.getElementById("panel-par").textContent), null, { timeout: 30000 });
    const native = execFileSync(join(TOOLS, "porteno"), ["--seed", "3", "--par"], { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
    assert.equal((await panelShows(page)).par, native.toString().split("\n")[0]);
    assert.equal(first.cuts, "0回");
    assert.equal(first.attempts, "―");
    assert.equal(first.search, "?seed=3");
    assert.equal(first.today, `${shared.site.url}?day=${todayIso()}`.replace(/\/\?/, "/?"));
    assert.equal(await page.getByRole("complementary", { name: "成績" }).count(), 1);

    // Game 2 of the run names its number in the address, and that address deals it again.
    await page.keyboard.press("Control+n");
    const second = await panelShows(page);
    const number = second.search.match(/^\?seed=(\d+)$/)?.[1];
    assert.ok(number && number !== "3", `game 2's address: ${second.search}`);
    assert.equal(second.layout, `No.${number}`);
    const board = await canvasColours(page);
    await page.goto(`${shared.site.url}?seed=${number}`);
    await waitReady(page);
    assert.equal(await canvasColours(page), board);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("R deals the same board again and counts it; D deals today's; the records outlive a reload", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 11 });
  try {
    const dealt = await canvasColours(page);
    const client = page.locator("#client");
    const [x, y] = planFromPicture(await client.screenshot())[0];
    const box = await client.boundingBox();
    await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
    assert.equal((await panelShows(page)).cuts, "1回");
    assert.equal((await panelShows(page)).attempts, "1回");
    await page.keyboard.press("r");
    assert.equal(await canvasColours(page), dealt);
    assert.equal((await panelShows(page)).cuts, "0回");
    assert.equal((await panelShows(page)).attempts, "2回");
    await page.reload();
    await waitReady(page);
    assert.equal((await panelShows(page)).attempts, "2回");

    await page.keyboard.press("d");
    const day = await panelShows(page);
    assert.equal(day.layout, todayIso());
    assert.equal(day.search, `?day=${todayIso()}`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a solved game keeps its result and a line to share, which the button copies", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, {
    seed: 424242,
    context: { permissions: ["clipboard-read", "clipboard-write"] },
  });
  try {
    // The par proven first, so that the line names it rather than a range.
    await page.waitForFunction(() => /^\d+$/.test(document.getElementById("panel-par").textContent), null, { timeout: 30000 });
    const cuts = await solve(page);
    const result = await panelShows(page);
    // The dialog dealt the next game; the finished one stays on show.
    assert.notEqual(result.search, "?seed=424242");
    assert.equal(result.layout, "No.424242");
    assert.equal(result.cuts, `${cuts}回`);
    assert.equal(result.best, `${cuts}回`);
    assert.match(result.share, new RegExp(`^ポルテノ No\\.424242 ${cuts}回／パー\\d `));
    assert.ok(result.share.endsWith("?seed=424242"), result.share);
    assert.equal((result.share.match(/■■■■■■/g) ?? []).length, 1);
    await page.locator("#panel-copy").click();
    await page.getByRole("status").filter({ hasText: "コピーしました。" }).waitFor({ timeout: 5000 });
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), result.share);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Cuts on layout 20 (par 5) found by the solver: each of the first five leaves the
// best finish further off, the fifth six cuts past the par; the rest finish at once.
const LAP_LOST = [[163, 242], [11, 292], [15, 292], [19, 292], [72, 242], [23, 294], [163, 332], [104, 91], [55, 164], [269, 98], [128, 120]];

test("the finished game names the cut that put it a whole lap behind its par; a game at par names none", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 20 });
  try {
    const laps = () => page.evaluate(() => (document.getElementById("panel-laps").hidden ? "" : document.getElementById("panel-laps").textContent));
    const settled = () => page.waitForFunction(() => document.body.dataset.parSettled === "1", null, { timeout: 30000 });
    const box = await page.locator("#client").boundingBox();
    await settled();
    for (const [i, [x, y]] of LAP_LOST.entries()) {
      await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
      if (i + 1 < LAP_LOST.length) {
        // What each cut left is known before the next, as a player's pace allows.
        await settled();
        assert.equal(await laps(), "", `nothing named before the game ends (cut ${i + 1})`);
      }
    }
    await page.locator("#dialog").waitFor({ state: "visible", timeout: 10000 });
    assert.equal(await laps(), "5回目の分割で1周遅れました。");
    await page.keyboard.press("Escape");
    await page.locator("#dialog").waitFor({ state: "hidden", timeout: 5000 });
    assert.equal(await laps(), "5回目の分割で1周遅れました。", "kept with the finished game");

    // The same board at par: nothing lost.
    await page.goto(`${shared.site.url}?seed=20`);
    await waitReady(page);
    await settled();
    const clicks = await page.evaluate(() => document.body.dataset.parClicks.split(",").map((c) => c.split(" ").map(Number)));
    for (const [x, y] of clicks) {
      await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
      await settled();
    }
    await page.locator("#dialog").waitFor({ state: "visible", timeout: 10000 });
    assert.equal(await laps(), "");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("the zoom: ×1 until chosen, ×2 draws each board pixel as a crisp 2 × 2 square, clicks land, a reload keeps it", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3, context: { viewport: { width: 1600, height: 1200 } } });
  try {
    const client = page.locator("#client");
    const plain = await client.screenshot();
    assert.equal((await client.boundingBox()).width, 451);
    assert.equal(await page.locator("#panel-zoom-1").isChecked(), true);

    await page.locator("#panel-zoom-2").check();
    const box = await client.boundingBox();
    assert.equal(box.width, 902);
    // Each board pixel a whole 2 × 2 square of its own colour: no smoothing between them.
    const squares = await page.evaluate(async () => {
      const canvas = document.getElementById("surface");
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top };
    });
    const shot = await page.screenshot({ clip: { x: squares.left, y: squares.top, width: 2 * 339, height: 2 * 346 } });
    const sharp = await page.evaluate(async (png) => {
      const image = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: "image/png" }));
      const c = new OffscreenCanvas(image.width, image.height).getContext("2d");
      c.drawImage(image, 0, 0);
      const d = c.getImageData(0, 0, image.width, image.height).data;
      const at = (x, y) => d.slice((y * image.width + x) * 4, (y * image.width + x) * 4 + 3).join(",");
      let bad = 0;
      for (let y = 0; y + 1 < image.height; y += 2) {
        for (let x = 0; x + 1 < image.width; x += 2) {
          const p = at(x, y);
          if (at(x + 1, y) !== p || at(x, y + 1) !== p || at(x + 1, y + 1) !== p) ++bad;
        }
      }
      return bad;
    }, shot.toString("base64"));
    assert.equal(sharp, 0);

    // A click on the zoomed board cuts where the player points.
    const [x, y] = planFromPicture(plain)[0];
    await page.mouse.click(box.x + 2 * x + 1, box.y + 2 * y + 1);
    assert.equal((await panelShows(page)).cuts, "1回");

    await page.reload();
    await waitReady(page);
    assert.equal((await client.boundingBox()).width, 902);
    await page.locator("#panel-zoom-1").check();
    assert.equal((await client.boundingBox()).width, 451);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("Shift+P replays a par solution in the panel's own board, never on the game's", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3 });
  try {
    await page.waitForFunction(() => /^\d+$/.test(document.getElementById("panel-par").textContent), null, { timeout: 30000 });
    const par = Number((await panelShows(page)).par);
    const board = await canvasColours(page);
    await page.waitForFunction(() => !document.getElementById("panel-replay").disabled, null, { timeout: 5000 });
    await page.keyboard.press("Shift+P");
    const replay = page.locator("#panel-replay-board");
    assert.equal(await replay.isVisible(), true);
    // Its own core, dealt the same layout, is solved by the par's clicks at the last of them.
    await page.waitForFunction(() => document.getElementById("panel-replay-board").dataset.solved === "1", null, { timeout: 20000 });
    assert.equal(await replay.getAttribute("data-cuts"), String(par));
    // The game's board and cuts are as they were.
    assert.equal(await canvasColours(page), board);
    assert.equal((await panelShows(page)).cuts, "0回");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
