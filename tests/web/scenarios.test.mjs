// The play scenarios of tests/scenarios, the ones the play layer and the
// desktop replay, played in the page by real keys and pointer events. After
// every step the page must show what the native core and play layer give
// for it, to the pixel outside the figures' and the status box's text, beep
// as often and say the same words; and what each scenario expects of the
// player's view holds on the page too.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { HEIGHT, WIDTH, cursorAt, nativePlay, openGame, overlayColours, shown, useBrowserAndSite, windowColours, windowDifference } from "./support.mjs";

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
        else all.at(-1).steps.push({ line: i + 1, verb, rest, args: rest.split(/\s+/).filter(Boolean) });
      });
  }
  return all;
}

// The browser's names of the scenario keys.
const KEYS = { Left: "ArrowLeft", Right: "ArrowRight", Up: "ArrowUp", Down: "ArrowDown", Space: "Space", Enter: "Enter", Escape: "Escape", Home: "Home", F1: "F1", Other: "Insert" };

function keyEvent(args) {
  const [name, ...flags] = args;
  const typed = flags.find((f) => f.startsWith("text="))?.slice(5);
  let key = KEYS[name] ?? `Key${name}`;
  if (typed) key = /^[a-z]$/.test(typed) ? `Key${typed.toUpperCase()}` : typed;
  return { key, shift: flags.includes("shift"), ctrl: flags.includes("ctrl"), alt: flags.includes("alt"), repeat: flags.includes("repeat") };
}

async function pressKey(page, args) {
  const k = keyEvent(args);
  if (!k.repeat && [...k.key].length === 1 && k.key > "~") {
    // A kana the keyboard types, where its layout has no key named so.
    const cdp = await page.context().newCDPSession(page);
    try {
      const modifiers = (k.alt ? 1 : 0) | (k.ctrl ? 2 : 0) | (k.shift ? 8 : 0);
      await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: k.key, text: k.key, modifiers });
      await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: k.key, modifiers });
    } finally {
      await cdp.detach();
    }
    return;
  }
  if (!k.repeat) {
    const mods = [k.ctrl && "Control", k.alt && "Alt", k.shift && "Shift"].filter(Boolean);
    await page.keyboard.press([...mods, k.key].join("+"));
    return;
  }
  // A key the system repeats while it is held: only its repeated press.
  await page.evaluate((k) => {
    const named = { Space: [" ", "Space"] };
    const [key, code] = named[k.key] ?? (k.key.startsWith("Key") ? [k.shift ? k.key.slice(3) : k.key.slice(3).toLowerCase(), k.key] : [k.key, k.key]);
    const init = { key, code, shiftKey: k.shift, ctrlKey: k.ctrl, altKey: k.alt, repeat: true, bubbles: true, cancelable: true };
    (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent("keydown", init));
  }, k);
}

async function perform(page, line) {
  const [verb, ...args] = line.split(" ");
  const box = await page.locator("#client").boundingBox();
  const at = (x, y) => [box.x + Number(x) + 0.5, box.y + Number(y) + 0.5];
  if (verb === "key") await pressKey(page, args);
  else if (verb === "click") await page.mouse.click(...at(args[0], args[1]), { button: args[2] === "right" ? "right" : "left" });
  else if (verb === "move" && args[2] === "still") {
    // A move the browser makes up under a pointer that stands still.
    await page.evaluate(([x, y]) => {
      const client = document.getElementById("client");
      client.dispatchEvent(new PointerEvent("pointermove", { clientX: x, clientY: y, bubbles: true }));
    }, at(args[0], args[1]));
  } else if (verb === "move") await page.mouse.move(...at(args[0], args[1]));
  else if (verb === "leave") await page.mouse.move(box.x + WIDTH + 40, box.y + HEIGHT + 40);
  else if (verb === "status") await page.click("#Label2");
  else throw new Error(`no such step: ${line}`);
  // What the step left for later (the block under a cursor that moved) is said by now.
  await page.evaluate(() => new Promise((done) => setTimeout(done)));
}

// What the page said since the last look, and how often it beeped.
async function takeSaid(page) {
  return page.evaluate(() => {
    const said = window.scenarioSaid.splice(0);
    return { said, beeps: Number(document.body.dataset.beeps ?? 0), prevented: window.scenarioPrevented };
  });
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
    default:
      // command, cues, guide-on, guide, mark: the layer's, checked by the pixels and words.
      break;
  }
}

for (const scenario of readScenarios()) {
  test(`scenario ${scenario.file}: ${scenario.name}`, { timeout: 180000 }, async () => {
    const actions = scenario.steps.filter((s) => s.verb !== "expect").map((s) => `${s.verb}${s.rest ? ` ${s.rest}` : ""}`);
    const native = nativePlay(scenario.seed, actions);
    const { context, page, problems } = await openGame(shared.browser, shared.site.url, { seed: scenario.seed });
    try {
      await page.evaluate(() => {
        window.scenarioSaid = [];
        new MutationObserver(() => {
          const now = document.getElementById("news")?.textContent.replace(/\u00a0$/, "");
          if (now) window.scenarioSaid.push(now);
        }).observe(document.getElementById("news"), { childList: true, characterData: true, subtree: true });
        addEventListener("keydown", (e) => (window.scenarioPrevented = e.defaultPrevented));
      });
      // The pointer starts away from the board, so that its first move there moves.
      await page.mouse.move(1, 1);
      let ended = false;
      const compare = async (state) => {
        if (ended) return;
        const d = windowDifference(await windowColours(page), state.window);
        assert.equal(d.count, 0, `after ${state.step}: ${d.count} pixels differ, first at ${d.first}`);
      };
      await compare(native[0]);
      let beeps = 0;
      let next = 1;
      let last = { said: [], beeps: 0, prevented: false };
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
          last = { said: now.said, beeps: now.beeps - beeps, prevented: now.prevented };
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
