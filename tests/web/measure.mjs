// Figures for the page, not a test: the site's size, the time to the first
// frame over fresh loads, and the time a cut takes with its redraw.
//   usage: node tests/web/measure.mjs   (after make web; make web-bench runs it)
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { SITE, launch, startServer, stopServer } from "./support.mjs";

const LOADS = Number(process.env.LOADS ?? 10);
const CUTS = Number(process.env.CUTS ?? 150);

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

let raw = 0;
let gzip = 0;
let firstLoad = 0;
const all = files(SITE);
for (const file of all) {
  const bytes = readFileSync(file);
  raw += bytes.length;
  const packed = gzipSync(bytes, { level: 9 }).length;
  gzip += packed;
  if (!file.includes(`${SITE}/licences`)) firstLoad += packed;
}
console.log(`site: ${all.length} files, ${(raw / 1024).toFixed(1)} KiB raw, ${(gzip / 1024).toFixed(1)} KiB gzip ` +
  `(${(firstLoad / 1024).toFixed(1)} KiB gzip without the licence texts)`);

const browser = await launch();
const site = await startServer();
try {
  const frames = [];
  for (let i = 0; i < LOADS; ++i) {
    // A new context each time: nothing cached, no service worker yet.
    const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
    const page = await context.newPage();
    await page.goto(`${site.url}?seed=${i + 1}`);
    await page.waitForFunction(() => document.body.dataset.ready === "1");
    frames.push(await page.evaluate(() => performance.getEntriesByName("porteno-first-frame")[0].startTime));
    await context.close();
  }
  console.log(`first frame after navigation start, ${LOADS} fresh loads: median ${median(frames).toFixed(1)} ms ` +
    `(min ${Math.min(...frames).toFixed(1)}, max ${Math.max(...frames).toFixed(1)})`);

  // Cuts through the page's own press handler: the core's cut, the RGBA copy,
  // putImageData, the controls and the reader's texts. Each press goes to a
  // block the reader's list calls cuttable, so that every press is a cut.
  const context = await browser.newContext({ viewport: { width: 800, height: 700 } });
  const page = await context.newPage();
  await page.goto(`${site.url}?seed=2026`);
  await page.waitForFunction(() => document.body.dataset.ready === "1");
  const times = await page.evaluate((cuts) => {
    const surface = document.getElementById("surface");
    const box = surface.getBoundingClientRect();
    const out = [];
    for (let i = 0; i < cuts; ++i) {
      const item = [...document.querySelectorAll("#reader-blocks li")].find(
        (li) => li.getAttribute("aria-description") === "次の色で分割できます" && /幅(\d{2,}) 高さ(\d{2,})/.test(li.textContent),
      );
      if (!item) break;
      const [l, t, w, h] = item.textContent.match(/-?\d+/g).map(Number);
      const event = new PointerEvent("pointerdown", {
        bubbles: true,
        button: 0,
        clientX: box.left + l + Math.floor(w / 2) + 0.5,
        clientY: box.top + t + Math.floor(h / 2) + 0.5,
      });
      const start = performance.now();
      surface.dispatchEvent(event);
      out.push(performance.now() - start);
    }
    return out;
  }, CUTS);
  const status = await page.locator("#Label2").textContent();
  // The page's clock is coarse (whole milliseconds here), so the mean over all cuts says more than the median.
  const mean = times.reduce((sum, t) => sum + t, 0) / times.length;
  console.log(`a cut with its redraw, ${times.length} cuts (status now "${status}"): mean ${(mean * 1000).toFixed(0)} µs, ` +
    `median ${(median(times) * 1000).toFixed(0)} µs, max ${(Math.max(...times) * 1000).toFixed(0)} µs`);
  await context.close();
} finally {
  await browser.close();
  await stopServer(site.server);
}
