// The page's par, proven in a Web Worker, and the layout the address names: read by
// the desktop's rule, and a bad one said while the player still gets a board.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { canvasColours, nativeStates, openGame, TOOLS, test, useBrowserAndSite } from "./support.mjs";

const shared = useBrowserAndSite();

const parShown = (page, want) =>
  page.waitForFunction((w) => document.body.dataset.par === w, want, { timeout: 30000 }).then(() => true);
const clicksShown = (page) => page.evaluate(() => document.body.dataset.parClicks.split(",").map((c) => c.split(" ").map(Number)));

test("the par of the board in play: proven for the new layout, again after a cut, and its clicks solve the board", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 20 });
  try {
    assert.ok(await parShown(page, "5"));
    const clicks = await clicksShown(page);
    assert.equal(clicks.length, 5);
    const box = await page.locator("#client").boundingBox();
    // Each cut's news ends with the fewest cuts still needed, in the same piece.
    const newsEnds = (end) =>
      page
        .waitForFunction((e) => document.getElementById("news").textContent.replace(/\u00a0$/, "").endsWith(e), end, { timeout: 10000 })
        .then(() => true, () => false);
    const newsNow = () => page.evaluate(() => document.getElementById("news").textContent);
    await page.mouse.click(box.x + clicks[0][0] + 0.5, box.y + clicks[0][1] + 0.5);
    assert.ok(await parShown(page, "4"));
    assert.ok(await newsEnds("ブロック7個、次の色は緑。あと4回で解けます。"), await newsNow());
    const rest = await clicksShown(page);
    for (const [i, [x, y]] of rest.entries()) {
      assert.equal(await page.locator("#dialog").isVisible(), false, `the dialog before click ${i + 2}`);
      await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
      if (i + 1 < rest.length) assert.ok(await newsEnds(`あと${3 - i}回で解けます。`), await newsNow());
    }
    await page.locator("#dialog").waitFor({ state: "visible", timeout: 10000 });
    assert.ok(await parShown(page, "solved"));
    // The solved news with the layout's par.
    assert.ok(await newsEnds("5回で解きました。パーは5です。"), await newsNow());
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a search left behind is dropped: two new games in one go, and the par shown is the last board's", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 452 });
  try {
    // Each par shown, with the layout in play when it was shown.
    await page.evaluate(() => {
      window.parsShown = [];
      new MutationObserver(() => window.parsShown.push([document.body.dataset.layout, document.body.dataset.par])).observe(
        document.body,
        { attributes: true, attributeFilter: ["data-par"] },
      );
    });
    // The worker is up and idle: the first board's par has settled.
    await page.waitForFunction(() => document.body.dataset.parSettled === "1", null, { timeout: 30000 });
    // In one task of the page, so no answer of the worker can come between them.
    const [second, third] = await page.evaluate(() => {
      document.getElementById("z_start").click();
      const next = document.body.dataset.layout;
      document.getElementById("z_start").click();
      return [next, document.body.dataset.layout];
    });
    const parOf = (number) => execFileSync(join(TOOLS, "porteno"), ["--seed", number, "--par"], { encoding: "utf8" }).split("\n")[0];
    const [left, last] = [parOf(second), parOf(third)];
    assert.notEqual(left, last, "the two boards need pars of their own for the check to mean something");
    assert.ok(await parShown(page, last));
    const shown = (await page.evaluate(() => window.parsShown)).filter(([layout]) => layout === third).map(([, p]) => p);
    assert.ok(shown.every((p) => !/^\d+$/.test(p) || p === last), `another board's par was shown: ${shown}`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

async function board(query) {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { query });
  try {
    const note = await page.locator("#address-note").count() ? await page.locator("#address-note").textContent() : null;
    return { colours: await canvasColours(page), note, problems };
  } finally {
    await context.close();
  }
}

test("?seed and ?day read by the desktop's rule: leading zeros, the day's number", async () => {
  const five = await board("?seed=5");
  assert.equal(five.colours, nativeStates(5, [])[0]);
  const zeros = await board("?seed=000000000000000000000005");
  assert.equal(zeros.colours, five.colours);
  assert.equal(zeros.note, null);
  const day = await board("?day=2027-01-01");
  assert.equal(day.colours, nativeStates(20270101, [])[0]);
  assert.equal(day.note, null);
  for (const b of [five, zeros, day]) assert.deepEqual(b.problems, []);
});

const dayNumber = (now) => String(now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate());

test("?daily is today's ?day, by the local date", async () => {
  // Asked on either side of the page's start, in case midnight falls between.
  const before = dayNumber(new Date());
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { query: "?daily" });
  try {
    const after = dayNumber(new Date());
    const number = await page.evaluate(() => document.body.dataset.layout);
    assert.ok([before, after].includes(number), `layout ${number}, today ${before}`);
    assert.equal(await canvasColours(page), nativeStates(Number(number), [])[0]);
    assert.equal(await page.locator("#address-note").count(), 0);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a seed or a day the address cannot name is said, and a new board is dealt to play", async () => {
  for (const [query, words] of [
    ["?seed=abc", "seed=abc"],
    ["?seed=-5", "seed=-5"],
    ["?seed=18446744073709551616", "seed=18446744073709551616"],
    ["?seed=", "seed="],
    ["?day=2027-02-30", "day=2027-02-30"],
    ["?day=tomorrow", "day=tomorrow"],
    ["?seed=1&day=2027-01-01", "seed と day"],
  ]) {
    const { context, page, problems } = await openGame(shared.browser, shared.site.url, { query });
    try {
      const note = page.locator("#address-note");
      assert.equal(await note.getAttribute("role"), "alert", query);
      assert.ok((await note.textContent()).includes(words), `${query}: ${await note.textContent()}`);
      assert.ok((await note.textContent()).includes("新しい盤面で始めます"), query);
      // The new board is there to play: its par is settled, proven or, for the
      // few random boards the search in play leaves open, an honest range.
      await page.waitForFunction(
        () => document.body.dataset.parSettled === "1" && /^\d+(-\d*)?$/.test(document.body.dataset.par ?? ""),
        null,
        { timeout: 30000 },
      );
      assert.deepEqual(problems, [], query);
    } finally {
      await context.close();
    }
  }
});
