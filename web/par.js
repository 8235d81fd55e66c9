// The par of the board in play, proven in a Web Worker so input never waits
// for the search. Which positions are searched, and how far, is the game's
// own rule (porteno_par_follow); this runs the searches. A result for a
// position left behind is dropped: its worker is ended, and a fresh one
// takes the new position.
const STATES = ["solved", "proven", "open", "unsolvable"];

export function followPar(game, changed) {
  let worker = null;
  let busy = false;
  let clicks = [];

  // What the game knows of the position in play, as the panel shows it.
  const known = () => ({
    state: STATES[game._porteno_par_state()],
    low: game._porteno_par_low(),
    high: game._porteno_par_high(),
    final: game._porteno_par_settled() === 1,
    clicks,
  });

  function start() {
    worker = new Worker(new URL("./par_worker.js", import.meta.url), { type: "module" });
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.ready) return;
      const state = m.state === "refused" ? -1 : STATES.indexOf(m.state);
      if (!game._porteno_par_found(m.ticket, state, m.low, m.high, m.final ? 1 : 0)) return;
      if (m.final) busy = false;
      if (m.clicks.length > 0) clicks = m.clicks;
      changed(known());
    };
    // No worker (a browser without module workers): the game plays on with what is known at once.
    worker.onerror = (event) => {
      event.preventDefault();
      busy = false;
    };
  }

  return {
    follow() {
      const look = game._porteno_par_follow();
      if (look === 0) return;
      clicks = [];
      if (busy && worker) {
        worker.terminate();
        worker = null;
        busy = false;
      }
      if (look === 2) {
        if (!worker) start();
        busy = true;
        const at = game._porteno_par_job() >> 2;
        const words = game.HEAP32.slice(at, at + game._porteno_par_job_size());
        worker.postMessage({ ticket: game._porteno_par_ticket(), words, nodes: game._porteno_par_job_nodes() });
      }
      changed(known());
    },
  };
}
