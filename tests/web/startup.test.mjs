// The page where the game cannot run or has stopped: a load that fails, the
// game ended by ゲーム終了, storage refused; and ?marks, which turns the marks on.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import {
  READY_MS,
  canvasColours,
  launchOptions,
  nativePlay,
  openGame,
  shown,
  tableTexts,
  test,
  useBrowserAndSite,
  waitReady,
  watchPage,
  windowColours,
  windowDifference,
} from "./support.mjs";

const shared = useBrowserAndSite();
const words = tableTexts("page.");

// The note in place of the game, as a player reads it.
async function noteShown(page) {
  await page.locator("#note").waitFor({ state: "visible", timeout: READY_MS });
  return page.evaluate(() => ({
    heading: document.querySelector("#note h1")?.textContent,
    lines: [...document.querySelectorAll("#note p")].map((p) => p.textContent),
    link: document.querySelector("#note a")?.href,
    focused: document.activeElement !== null && document.activeElement === document.querySelector("#note a"),
    game: document.getElementById("client") !== null,
  }));
}

// A cut on a fresh board, seen in the status box.
async function cutOnce(page) {
  assert.equal((await shown(page)).status.trim(), "0_click");
  const box = await page.locator("#client").boundingBox();
  await page.mouse.click(box.x + 100.5, box.y + 100.5);
  assert.equal((await shown(page)).status.trim(), "1_click");
}

// Each way a start can fail, set up on the page; undone by disposing of it.
const FAILED_STARTS = [
  ["the .wasm missing", (page) => page.route("**/porteno.wasm", (r) => r.fulfill({ status: 404, contentType: "text/plain", body: "not found\n" }))],
  ["the .wasm blocked", (page) => page.route("**/porteno.wasm", (r) => r.abort("blockedbyclient"))],
  ["the module blocked", (page) => page.route("**/porteno.js", (r) => r.abort("blockedbyclient"))],
  // A browser with WebAssembly switched off, or one whose canvas refuses the
  // page (as some privacy add-ons do): the start fails past the load itself.
  ["no WebAssembly", (page) => page.addInitScript(() => delete window.WebAssembly)],
  ["the canvas refused", (page) => page.addInitScript(() => (HTMLCanvasElement.prototype.getContext = () => null))],
];

for (const [name, breakStart] of FAILED_STARTS) {
  test(`a failed start (${name}) says what happened and how to play again, and the way it gives plays`, async () => {
    const context = await shared.browser.newContext({ viewport: { width: 800, height: 700 } });
    try {
      const page = await context.newPage();
      const fault = await breakStart(page);
      const address = `${shared.site.url}?seed=8`;
      await page.goto(address);
      assert.deepEqual(await noteShown(page), {
        heading: "ポルテノ",
        lines: [words["page.load_failed"], words["page.load_failed_en"], words["page.reload"]],
        link: address,
        focused: true,
        game: false,
      });
      assert.equal(await page.locator("#note [role=alert]").textContent(), words["page.load_failed"]);
      // With the fault gone, the focused link is the way back to the game.
      await fault.dispose();
      await page.keyboard.press("Enter");
      await waitReady(page);
      assert.equal(page.url(), address);
      await cutOnce(page);
    } finally {
      await context.close();
    }
  });
}

test("ゲーム終了 leaves a page that says the game has ended and how to play again; its link deals the same layout", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 8 });
  try {
    const dealt = await canvasColours(page);
    await cutOnce(page);
    await page.keyboard.press("Alt+g");
    await page.keyboard.press("x");
    assert.deepEqual(await noteShown(page), {
      heading: "ポルテノ",
      lines: [words["page.ended"], words["page.ended_en"], words["page.play_again"]],
      link: `${shared.site.url}?seed=8`,
      focused: true,
      game: false,
    });
    // The game's keys are gone with it; the note stays.
    for (const key of ["F1", "m", "c", "Control+n"]) await page.keyboard.press(key);
    assert.equal((await noteShown(page)).game, false);
    await page.keyboard.press("Enter");
    await waitReady(page);
    assert.equal(await canvasColours(page), dealt);
    await cutOnce(page);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// With storage refused the offline copy cannot be kept and the marks not
// saved, and the game plays on without a word in the console.
const BLOCKED_STORAGE = [
  [
    "cookies and site data blocked",
    async () => {
      // The browser's own setting, in a profile of its own.
      const profile = mkdtempSync(join(tmpdir(), "porteno-profile-"));
      mkdirSync(join(profile, "Default"));
      writeFileSync(join(profile, "Default", "Preferences"), JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
      const context = await chromium.launchPersistentContext(profile, { ...launchOptions(), viewport: { width: 800, height: 700 } });
      return { context, done: () => rmSync(profile, { recursive: true, force: true }) };
    },
  ],
  [
    "a browser whose worker and storage interfaces throw",
    async () => {
      const context = await shared.browser.newContext({ viewport: { width: 800, height: 700 } });
      await context.addInitScript(() => {
        const refuse = () => {
          throw new DOMException("refused", "SecurityError");
        };
        Object.defineProperty(ServiceWorkerContainer.prototype, "register", { value: refuse });
        Object.defineProperty(window, "localStorage", { get: refuse });
      });
      return { context, done: () => {} };
    },
  ],
];

for (const [name, open] of BLOCKED_STORAGE) {
  test(`blocked storage (${name}): the game plays on, with no uncaught error`, async () => {
    const { context, done } = await open();
    try {
      const page = context.pages()[0] ?? (await context.newPage());
      const problems = watchPage(page);
      await page.goto(`${shared.site.url}?seed=3&marks`);
      await waitReady(page);
      await page.waitForFunction(() => document.readyState === "complete", null, { timeout: READY_MS });
      // The refusal is real here: storage and the worker both say no. Jobs
      // for one scope run in turn, so once this attempt has failed the
      // page's own has failed too.
      const refused = await page.evaluate(async () => {
        const refuses = async (use) => {
          try {
            await use();
            return false;
          } catch {
            return true;
          }
        };
        return {
          storage: await refuses(() => localStorage.getItem("porteno.marks")),
          worker: await refuses(() => navigator.serviceWorker.register("sw.js")),
        };
      });
      assert.deepEqual(refused, { storage: true, worker: true });
      // ?marks shows the marks though they cannot be kept; M takes them off.
      assert.equal(await marksOn(page), true);
      await page.keyboard.press("m");
      assert.equal(await marksOn(page), false);
      await cutOnce(page);
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
      done();
    }
  });
}

// Whether the window shows seed 3's fresh board with the marks on or off, to the
// pixel as the native core and play layer draw it; neither fails.
const marksWindows = (() => {
  let windows;
  return () => (windows ??= nativePlay(3, ["key M"]).map((state) => state.window));
})();
async function marksOn(page) {
  const [off, on] = marksWindows();
  const shown = await windowColours(page);
  if (windowDifference(shown, on).count === 0) return true;
  if (windowDifference(shown, off).count === 0) return false;
  throw new Error("the window is neither the fresh board with the marks on nor with them off");
}

test("?marks turns the marks on at every visit, whatever was kept, and never off", async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: 3, query: "&marks" });
  try {
    assert.equal(await marksOn(page), true);
    const visit = async (query) => {
      await page.goto(`${shared.site.url}?seed=3${query}`);
      await waitReady(page);
      return marksOn(page);
    };
    assert.equal(await visit("&marks"), true, "a second visit with ?marks keeps them on");
    await page.keyboard.press("m");
    assert.equal(await marksOn(page), false);
    assert.equal(await visit(""), false, "M's choice is kept");
    assert.equal(await visit("&marks"), true, "?marks turns them on though they were kept off");
    assert.equal(await visit(""), true, "and keeps them on");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
