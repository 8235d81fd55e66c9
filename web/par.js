// The par of the board in play, proven in a Web Worker so input never waits
// for the search; searched again from where the game stands after each event
// that changed it. A result for a position left behind is dropped: its worker
// is ended, and a fresh one takes the new position.
export function followPar(game, changed) {
  let worker = null;
  let busy = false;
  let ticket = 0;
  let last = "";

  function start() {
    worker = new Worker(new URL("./par_worker.js", import.meta.url), { type: "module" });
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.ready || message.ticket !== ticket) return;
      busy = !message.final;
      changed(message);
    };
    // No worker (a browser without module workers): the game plays on without a par.
    worker.onerror = (event) => {
      event.preventDefault();
      busy = false;
    };
  }

  return {
    follow() {
      const at = game._porteno_par_position() >> 2;
      const words = game.HEAP32.slice(at, at + game._porteno_par_position_size());
      const key = words.join(",");
      if (key === last) return;
      last = key;
      ticket += 1;
      if (busy && worker) {
        worker.terminate();
        worker = null;
      }
      if (!worker) start();
      busy = true;
      changed({ ticket, final: false, state: "open", low: 0, high: 0, clicks: [] });
      worker.postMessage({ ticket, words });
    },
  };
}
