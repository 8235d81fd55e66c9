// A rebuilt site reaches a returning visitor behind ordinary HTTP caching:
// the site is built twice by the build's own script, the second time with a
// change, and served with an hour of freshness, as static hosts serve it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { READY_MS, ROOT, SITE, TOOL_MS, shown, startServer, stopServer, test, useBrowserAndSite, waitReady, watchPage } from "./support.mjs";

const shared = useBrowserAndSite();
const WASM = process.env.PORTENO_WASM ?? resolve(SITE, "..", "wasm");

// The site as make_site.sh puts it together from a source tree; its cache's name.
function buildSite(source, site) {
  const out = execFileSync("bash", [join(ROOT, "src/web/make_site.sh"), source, WASM, site], { encoding: "utf8", timeout: TOOL_MS });
  const digest = out.match(/cache ([0-9a-f]{16})$/m);
  assert.ok(digest, `make_site.sh said: ${out}`);
  return `porteno-${digest[1]}`;
}

// Every file of a built site by its digest, "./" being index.html; the
// worker is not among the files it keeps.
function siteDigests(site) {
  const digests = {};
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (relative(site, path) !== "sw.js") digests[relative(site, path)] = createHash("sha256").update(readFileSync(path)).digest("hex");
    }
  };
  walk(site);
  digests["./"] = digests["index.html"];
  return digests;
}

// What the page's caches hold: each cache's files by their digests.
function cachesHeld(page) {
  return page.evaluate(async () => {
    const held = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      held[name] = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
        const file = request.url.slice(new URL("./", location.href).href.length) || "./";
        held[name][file] = [...digest].map((b) => b.toString(16).padStart(2, "0")).join("");
      }
    }
    return held;
  });
}

// A visit: the page ready, and which build runs it.
async function visit(page, address) {
  await page.goto(address);
  await waitReady(page);
  return page.evaluate(() => document.documentElement.dataset.build ?? "first");
}

test("a rebuilt site runs by the second visit behind an hour of HTTP caching, from a cache of its own files alone", async () => {
  const work = mkdtempSync(join(tmpdir(), "porteno-update-"));
  let local = null;
  const context = await shared.browser.newContext({ viewport: { width: 800, height: 700 } });
  try {
    // A source tree of the page's files over the real pictures, texts and scripts.
    const source = join(work, "source");
    mkdirSync(source);
    cpSync(join(ROOT, "web"), join(source, "web"), { recursive: true });
    for (const name of ["res", "src", "LICENSE"]) symlinkSync(join(ROOT, name), join(source, name));
    const first = buildSite(source, join(work, "first"));
    const main = join(source, "web", "main.js");
    writeFileSync(main, `document.documentElement.dataset.build = "second";\n${readFileSync(main, "utf8")}`);
    const second = buildSite(source, join(work, "second"));
    assert.notEqual(second, first);

    const live = join(work, "live");
    cpSync(join(work, "first"), live, { recursive: true });
    local = await startServer(live, { maxAge: 3600 });
    // A worker that takes a page over marks it, from the page's first script on.
    await context.addInitScript(() => {
      window.takeovers = 0;
      navigator.serviceWorker?.addEventListener("controllerchange", () => ++window.takeovers);
    });
    const page = await context.newPage();
    const problems = watchPage(page);
    const address = `${local.url}?seed=5`;

    assert.equal(await visit(page, address), "first");
    await page.waitForFunction(() => window.takeovers === 1, null, { timeout: READY_MS });
    assert.deepEqual(await cachesHeld(page), { [first]: siteDigests(join(work, "first")) });

    // The host now serves the new build, every file still fresh in the browser's cache.
    rmSync(live, { recursive: true });
    renameSync(join(work, "second"), live);
    await visit(page, address);
    try {
      await page.waitForFunction(() => window.takeovers === 1, null, { timeout: READY_MS });
    } catch {
      assert.fail(`no new worker took the page over within ${READY_MS / 1000} s of a visit to the rebuilt site`);
    }

    assert.equal(await visit(page, address), "second", "the second visit after the rebuild runs the new build");
    assert.deepEqual(await cachesHeld(page), { [second]: siteDigests(live) }, "one cache, holding the new build's files");
    const box = await page.locator("#client").boundingBox();
    await page.mouse.click(box.x + 100.5, box.y + 100.5);
    assert.equal((await shown(page)).status.trim(), "1_click");
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    if (local) await stopServer(local.server);
    rmSync(work, { recursive: true, force: true });
  }
});
