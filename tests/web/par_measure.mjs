// Figures for the page, not a test: the time from a new game to its proven par,
// searched in the page's Web Worker, over the layouts a run deals (the same run
// as the native bench_par's: seed 2027).
//   usage: node tests/web/par_measure.mjs   (after make web; LAYOUTS=200 by default)
import { launch, startServer, stopServer } from "./support.mjs";

const LAYOUTS = Number(process.env.LAYOUTS ?? 200);

const sorted = (values) => [...values].sort((a, b) => a - b);
const at = (values, p) => sorted(values)[Math.min(values.length - 1, Math.ceil(p * values.length) - 1)];

const browser = await launch();
const site = await startServer();
try {
  const page = await browser.newPage();
  await page.goto(`${site.url}?seed=2027`);
  await page.waitForFunction(() => document.body.dataset.ready === "1");
  // Each new game's start and its proof, timed in the page itself.
  await page.evaluate(() => {
    window.parTimes = [];
    window.parOpen = 0;
    let started = performance.now();
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.attributeName === "data-layout") started = performance.now();
        else if (document.body.dataset.parSettled === "1") {
          // Settled: proven, or left at its range once the play search reached its end.
          if (/^\d+$/.test(document.body.dataset.par ?? "")) window.parTimes.push(performance.now() - started);
          else window.parOpen += 1;
        }
      }
    }).observe(document.body, { attributes: true, attributeFilter: ["data-layout", "data-par-settled"] });
  });
  const times = [];
  for (let i = 0; i < LAYOUTS; ++i) {
    if (i > 0) {
      const before = await page.evaluate(() => window.parTimes.length + window.parOpen);
      await page.keyboard.press("Alt+g");
      await page.keyboard.press("s");
      await page.waitForFunction((n) => window.parTimes.length + window.parOpen > n, before, { timeout: 120000 });
    } else {
      await page.waitForFunction(() => document.body.dataset.parSettled === "1", null, { timeout: 120000 });
    }
  }
  times.push(...(await page.evaluate(() => window.parTimes)));
  const open = await page.evaluate(() => window.parOpen);
  const within = times.filter((t) => t <= 150).length;
  console.log(`page: ${times.length + open} new layouts; time to a proven par: median ${at(times, 0.5).toFixed(1)} ms, ` +
    `95th percentile ${at(times, 0.95).toFixed(1)} ms, worst ${at(times, 1).toFixed(1)} ms; ` +
    `within 150 ms: ${within} (${((100 * within) / (times.length + open)).toFixed(1)} %); ` +
    `left at a range by the play search's end: ${open}`);
} finally {
  await browser.close();
  await stopServer(site.server);
}
