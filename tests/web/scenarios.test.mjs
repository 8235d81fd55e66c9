// The play scenarios of tests/scenarios, the ones the play layer and the
// desktop replay, played in the page by real keys and pointer events. After
// every step the page must show what the native core and play layer give
// for it, to the pixel outside the figures' and the status box's text, beep
// as often and say the same words; and what each scenario expects of the
// player's view holds on the page too.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { listen, perform, takeSaid } from "./replay.mjs";
import { WIDTH, cursorAt, nativePlay, openGame, overlayColours, shown, test, useBrowserAndSite, windowColours, windowDifference } from "./support.mjs";

const shared = useBrowserAndSite();
const FOLDER = fileURLToPath(new URL("../scenarios/", import.meta.url));

function readScenarios() {
  const all = [];
  for (const file of readdirSync(FOLDER).filter((f) => f.endsWith(".txt")).sort()) {
    readFileSync(FOLDER + file, "utf8")
      .split("\n")
      .forEach((raw, i) => {
        const line = raw.trim();
        if (!line || line.startsWith("#")) return;
        const space = line.indexOf(" ");
        const verb = space < 0 ? line : line.slice(0, space);
        const rest = space < 0 ? "" : line.slice(space + 1).trim();
        if (verb === "scenario") all.push({ name: rest, file, seed: 0, steps: [] });
        else if (verb === "seed") all.at(-1).seed = rest;
        else if (verb === "only") all.at(-1).only = rest.split(/\s+/);
        else all.at(-1).steps.push({ line: i + 1, verb, rest, args: rest.split(/\s+/).filter(Boolean) });
      });
  }
  return all;
}

async function pageMenu(page) {
  return page.evaluate(() => {
    const tops = [...document.querySelectorAll(".menubar-item[aria-haspopup]")];
    const open = tops.findIndex((t) => t.getAttribute("aria-expanded") === "true");
    if (open < 0) return "closed";
    const items = [...tops[open].parentElement.querySelectorAll(".menu-item")];
    return `${open} ${items.indexOf(document.activeElement)}`;
  });
}

// What the scenario expects of the step before, where the page shows it; the
// reply's command and the layer's own state (guide, cues) are seen in the
// pixels and the words compared after every step.
async function expectOnPage(page, step, last) {
  const [what] = step.args;
  const value = step.rest.slice(what.length).trim();
  const where = `line ${step.line}: expect ${step.rest}`;
  const said = last.said[0] ?? "";
  switch (what) {
    case "cursor": {
      const at = await cursorAt(page);
      assert.equal(at ? at.join(" ") : "hidden", value, where);
      break;
    }
    case "beeps":
      assert.equal(last.beeps, Number(value), where);
      break;
    case "taken":
      assert.equal(last.prevented ? "yes" : "no", value, where);
      break;
    case "words":
      if (value !== "-") assert.ok(said.startsWith(value), `${where}: said ${said}`);
      break;
    case "news":
      // The page says the words and the news in one breath; "-" is seen in the words compared.
      if (value !== "-") assert.ok(said.endsWith(value), `${where}: said ${said}`);
      break;
    case "words-has":
    case "news-has":
      assert.ok(said.includes(value), `${where}: said ${said}`);
      break;
    case "news-lacks":
      assert.ok(!said.includes(value), `${where}: said ${said}`);
      break;
    case "solved":
      assert.ok(said.includes(`${value}回で解きました。`), `${where}: said ${said}`);
      break;
    case "cursor-text":
      assert.equal(last.said.at(-1), value, where);
      break;
    case "title":
    case "dialog": {
      const now = await shown(page);
      assert.equal(now[what] ? "up" : "down", value, where);
      break;
    }
    case "menu":
      assert.equal(await pageMenu(page), value, where);
      break;
    case "blocks":
      assert.equal((await shown(page)).blocks, Number(value), where);
      break;
    case "figures":
      assert.equal(await page.locator("#z_numeric").getAttribute("aria-checked"), value === "shown" ? "true" : "false", where);
      break;
    case "quits":
      assert.equal(await page.locator("#client").count(), Number(value) > 0 ? 0 : 1, where);
      break;
    case "marks":
      assert.equal(await page.evaluate(() => localStorage.getItem("porteno.marks") === "1"), value === "on", where);
      break;
    case "pixel": {
      const [x, y, colour] = step.args.slice(1);
      assert.equal((await overlayColours(page))[Number(y) * WIDTH + Number(x)], colour, where);
      break;
    }
    case "overlay": {
      // Every pixel of the layer's overlay in its colour: the window as the native one, as after every step.
      const d = windowDifference(await windowColours(page), last.window);
      assert.equal(d.count, 0, `${where}: first difference at ${d.first}`);
      break;
    }
    case "command":
    case "cues":
    case "guide-on":
    case "guide":
    case "mark":
      // The layer's own state, seen here in the pixels and the words compared after every step.
      break;
    default:
      assert.fail(`${where}: an expectation the page's replay does not know`);
  }
}

// A scenario for some front ends only ("only layer page") is played here if the page is one.
for (const scenario of readScenarios().filter((s) => !s.only || s.only.includes("page"))) {
  test(`scenario ${scenario.file}: ${scenario.name}`, { timeout: 180000 }, async () => {
    const actions = scenario.steps.filter((s) => s.verb !== "expect").map((s) => `${s.verb}${s.rest ? ` ${s.rest}` : ""}`);
    const native = nativePlay(scenario.seed, actions);
    const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: scenario.seed });
    try {
      await listen(page);
      let ended = false;
      const compare = async (state) => {
        if (ended) return;
        const d = windowDifference(await windowColours(page), state.window);
        assert.equal(d.count, 0, `after ${state.step}: ${d.count} pixels differ, first at ${d.first}`);
      };
      await compare(native[0]);
      let beeps = 0;
      let next = 1;
      let last = { said: [], beeps: 0, prevented: false, window: native[0].window };
      for (const step of scenario.steps) {
        if (step.verb === "expect") {
          await expectOnPage(page, step, last);
          continue;
        }
        const states = [];
        if (step.verb === "solve") while (native[next]?.step.startsWith("solve: ")) states.push(native[next++]);
        else states.push(native[next++]);
        assert.ok(states.length > 0 && states.every(Boolean), `line ${step.line}: the native run has no state for ${step.verb}`);
        for (const state of states) {
          await perform(page, state.step.replace(/^solve: /, ""));
          ended = (await page.locator("#client").count()) === 0;
          const now = ended ? { said: [], beeps, prevented: true } : await takeSaid(page);
          last = { said: now.said, beeps: now.beeps - beeps, prevented: now.prevented, window: state.window };
          beeps = now.beeps;
          if (!ended) {
            assert.equal(last.beeps, state.beeps, `beeps after ${state.step}`);
            assert.deepEqual(last.said, [state.said, state.cursor].filter(Boolean), `words after ${state.step}`);
          }
          await compare(state);
        }
      }
      assert.equal(next, native.length, "every native state was played");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}
