// Steps of the play scenarios carried out in the page by real keys and
// pointer events, and what the page said and beeped meanwhile.
import assert from "node:assert/strict";
import { HEIGHT, WIDTH, nativePlay, windowColours, windowDifference } from "./support.mjs";

// Records what the page says in its live region and whether it kept each key
// from the browser; the pointer starts away from the board, so that its
// first move there moves.
// The fewest cuts still needed, which the page tells with a cut's news, and
// the par in the solved news are the par's: the native play layer follows no
// par, so they are left out here and checked on their own (par.test.mjs).
export const PAR_WORDS = /(あと\d+(～\d+)?回で解けます。|あと\d+回以上かかります。|もう解けません。|パーは\d+(～\d+|以上)?です。)$/;

export async function listen(page) {
  await page.evaluate((parWords) => {
    window.scenarioSaid = [];
    const left = new RegExp(parWords);
    new MutationObserver(() => {
      const now = document.getElementById("news")?.textContent.replace(/\u00a0$/, "").replace(left, "");
      if (now) window.scenarioSaid.push(now);
    }).observe(document.getElementById("news"), { childList: true, characterData: true, subtree: true });
    addEventListener("keydown", (e) => (window.scenarioPrevented = e.defaultPrevented));
  }, PAR_WORDS.source);
  await page.mouse.move(1, 1);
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

export async function perform(page, line) {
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
  else if (verb === "numeric") {
    // 数値表示 from its menu, by the pointer.
    await page.click("#z_opt");
    await page.click("#z_numeric");
  }
  else throw new Error(`no such step: ${line}`);
  // What the step left for later (the block under a cursor that moved) is said by now,
  // and a cut's news has waited for the par no longer than the page lets it.
  await page.evaluate(() => new Promise((done) => setTimeout(done)));
  await page.waitForFunction(() => !document.body.dataset.newsHeld, null, { timeout: 10000 });
}

// What the page said since the last look, and how often it beeped.
export async function takeSaid(page) {
  return page.evaluate(() => {
    const said = window.scenarioSaid.splice(0);
    return { said, beeps: Number(document.body.dataset.beeps ?? 0), prevented: window.scenarioPrevented };
  });
}


// Plays the steps in the page and holds it, after each, to what the native
// core and play layer give for them: the window to the pixel (outside the
// figures' and the status box's text), the beeps and the words.
export async function playAlong(page, seed, steps) {
  const native = nativePlay(seed, steps);
  await listen(page);
  let beeps = 0;
  const check = async (state) => {
    const d = windowDifference(await windowColours(page), state.window);
    assert.equal(d.count, 0, `after ${state.step}: ${d.count} pixels differ, first at ${d.first}`);
  };
  await check(native[0]);
  for (const state of native.slice(1)) {
    await perform(page, state.step.replace(/^solve: /, ""));
    const now = await takeSaid(page);
    assert.equal(now.beeps - beeps, state.beeps, `beeps after ${state.step}`);
    beeps = now.beeps;
    assert.deepEqual(now.said, [state.said, state.cursor].filter(Boolean), `words after ${state.step}`);
    await check(state);
  }
  return native;
}
