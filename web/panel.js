// The results beside the game (below it on a narrow screen): the layout in
// play or the game just solved, its par, cuts, attempts, best and the day's
// streak, the line to share with a copy button, and a link to today's layout.
// Every figure and text comes from the game's own score (score_exports.cpp);
// this only lays them out, keeps the records in localStorage and the address
// on the layout in play.

const STORE_KEY = "porteno-records";
const ZOOM_KEY = "porteno-zoom";
const ZOOMS = [1, 2, 3];
// The play layer's keys for the results, and its commands for them (keys.h).
const COMMAND = { results: 12, again: 13, today: 14, replay: 15 };

// The local date as YYYYMMDD, the day's layout number.
function today() {
  const now = new Date();
  return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
}
const isoDate = (n) => `${Math.floor(n / 10000)}-${String(Math.floor(n / 100) % 100).padStart(2, "0")}-${String(n % 100).padStart(2, "0")}`;

// Storage may be blocked (a private window, a policy): the records then last for the visit.
function load(key = STORE_KEY) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}
function store(text, key = STORE_KEY) {
  try {
    localStorage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}

function element(tag, attributes = {}, parent = null) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (parent) parent.append(e);
  return e;
}

let started = null;

// The par worker's answer for the position in play (par.js): before the first cut
// it is the layout's own par. Answers before the panel starts wait for none.
export function parFound(result) {
  if (!started) return;
  // A solution from the start, for the replay; the last few layouts' kept.
  const g = started.game;
  if (result.state === "proven" && result.clicks.length > 0 && g._porteno_par_cuts() === 0) {
    started.clicks.set(`${g._porteno_score_number_high() >>> 0}:${g._porteno_score_number_low() >>> 0}`, result.clicks);
    while (started.clicks.size > 4) started.clicks.delete(started.clicks.keys().next().value);
  }
  g._porteno_score_par_known();
  started.show();
}

export function startPanel(game, text, run, zoomed = () => {}, say = () => {}) {
  const str = (pointer) => game.UTF8ToString(pointer);
  const handIn = (value) => {
    game._porteno_text_begin();
    for (let i = 0; i < value.length; ++i) game._porteno_text_unit(value.charCodeAt(i));
  };

  const saved = load();
  if (saved !== null) {
    handIn(saved);
    const bad = game._porteno_records_load();
    if (bad !== 0) console.warn(bad < 0 ? "porteno: the stored records were not readable" : `porteno: ${bad} stored records were not readable`);
  }

  const panel = element("aside", { id: "panel", "aria-label": text("score.window") });
  // Right after the game, so that on a narrow screen it comes before the help.
  document.getElementById("fit").after(panel);
  const list = element("dl", {}, panel);
  const row = (key, id) => {
    element("dt", {}, list).textContent = text(key);
    return element("dd", { id }, list);
  };
  const values = {
    layout: row("score.row_layout", "panel-layout"),
    par: row("score.row_par", "panel-par"),
    cuts: row("score.row_cuts", "panel-cuts"),
    attempts: row("score.row_attempts", "panel-attempts"),
    best: row("score.row_best", "panel-best"),
    streak: row("score.row_streak", "panel-streak"),
  };
  const laps = element("p", { id: "panel-laps" }, panel);
  laps.hidden = true;
  const share = element("p", { id: "panel-share", class: "share" }, panel);
  const copy = element("button", { id: "panel-copy", type: "button" }, panel);
  copy.textContent = text("score.copy").replace(/\(&.*\)$/, "");
  const copied = element("span", { id: "panel-copied" }, panel);
  const todayLink = element("p", {}, panel);
  const link = element("a", { id: "panel-today" }, todayLink);
  link.textContent = text("score.today");
  // The zoom for a large screen, kept like the marks; ×1 until chosen.
  let zoom = ZOOMS.includes(Number(load(ZOOM_KEY))) ? Number(load(ZOOM_KEY)) : 1;
  const zooms = element("fieldset", { id: "panel-zoom" }, panel);
  element("legend", {}, zooms).textContent = text("score.zoom");
  for (const z of ZOOMS) {
    const label = element("label", {}, zooms);
    const radio = element("input", { type: "radio", name: "panel-zoom", value: String(z), id: `panel-zoom-${z}` }, label);
    radio.checked = z === zoom;
    label.append(`×${z} `);
    radio.addEventListener("change", () => {
      zoom = z;
      store(String(z), ZOOM_KEY);
      document.body.classList.toggle("zoomed", zoom > 1);
      zoomed();
    });
  }
  document.body.classList.toggle("zoomed", zoom > 1);

  // The par replay: a game core of its own, drawn here and never on the board.
  const replayButton = element("button", { id: "panel-replay", type: "button" }, panel);
  replayButton.textContent = text("score.replay").replace(/\(&.*\)$/, "");
  const width = game._porteno_client_width(), height = game._porteno_client_height();
  const replayCanvas = element("canvas", { id: "panel-replay-board", width: String(width), height: String(height), role: "img" }, panel);
  replayCanvas.setAttribute("aria-label", text("score.replay").replace(/\(&.*\)$/, ""));
  replayCanvas.hidden = true;
  const clicks = new Map();
  let replayTimer = null;
  const shownKey = () => `${game._porteno_score_shown(5, 0) >>> 0}:${game._porteno_score_shown(6, 0) >>> 0}`;
  function drawReplay() {
    const pixels = new Uint8ClampedArray(game.HEAPU8.buffer, game._porteno_replay_rgba(), width * height * 4);
    replayCanvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
  }
  function replay() {
    const steps = clicks.get(shownKey());
    if (!steps) return;
    clearInterval(replayTimer);
    game._porteno_replay_start(game._porteno_score_shown(5, 0) >>> 0, game._porteno_score_shown(6, 0) >>> 0);
    replayCanvas.hidden = false;
    drawReplay();
    replayCanvas.dataset.cuts = "0";
    replayCanvas.dataset.solved = "0";
    let next = 0;
    replayTimer = setInterval(() => {
      if (next >= steps.length) {
        clearInterval(replayTimer);
        return;
      }
      const [x, y] = steps[next++];
      game._porteno_replay_click(x, y);
      drawReplay();
      replayCanvas.dataset.cuts = String(next);
      replayCanvas.dataset.solved = String(game._porteno_replay_solved());
    }, 600);
  }
  replayButton.addEventListener("click", replay);

  copy.addEventListener("click", async () => {
    try {
      await navigator.clipboard.writeText(share.textContent);
      copied.textContent = text("score.copied");
      say(copied.textContent);
    } catch {
      // No clipboard here: the line is selected for the player to copy.
      const range = document.createRange();
      range.selectNodeContents(share);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    }
  });

  const base = () => location.origin + location.pathname;
  const count = (n) => (n > 0 ? text("score.count", n) : text("score.none"));

  function show() {
    const day = today();
    values.layout.textContent = str(game._porteno_score_name());
    values.par.textContent = str(game._porteno_score_par_text());
    values.cuts.textContent = text("score.count", game._porteno_score_shown(0, day));
    values.attempts.textContent = count(game._porteno_score_shown(1, day));
    values.best.textContent = count(game._porteno_score_shown(2, day));
    values.streak.textContent = text("score.days", game._porteno_score_shown(3, day));
    handIn(base());
    laps.textContent = str(game._porteno_score_laps());
    laps.hidden = laps.textContent === "";
    const line = str(game._porteno_score_share_line());
    if (share.textContent !== line) copied.textContent = "";
    share.textContent = line;
    share.hidden = copy.hidden = line === "";
    link.href = `${base()}?day=${isoDate(day)}`;
    replayButton.disabled = !clicks.has(shownKey());
  }

  // The address names the layout in play, so a reload or a shared link deals it again.
  function name() {
    const number = (BigInt(game._porteno_score_number_high() >>> 0) << 32n) | BigInt(game._porteno_score_number_low() >>> 0);
    const params = new URLSearchParams(location.search);
    params.delete("seed");
    params.delete("day");
    const n = Number(number);
    if (game._porteno_score_is_day()) params.set("day", isoDate(n));
    else params.set("seed", number.toString());
    history.replaceState(history.state, "", `${location.pathname}?${params}${location.hash}`);
  }

  function refresh() {
    const changed = game._porteno_score_observe(today());
    if (changed & 1) name();
    if (changed & 8) store(str(game._porteno_records_text()));
    show();
  }

  function command(c) {
    if (c === COMMAND.results) {
      panel.scrollIntoView({ block: "nearest" });
      // What P says goes to the page's one live region.
      say(str(game._porteno_score_spoken(today())));
    } else if (c === COMMAND.again) {
      run(() => game._porteno_score_again());
      store(str(game._porteno_records_text()));
    } else if (c === COMMAND.today) {
      const day = today();
      const inPlay = game._porteno_score_number_high() === 0 && game._porteno_score_number_low() >>> 0 === day;
      if (inPlay) return command(COMMAND.again);
      game._porteno_score_deal_next(0, day);
      run(() => game._porteno_command(0));
    } else if (c === COMMAND.replay) {
      replay();
    }
  }

  started = { game, show, clicks };
  refresh();
  return { refresh, command, zoom: () => zoom };
}
