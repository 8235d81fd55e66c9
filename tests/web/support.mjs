// What the browser tests share: the served site, the browser, the native
// tools that draw and plan, and a record of everything that went wrong on a page.
import { execFileSync } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test as nodeTest } from "node:test";
import { chromium } from "playwright-core";
import { serve } from "../../src/web/serve.mjs";

export const WIDTH = 451;
export const HEIGHT = 353;
export const ROOT = fileURLToPath(new URL("../..", import.meta.url));
export const SITE = process.env.PORTENO_SITE ?? resolve("build-web/site");
export const TOOLS = process.env.PORTENO_TOOLS ?? resolve("build");
export const SHOTS = process.env.PORTENO_SHOTS ?? resolve(SITE, "..", "shots");
// Bounds, so that a page that never gets ready fails its test with a message
// instead of holding the run: for the page to be ready, for a whole test, and
// for a native tool, whose wait no test timeout can break into.
export const READY_MS = 15000;
export const TEST_MS = 120000;
export const TOOL_MS = 60000;
export const DISPLAY_COLOURS = [
  0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xc0c0c0,
  0x808080, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff,
];

// The system's Chromium: PORTENO_CHROMIUM, or the first on PATH.
export function chromiumPath() {
  if (process.env.PORTENO_CHROMIUM) return process.env.PORTENO_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error("no chromium on PATH (tools/install-deps installs it)");
}

// Every browser test, bounded: node:test's own timeout fails it by name.
export function test(name, options, fn) {
  if (typeof options === "function") [options, fn] = [{}, options];
  return nodeTest(name, { timeout: TEST_MS, ...options }, fn);
}

// Headless, and without the background traffic a closed network refuses.
export function launch() {
  return chromium.launch(launchOptions());
}

export function launchOptions() {
  return {
    executablePath: chromiumPath(),
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  };
}

// Every server a test starts is stopped after the file's last test at the
// latest: one a timed-out test left listening would keep the run alive.
const servers = new Set();

export async function startServer(dir = SITE, options = {}) {
  const site = await serve(dir, 0, options);
  servers.add(site.server);
  return site;
}

export function stopServer(server) {
  servers.delete(server);
  server.closeAllConnections?.();
  return new Promise((done) => server.close(done));
}

// One browser and one server for all the tests of a file, started before the
// first and ended after the last: their fields are set once the tests run.
export function useBrowserAndSite() {
  const shared = { browser: null, site: null };
  before(
    async () => {
      shared.browser = await launch();
      shared.site = await startServer();
    },
    { timeout: TEST_MS },
  );
  after(
    async () => {
      // The browser first: its end ends any wait a timed-out test left.
      await shared.browser?.close();
      await Promise.all([...servers].map(stopServer));
    },
    { timeout: TEST_MS },
  );
  return shared;
}

// A page of the game, and everything it reported that a player should never see.
export async function openGame(browser, base, { seed, context: options = {}, query = "" } = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 700 }, ...options });
  const page = await context.newPage();
  const problems = watchPage(page);
  try {
    await page.goto(`${base}${seed === undefined ? "" : `?seed=${seed}`}${query}`);
    await waitReady(page);
  } catch (error) {
    await context.close();
    throw new Error([error.message, ...problems].join("\n"));
  }
  return { context, page, problems };
}

// Everything a page reports that a player should never see, as it comes.
export function watchPage(page) {
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return problems;
}

export async function waitReady(page) {
  try {
    await page.waitForFunction(() => document.body.dataset.ready === "1", null, { timeout: READY_MS });
  } catch (error) {
    throw new Error(`the page at ${page.url()} was not ready within ${READY_MS / 1000} s: ${error.message}`);
  }
}

// The texts table's entries whose keys begin with prefix, read from the source.
export function tableTexts(prefix) {
  const table = new TextDecoder("shift_jis", { fatal: true }).decode(readFileSync(join(ROOT, "res/texts.sjis")));
  const texts = {};
  for (const line of table.split("\n")) {
    const at = line.indexOf("=");
    if (at > 0 && !line.startsWith("#") && line.startsWith(prefix)) texts[line.slice(0, at)] = line.slice(at + 1);
  }
  return texts;
}

// The canvas as display colour numbers, one hex digit a pixel, row by row;
// "?" for a colour that is none of the sixteen.
export function canvasColours(page) {
  return page.evaluate((palette) => {
    // Read through a copy, so that the page's own canvas is never read back.
    const canvas = document.getElementById("surface");
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext("2d", { willReadFrequently: true });
    copy.drawImage(canvas, 0, 0);
    const data = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    const index = new Map(palette.map((rgb, i) => [rgb, i.toString(16)]));
    let out = "";
    for (let i = 0; i < data.length; i += 4) out += index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) ?? "?";
    return out;
  }, DISPLAY_COLOURS);
}

// The canvas as a PNG, the board exactly as drawn.
export async function canvasPng(page) {
  const url = await page.evaluate(() => document.getElementById("surface").toDataURL("image/png"));
  return Buffer.from(url.slice(url.indexOf(",") + 1), "base64");
}

// What the native core draws for the seed: the new game, then one state per event.
export function nativeStates(seed, events) {
  const out = execFileSync(join(TOOLS, "tests/web/surface_dump"), [String(seed)], {
    input: events.map((e) => (e === "count" ? "count" : `${e[0]} ${e[1]}`)).join("\n") + "\n",
    maxBuffer: 64 << 20,
    encoding: "utf8",
    timeout: TOOL_MS,
  });
  return out.trimEnd().split("\n");
}

// The presses that solve a fresh layout, planned from a picture of the
// client area by the same planner the desktop's whole-game test uses.
export function planFromPicture(png) {
  const dir = mkdtempSync(join(tmpdir(), "porteno-plan-"));
  let out;
  try {
    const file = join(dir, "client.png");
    writeFileSync(file, png);
    out = execFileSync(join(TOOLS, "tests/e2e_game/plan_game"), [file], { encoding: "utf8", timeout: TOOL_MS });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  return out
    .trim()
    .split("\n")
    .map((line) => line.split(" ").map(Number));
}

export async function saveShot(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: join(SHOTS, `${name}.png`) });
}

// The game's own state as the page shows it.
export function shown(page) {
  return page.evaluate(() => ({
    status: document.getElementById("Label2").textContent,
    figures: [0, 1, 2, 3, 4, 5].map((i) => document.getElementById(`Label1_${i}`).textContent),
    figureColours: [0, 1, 2, 3, 4, 5].map((i) => getComputedStyle(document.getElementById(`Label1_${i}`)).color),
    dialog: !document.getElementById("dialog").hidden,
    title: !document.getElementById("Image2").hidden,
    blocks: document.querySelectorAll("#reader-blocks li").length,
  }));
}

// The overlay the page draws over the board (cursor, guide, marks, cues) as
// display colour numbers, one hex digit a pixel, "." where it leaves the
// board to show through, "?" for a colour that is none of the sixteen.
export function overlayColours(page) {
  return page.evaluate((palette) => {
    const canvas = document.getElementById("overlay");
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext("2d", { willReadFrequently: true });
    copy.drawImage(canvas, 0, 0);
    const data = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    const index = new Map(palette.map((rgb, i) => [rgb, i.toString(16)]));
    let out = "";
    for (let i = 0; i < data.length; i += 4) {
      out += data[i + 3] === 0 ? "." : data[i + 3] === 255 ? (index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) ?? "?") : "?";
    }
    return out;
  }, DISPLAY_COLOURS);
}

// The keyboard's cut cursor, read off the cross the page draws: black arms
// of five pixels each way, two from the centre, edged in white.
export async function cursorAt(page) {
  const o = await overlayColours(page);
  const at = (x, y) => (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT ? "" : o[y * WIDTH + x]);
  const arms = (x, y) => {
    for (let d = 2; d <= 6; ++d) {
      for (const [dx, dy] of [[-d, 0], [d, 0], [0, -d], [0, d]]) {
        if (at(x + dx, y + dy) !== "0") return false;
        if (at(x + dx + (dy ? 1 : 0), y + dy + (dx ? 1 : 0)) !== "f" || at(x + dx - (dy ? 1 : 0), y + dy - (dx ? 1 : 0)) !== "f") return false;
      }
    }
    return true;
  };
  for (let y = 0; y < HEIGHT; ++y) for (let x = 0; x < WIDTH; ++x) if (o[y * WIDTH + x] === "0" && arms(x + 2, y)) return [x + 2, y];
  return null;
}

// The client area as the screen shows it, at pixel ratio 1, with the text of
// the figures and the status box taken out, as display colour numbers ("?"
// for a colour that is none of the sixteen). An open menu and the dialog,
// windows of their own on the desktop, are left out too.
export async function windowColours(page) {
  const hide = await page.addStyleTag({
    content: ".figure, #Label2 { color: transparent !important; } .menu-list, #dialog { opacity: 0 !important; }",
  });
  try {
    const shot = await page.locator("#client").screenshot();
    return await page.evaluate(
      async ({ b64, palette }) => {
        const image = new Image();
        image.src = `data:image/png;base64,${b64}`;
        await image.decode();
        const g = new OffscreenCanvas(image.width, image.height).getContext("2d", { willReadFrequently: true });
        g.drawImage(image, 0, 0);
        const data = g.getImageData(0, 0, image.width, image.height).data;
        const index = new Map(palette.map((rgb, i) => [rgb, i.toString(16)]));
        let out = "";
        for (let i = 0; i < data.length; i += 4) out += index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) ?? "?";
        return out;
      },
      { b64: shot.toString("base64"), palette: DISPLAY_COLOURS },
    );
  } finally {
    await hide.evaluate((style) => style.remove());
  }
}

// Where a window raster differs from the native one, which leaves out ("x")
// what it does not draw itself: the pictures and the status box's face.
export function windowDifference(got, want) {
  let count = 0;
  let first = null;
  for (let i = 0; i < want.length; ++i) {
    if (want[i] === "x" || got[i] === want[i]) continue;
    ++count;
    first ??= `(${i % WIDTH}, ${Math.floor(i / WIDTH)}): ${got[i]} not ${want[i]}`;
  }
  return got.length === want.length ? { count, first } : { count: -1, first: `${got.length} pixels, not ${want.length}` };
}

// What the native core and play layer give for the seed and the steps of a
// play scenario: the new game, then one state per step (a solve as the
// steps it made), each with its beeps, its words and news, the block under
// a cursor that moved, and the window raster.
export function nativePlay(seed, steps) {
  const out = execFileSync(join(TOOLS, "tests/web/surface_dump"), ["--play", String(seed)], {
    input: steps.join("\n") + "\n",
    maxBuffer: 256 << 20,
    encoding: "utf8",
  });
  const lines = out.split("\n");
  const states = [];
  for (let i = 0; i + 2 < lines.length; i += 3) {
    const [beeps, said, cursor] = lines[i + 1].slice("said ".length).split("\t");
    states.push({ step: lines[i].slice("step ".length), beeps: Number(beeps), said, cursor, window: lines[i + 2] });
  }
  return states;
}

// Blocks as the board shows them: each colour's face spans its block's inside
// less two units each side (a fresh layout has one block of each colour).
export function blocksFromColours(colours, boardRight = WIDTH - 113, boardBottom = HEIGHT - 7) {
  const blocks = [];
  for (let k = 0; k < 6; ++k) {
    const face = (9 + k).toString(16);
    let [minX, minY, maxX, maxY] = [Infinity, Infinity, -1, -1];
    for (let y = 8; y < boardBottom; ++y) {
      for (let x = 8; x < boardRight; ++x) {
        if (colours[y * WIDTH + x] !== face) continue;
        minX = Math.min(minX, x);
        minY = Math.min(minY, y);
        maxX = Math.max(maxX, x);
        maxY = Math.max(maxY, y);
      }
    }
    blocks.push({ colour: k, left: minX - 2, top: minY - 2, right: maxX + 2, bottom: maxY + 2 });
  }
  return blocks;
}
