// The par's search in a Web Worker, on the second module: one position a
// message; each narrower range is posted while it runs, then the result.
import createPar from "./porteno_par.js";

const STATES = ["solved", "proven", "open", "unsolvable"];
let par = null;
let pending = null;
let ticket = 0;
self.portenoParProgress = (low, high) => postMessage({ ticket, final: false, state: "open", low, high, clicks: [] });

function solve(words, nodes) {
  const size = Math.min(words.length, par._porteno_par_input_size());
  par.HEAP32.set(words.subarray(0, size), par._porteno_par_input() >> 2);
  const state = par._porteno_par_solve(words.length, nodes);
  if (state < 0) return { state: "refused", low: 0, high: 0, clicks: [] };
  const clicks = [];
  const at = par._porteno_par_clicks() >> 2;
  for (let i = 0; i < par._porteno_par_click_count(); ++i) clicks.push([par.HEAP32[at + 2 * i], par.HEAP32[at + 2 * i + 1]]);
  return { state: STATES[state], low: par._porteno_par_low(), high: par._porteno_par_high(), clicks };
}

function next() {
  if (!par || !pending) return;
  ({ ticket } = pending);
  const { words, nodes } = pending;
  pending = null;
  postMessage({ ticket, final: true, ...solve(words, nodes) });
}

// Set before the module loads, so a position sent meanwhile waits for it.
self.onmessage = (event) => {
  pending = event.data;
  next();
};
par = await createPar();
next();
