// The page for a player with a screen reader, the keyboard alone or forced
// colours: what axe-core finds, what the accessibility tree offers, where the
// focus goes, and what forced colours leave of the board.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { nativePlay, openGame, planFromPicture, shown, test, useBrowserAndSite, windowColours, windowDifference } from "./support.mjs";

const shared = useBrowserAndSite();
const AXE = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const TIMEOUT = { timeout: 90000 };

async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({ path: AXE });
  return page.evaluate(async () =>
    (await window.axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`),
  );
}

// The tree a screen reader gets from the browser, node by node.
async function readerTree(context, page) {
  const cdp = await context.newCDPSession(page);
  try {
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    return nodes
      .filter((n) => !n.ignored)
      .map((n) => {
        const property = (name) => n.properties?.find((p) => p.name === name)?.value?.value;
        return {
          role: n.role?.value,
          name: n.name?.value ?? "",
          description: n.description?.value ?? "",
          focusable: property("focusable") === true,
          focused: property("focused") === true,
          live: property("live"),
        };
      });
  } finally {
    await cdp.detach();
  }
}

async function clickAt(page, [x, y]) {
  const box = await page.locator("#client").boundingBox();
  await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
}

test("axe-core finds nothing at the start, in play, with the title up and with the dialog up", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 4711 });
  try {
    assert.deepEqual(await axeViolations(page), [], "at the start");
    const presses = planFromPicture(await page.locator("#client").screenshot());
    assert.ok(presses.length > 2);
    await clickAt(page, presses[0]);
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("m");
    await page.keyboard.press("c");
    assert.match((await shown(page)).status, /Areas$/);
    assert.deepEqual(await axeViolations(page), [], "in play, the board focused, the marks and the regions shown");
    await page.keyboard.press("Alt+g");
    assert.deepEqual(await axeViolations(page), [], "with a menu open");
    await page.keyboard.press("Escape");
    await page.keyboard.press("F1");
    assert.equal((await shown(page)).title, true);
    assert.deepEqual(await axeViolations(page), [], "with the title up");
    await page.keyboard.press("Escape");
    for (const press of presses.slice(1)) await clickAt(page, press);
    await page.locator("#dialog").waitFor({ state: "visible", timeout: 5000 });
    assert.deepEqual(await axeViolations(page), [], "with the dialog up");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("a screen reader's view: a named heading, landmarks, the board an application that takes the focus and the keys", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 61 });
  try {
    const tree = await readerTree(context, page);
    const find = (role, name) => tree.find((n) => n.role === role && (name === undefined || n.name === name));
    assert.ok(find("heading", "ポルテノ"), "the page's heading");
    assert.ok(find("main"), "the game is the main landmark");
    assert.ok(find("region", "遊び方"), "the help is a named region");
    const board = find("application", "盤面");
    assert.ok(board?.focusable, "the board is a focusable application");
    assert.deepEqual(
      tree.filter((n) => n.live === "polite" || n.live === "assertive").map((n) => n.role),
      ["status"],
      "one live region, for the news",
    );
    assert.match(board.description, /^ブロック6個、次の色は.+。矢印キーで/, "its description is the board and the keys");

    // The board has the focus from the start; back by Shift+Tab is the menu
    // bar (one stop), and Tab comes to the board again, which the reader sees focused.
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    assert.ok(board.focused, "the reader sees the board focused at the start");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "z_game");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    assert.ok((await readerTree(context, page)).find((n) => n.role === "application" && n.focused), "the reader sees the board focused");

    // Keys a browse mode would take reach the game from the focused board:
    // the window and the news are what the play layer gives for them.
    const steps = [["c", "key C"], ["m", "key M"], ["ArrowDown", "key Down"], ["g", "key G"], ["h", "key H"], ["m", "key M"]];
    const native = nativePlay(61, steps.map(([, step]) => step));
    for (const [i, [key, step]] of steps.entries()) {
      await page.keyboard.press(key);
      assert.equal(await page.evaluate(() => document.activeElement.id), "client", `the board keeps the focus after ${step}`);
      const d = windowDifference(await windowColours(page), native[i + 1].window);
      assert.equal(d.count, 0, `after ${step}: first difference at ${d.first}`);
      if (native[i + 1].said) assert.equal(await page.getByRole("status").textContent(), native[i + 1].said, `the news of ${step}`);
    }
    assert.match((await shown(page)).status, /Areas$/);
    assert.match(native[5].said, /^矢印キーで.+Fで6色の数値と次の色を聞きます。Pで成績.+Shift\+Pでパーの手順を再生します。$/, "H speaks the keys");
    assert.notEqual(native[3].window, native[4].window, "G shows the guide");

    // The title picture is read with its rules while it is up.
    await page.keyboard.press("F1");
    const picture = (await readerTree(context, page)).find((n) => n.role === "image" && n.name === "ポルテノ");
    assert.ok(picture, "the title picture is in the tree, named");
    assert.match(picture.description, /^［ルール］６種類の色のブロックを分割していきます。.*ゴールを目指しましょう。$/);
    await page.keyboard.press("Escape");
    assert.equal((await readerTree(context, page)).find((n) => n.role === "image" && n.name === "ポルテノ"), undefined);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("the dialog is read with its words, takes the focus, and gives it back to the board once closed", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 2718 });
  try {
    for (const press of planFromPicture(await page.locator("#client").screenshot())) await clickAt(page, press);
    await page.locator("#dialog").waitFor({ state: "visible", timeout: 5000 });
    await page.waitForFunction(() => document.activeElement?.id === "dialog", null, { timeout: 5000 });
    const dialog = (await readerTree(context, page)).find((n) => n.role === "dialog");
    assert.equal(dialog?.name, "たいへんよくできました");
    assert.match(dialog.description, /^おめでとうございます。\d+回で解きました。/, "the words and the cuts the game took");
    // Tab stays inside the dialog while it is up.
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "dialog");
    await page.keyboard.press("Escape");
    await page.locator("#dialog").waitFor({ state: "hidden", timeout: 5000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    assert.equal((await shown(page)).status.trim(), "0_click");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// The client area as the screen shows it, and a strip around it.
async function clientShot(page, margin = 0) {
  const box = await page.locator("#client").boundingBox();
  return page.screenshot({ clip: { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin, height: box.height + 2 * margin } });
}

test("the board's focus ring lies outside the client area, and only the keyboard's focus draws it", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 12 });
  try {
    const inside = await clientShot(page);
    const around = await clientShot(page, 4);
    // A mouse press focuses the board and draws no ring.
    await clickAt(page, [7, 7]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    assert.ok((await clientShot(page, 4)).equals(around), "no ring after a press");
    // Nor do the keys the page always had: the window stays as it was.
    await page.keyboard.press("F1");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Alt+o");
    await page.keyboard.press("Escape");
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    assert.ok((await clientShot(page, 4)).equals(around), "no ring after F1, Escape and a menu");
    // Back to the menu bar and on to the board by keys.
    // The bar's one stop is the entry last opened.
    await page.keyboard.press("Shift+Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "z_opt");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "client");
    assert.ok((await clientShot(page)).equals(inside), "the client area keeps its pixels");
    assert.ok(!(await clientShot(page, 4)).equals(around), "a ring shows around it");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test("forced colours: the board keeps its colours, swatches and the band's red among them; the menus show their focus", TIMEOUT, async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3 });
  try {
    // Figures both inside and outside the band.
    const colours = (await shown(page)).figureColours;
    assert.ok(colours.includes("rgb(255, 0, 0)") && colours.some((c) => c !== "rgb(255, 0, 0)"), colours.join());
    const normal = await clientShot(page);
    await page.emulateMedia({ forcedColors: "active" });
    assert.equal(await page.evaluate(() => matchMedia("(forced-colors: active)").matches), true);
    assert.ok((await clientShot(page)).equals(normal), "the client area is as without forced colours");
    const faces = await page.evaluate(() =>
      [0, 1, 2, 3, 4, 5].map((i) => getComputedStyle(document.getElementById(`Shape1_${i}`)).backgroundColor),
    );
    assert.deepEqual(faces, ["rgb(0, 0, 255)", "rgb(0, 255, 0)", "rgb(0, 255, 255)", "rgb(255, 0, 0)", "rgb(255, 0, 255)", "rgb(255, 255, 0)"]);
    assert.deepEqual((await shown(page)).figureColours, colours);

    // A focused menu item looks unlike the others.
    await page.keyboard.press("Alt+g");
    const item = page.locator("#z_start");
    const focused = await item.screenshot();
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.evaluate(() => document.activeElement.id), "z_end");
    assert.ok(!(await item.screenshot()).equals(focused), "the focus is seen under forced colours");
    await page.keyboard.press("Escape");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
