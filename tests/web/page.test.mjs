// The page around the game: the marks kept across a reload, what a screen
// reader is given, offline play after a first visit, and a clean console.
import assert from "node:assert/strict";
import {
  blocksFromColours,
  canvasColours,
  nativePlay,
  nativeStates,
  openGame,
  planFromPicture,
  shown,
  startServer,
  stopServer,
  useBrowserAndSite,
  waitReady,
  windowColours,
  windowDifference,
  test,
} from "./support.mjs";

const shared = useBrowserAndSite();

// The window as the native core and play layer show it with the marks off and on.
function windowWithMarks(seed) {
  const [off, on] = nativePlay(seed, ["key M"]).map((s) => s.window);
  assert.notEqual(off, on);
  return { off, on };
}

async function assertWindow(page, want, what) {
  const d = windowDifference(await windowColours(page), want);
  assert.equal(d.count, 0, `${what}: first difference at ${d.first}`);
}

test("the colour marks: M shows them on the blocks, swatches and gauge, and a reload keeps the choice", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3 });
  try {
    const marks = windowWithMarks(3);
    await assertWindow(page, marks.off, "at the start");
    await page.keyboard.press("m");
    await assertWindow(page, marks.on, "after M");
    await page.reload();
    await waitReady(page);
    await assertWindow(page, marks.on, "after a reload");
    await page.keyboard.press("m");
    await assertWindow(page, marks.off, "after M again");
    await page.reload();
    await waitReady(page);
    await assertWindow(page, marks.off, "after another reload");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("?marks shows the marks from the first visit, as --marks does, and keeps them", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3, query: "&marks" });
  try {
    const marks = windowWithMarks(3);
    await assertWindow(page, marks.on, "at the first visit");
    await page.goto(`${shared.site.url}?seed=3`);
    await waitReady(page);
    await assertWindow(page, marks.on, "kept for the next visit");
    await page.keyboard.press("m");
    await assertWindow(page, marks.off, "after M");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("the accessibility tree: the menus, the blocks by the desktop's names, the status and figures, the news of a cut, the dialog", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 99 });
  try {
    const tree = await page.locator("body").ariaSnapshot();
    assert.match(tree, /- menubar "メニュー":/);
    for (const name of ["ゲーム", "オプション", "ポルテノについて"]) assert.ok(tree.includes(`- menuitem "${name}"`), `menu bar entry ${name}`);
    await page.keyboard.press("Alt+g");
    const menu = await page.getByRole("menu", { name: "ゲーム" }).ariaSnapshot();
    assert.match(menu, /- menuitem "始めから"[^\n]*\n\s*- separator\n\s*- menuitem "ゲーム終了"/);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Alt+o");
    assert.match(await page.getByRole("menu", { name: "オプション" }).ariaSnapshot(), /- menuitemcheckbox "数値表示" \[checked\]/);
    await page.keyboard.press("Escape");

    // The blocks as the board shows them, named as the desktop's tree names them.
    const colours = ["青", "緑", "水色", "赤", "紫", "黄色"];
    const expected = blocksFromColours(await canvasColours(page)).map(
      (b) => `${colours[b.colour]}のブロック 左${b.left} 上${b.top} 幅${b.right - b.left} 高さ${b.bottom - b.top}`,
    );
    const items = await page.getByRole("list", { name: "盤面" }).getByRole("listitem").allTextContents();
    assert.deepEqual([...items].sort(), [...expected].sort());

    // The status and the figures in words, whole; a cut is told in the one live region.
    assert.equal(await page.locator("#reader-status").textContent(), "状況 0回分割");
    const before = await page.locator("#reader-figures li").allTextContents();
    assert.deepEqual(before.map((f) => f.split(" ")[0]), colours);
    for (const f of before) assert.match(f, /^\S+ -?\d+ 範囲(内|外)$/);
    const swatches = await page.getByRole("list", { name: "色見本" }).getByRole("listitem").allTextContents();
    assert.deepEqual(swatches, colours.map((c, k) => (k === 0 ? `${c}の色見本、次の色` : `${c}の色見本`)));
    assert.equal(await page.locator("[aria-live]").count(), 0, "the news region is the only live one");
    assert.equal(await page.getByRole("status").count(), 1);
    const presses = planFromPicture(await page.locator("#client").screenshot());
    const box = await page.locator("#client").boundingBox();
    await page.mouse.click(box.x + presses[0][0] + 0.5, box.y + presses[0][1] + 0.5);
    assert.equal(await page.locator("#reader-status").textContent(), "状況 1回分割");
    assert.equal(await page.getByRole("list", { name: "盤面" }).getByRole("listitem").count(), 7);
    assert.match(await page.getByRole("status").textContent(), /^分割しました。新しい.+のブロック 幅\d+ 高さ\d+、残りは.+ブロック7個、次の色は.+。$/);
    // With 数値表示 off the figures keep their values to themselves.
    await page.keyboard.press("Alt+o");
    await page.keyboard.press("Enter");
    assert.equal(await page.getByRole("status").textContent(), "数値を隠します。");
    for (const f of await page.locator("#reader-figures li").allTextContents()) assert.match(f, /^\S+ 数値非表示 範囲(内|外)$/);
    await page.keyboard.press("Alt+o");
    await page.keyboard.press("Enter");
    await page.click("#Label2");
    assert.match(await page.locator("#reader-status").textContent(), /^状況 領域\d+個$/);

    for (const [x, y] of presses.slice(1)) await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
    const dialog = await page.getByRole("dialog", { name: "たいへんよくできました" }).ariaSnapshot();
    assert.match(dialog, /- dialog "たいへんよくできました"/);
    // The keyboard goes to the dialog.
    await page.waitForFunction(() => document.activeElement?.id === "dialog", null, { timeout: 5000 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("after one visit the page plays with no network at all", async () => {
  const local = await startServer();
  const { context, page, problems } = await openGame(shared.browser, local.url, { seed: 11 });
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker takes the page over as it activates; a page it missed is reloaded once.
    if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null))) {
      await page.reload();
      await waitReady(page);
    }
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    // The server gone and the browser offline: only the service worker answers.
    await stopServer(local.server);
    await context.setOffline(true);
    await page.reload();
    await waitReady(page);
    const box = await page.locator("#client").boundingBox();
    const presses = planFromPicture(await page.locator("#client").screenshot());
    for (const [x, y] of presses) await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
    await page.getByRole("dialog", { name: "たいへんよくできました" }).waitFor({ state: "visible", timeout: 5000 });
    // Installable: a manifest with a name, a start address and icons the cache holds.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const data = await (await fetch(link.href)).json();
      const icons = await Promise.all(data.icons.map(async (i) => (await fetch(new URL(i.src, link.href))).ok));
      return { name: data.name, start: data.start_url, display: data.display, icons };
    });
    assert.deepEqual(manifest, { name: "ポルテノ", start: "./", display: "standalone", icons: [true, true, true] });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Cuts at the centre of any block the reader's list calls cuttable, until
// the table is full; the press after that beeps and says so.
test("the block limit: 193 cuts fill the table, the next press beeps and shows the limit message", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 5150 });
  try {
    const box = await page.locator("#client").boundingBox();
    const presses = [];
    for (let cut = 0; cut < 193; ++cut) {
      const target = await page.evaluate(() => {
        for (const item of document.querySelectorAll("#reader-blocks li")) {
          if (item.getAttribute("aria-description") !== "次の色で分割できます") continue;
          const [l, t, w, h] = item.textContent.match(/-?\d+/g).map(Number);
          if (w >= 8 && h >= 8) return [l + Math.floor(w / 2), t + Math.floor(h / 2)];
        }
        return null;
      });
      assert.ok(target, `a cuttable block before cut ${cut + 1}`);
      presses.push(target);
      await page.mouse.click(box.x + target[0] + 0.5, box.y + target[1] + 0.5);
    }
    assert.equal((await shown(page)).status.trim(), "193_click");
    assert.equal(await page.evaluate(() => document.body.dataset.beeps ?? "0"), "0");
    // With the table full no block reads as cuttable: the press goes to the
    // middle of a roomy block that does not have the next colour.
    const last = await page.evaluate(() => {
      const next = document.getElementById("reader-blocks").getAttribute("aria-description").match(/次の色は(.+?)。/)[1];
      for (const item of document.querySelectorAll("#reader-blocks li")) {
        const [l, t, w, h] = item.textContent.match(/-?\d+/g).map(Number);
        if (!item.textContent.startsWith(`${next}の`) && w >= 8 && h >= 8) return [l + Math.floor(w / 2), t + Math.floor(h / 2)];
      }
      return null;
    });
    assert.ok(last);
    await page.mouse.click(box.x + last[0] + 0.5, box.y + last[1] + 0.5);
    assert.equal((await shown(page)).status, "Limit!! ");
    assert.equal(await page.evaluate(() => document.body.dataset.beeps), "1");
    // Past the limit nothing cuts, nothing beeps again, and the board is still the native one.
    await page.mouse.click(box.x + last[0] + 0.5, box.y + last[1] + 0.5);
    assert.equal(await page.evaluate(() => document.body.dataset.beeps), "1");
    assert.equal(await canvasColours(page), nativeStates(5150, [...presses, last]).at(-1));
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("the menus by mouse: the title picture takes the presses on the board until clicked, ゲーム終了 ends the game", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 8 });
  try {
    const box = await page.locator("#client").boundingBox();
    const before = await canvasColours(page);
    await page.click("#z_about");
    assert.equal((await shown(page)).title, true);
    const picture = await page.locator("#Image2").boundingBox();
    assert.deepEqual([picture.x - box.x, picture.y - box.y, picture.width, picture.height], [7, 7, 332, 339]);
    await page.mouse.click(box.x + 100, box.y + 100);
    assert.equal((await shown(page)).title, false, "a click anywhere on the picture hides it");
    assert.equal(await canvasColours(page), before, "and cuts nothing");
    assert.equal((await shown(page)).status.trim(), "0_click");
    await page.mouse.click(box.x + 100, box.y + 100);
    assert.equal((await shown(page)).status.trim(), "1_click");
    // The region count shows the busy pointer while it runs, and takes it down.
    await page.evaluate(() => {
      window.busyWas = [];
      new MutationObserver((records) => records.forEach((r) => busyWas.push(r.oldValue ?? ""))).observe(
        document.getElementById("client"),
        { attributes: true, attributeFilter: ["class"], attributeOldValue: true },
      );
    });
    await page.click("#Label2");
    await page.waitForFunction(() => window.busyWas.length >= 2, null, { timeout: 5000 });
    assert.ok(await page.evaluate(() => busyWas.some((c) => c.split(" ").includes("busy"))));
    assert.equal(await page.locator("#client.busy").count(), 0);
    assert.match((await shown(page)).status, /Areas$/);
    await page.click("#z_game");
    await page.click("#z_start");
    assert.equal((await shown(page)).status.trim(), "0_click");
    await page.click("#z_game");
    await page.click("#z_end");
    assert.equal(await page.locator("#client").count(), 0);
    await page.keyboard.press("F1");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("no console message and no failed request on the page, its licences and every file the cache keeps", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url);
  try {
    const files = await page.evaluate(async () => {
      const source = await (await fetch("sw.js")).text();
      const list = JSON.parse(source.slice(source.indexOf("["), source.indexOf("]") + 1));
      const status = await Promise.all(list.map(async (f) => [f, (await fetch(f)).status]));
      return status.filter(([, s]) => s !== 200);
    });
    assert.deepEqual(files, []);
    await page.goto(`${shared.site.url}licences.html`);
    for (const link of await page.locator("a[href^='licences/']").all()) {
      const response = await page.request.get(new URL(await link.getAttribute("href"), page.url()).href);
      assert.equal(response.status(), 200);
      assert.ok((await response.text()).length > 500);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
