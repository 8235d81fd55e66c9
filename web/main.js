// The page's front end: routes the player's input into the game core and
// mirrors its surface and control models onto the canvas and the elements.
import { parFound, startPanel } from "./panel.js";
import { followPar } from "./par.js";

const MARKS_KEY = "porteno.marks";

const $ = (id) => document.getElementById(id);
// Set when the note has taken the game's place: the handlers then leave
// every event to the page.
let ended = false;
// Whatever stops the start-up short leaves the note, not a blank page.
const startFailed = () => showNote("page.load_failed", "page.reload", { alert: true });
addEventListener("error", () => {
  if (document.body.dataset.ready !== "1") startFailed();
});
const client = $("client");
const canvas = $("surface");
const context = canvas.getContext("2d", { alpha: false });
const dialog = $("dialog");
const backdrop = $("backdrop");

// The layout the address names, read by the desktop's rule: ?seed=N lays the
// puzzles out as --seed N does, ?day=YYYY-MM-DD and ?daily start with the day's
// layout as --day and --daily do. A text that names none is said, and the
// player gets a new board.
function layoutFromAddress(game) {
  const query = new URLSearchParams(location.search);
  const read = (value, date) => {
    game._porteno_read_begin();
    for (let i = 0; i < value.length; ++i) game._porteno_read_unit(value.charCodeAt(i));
    return (date ? game._porteno_read_date() : game._porteno_read_number()) === 0;
  };
  const number = () => (BigInt(game._porteno_read_high() >>> 0) << 32n) | BigInt(game._porteno_read_low() >>> 0);
  const shown = (value) => (value.length > 40 ? value.slice(0, 40) + "…" : value);
  const day = query.get("day") ?? (query.has("daily") ? localDate(new Date()) : null);
  if (query.has("seed") && day !== null) return { fixed: 0, refused: ["par_two_layouts"] };
  if (query.has("seed")) {
    const value = query.get("seed");
    return read(value, false) ? { fixed: 1, number: number() } : { fixed: 0, refused: ["par_bad_seed", shown(value)] };
  }
  if (day !== null) return read(day, true) ? { fixed: 2, number: number() } : { fixed: 0, refused: ["par_bad_day", shown(day)] };
  return { fixed: 0 };
}

function localDate(now) {
  const two = (n) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

let audio = null;
function beep() {
  // Counted on the page as well, where a silent browser or a test can see it.
  document.body.dataset.beeps = String(Number(document.body.dataset.beeps || 0) + 1);
  // No sound where the browser has no Web Audio; the game goes on.
  if (typeof AudioContext !== "function") return;
  audio ??= new AudioContext();
  const tone = audio.createOscillator();
  const level = audio.createGain();
  tone.frequency.value = 880;
  level.gain.value = 0.15;
  tone.connect(level).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + 0.12);
}

let dialogPlace = null;
const host = {
  busy: (busy) => client.classList.toggle("busy", busy),
  beep,
  quit,
  showDialog: (left, top) => {
    dialogPlace = { left, top };
  },
  screenWidth: () => screen.width || WIDTH,
  screenHeight: () => screen.height || HEIGHT,
};

const game = await loadGame();
// The client area the core draws, and the dialog's outer width.
const WIDTH = game._porteno_client_width();
const HEIGHT = game._porteno_client_height();
const DIALOG_WIDTH = game._porteno_dialog_width();
const address = layoutFromAddress(game);
const first = address.number ?? 0n;
game._porteno_start(address.fixed, Number(first >> 32n), Number(first & 0xffffffffn));
// The number of the layout in play, and its par.
function followGame() {
  document.body.dataset.layout = String((BigInt(game._porteno_layout_high() >>> 0) << 32n) | BigInt(game._porteno_layout_low() >>> 0));
  par.follow();
}
// The par of the board in play, as the page's panel shows it: "5", a range "5-7" or "5-", "solved", "unsolvable".
const par = followPar(game, (r) => {
  const said = { solved: "solved", unsolvable: "unsolvable" }[r.state];
  const range = r.low === 0 ? "" : `${r.low}-${r.high || ""}`;
  document.body.dataset.par = said ?? (r.state === "proven" ? String(r.low) : range);
  document.body.dataset.parClicks = r.clicks.map((c) => c.join(" ")).join(",");
  parFound(r);
  document.body.dataset.parSettled = r.final ? "1" : "";
  // A cut's news waiting for this par is told with it.
  if (r.final && newsHeld()) say("", true);
});
followGame();

const texts = new Map();
for (let i = 0, n = game._porteno_text_count(); i < n; ++i) {
  texts.set(game.UTF8ToString(game._porteno_text_key(i)), game.UTF8ToString(game._porteno_text_value(i)));
}
const text = (key, ...args) => args.reduce((t, a, i) => t.replaceAll(`%${i + 1}`, String(a)), texts.get(key) ?? "");
dialog.setAttribute("aria-label", text("form2_caption"));
dialog.querySelector(".title").textContent = text("form2_caption");
$("heading").textContent = text("caption");
client.setAttribute("aria-label", text("a11y_board"));
if (address.refused) {
  const note = document.createElement("p");
  note.id = "address-note";
  note.setAttribute("role", "alert");
  note.textContent = text(...address.refused);
  $("window").before(note);
}
const caption = (i) => game.UTF8ToString(game._porteno_caption(i));
const panel = startPanel(game, text, run, () => fitWidth(), (words) => say(words));
const colourOf = (rgb) => "#" + rgb.toString(16).padStart(6, "0");

// --- The surface ---------------------------------------------------------------

let frame = null;
function drawSurface() {
  const count = game._porteno_sync();
  if (count === 0) return;
  const pointer = game._porteno_rgba();
  if (!frame || frame.pointer !== pointer || frame.image.data.buffer !== game.HEAPU8.buffer) {
    const pixels = new Uint8ClampedArray(game.HEAPU8.buffer, pointer, WIDTH * HEIGHT * 4);
    frame = { pointer, image: new ImageData(pixels, WIDTH, HEIGHT) };
  }
  const rects = new Int32Array(game.HEAP32.buffer, game._porteno_dirty_rects(), count * 4);
  for (let i = 0; i < count * 4; i += 4) {
    context.putImageData(frame.image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
  }
}

// --- The controls ----------------------------------------------------------------

// The game's controls by their number in its models: the figures 0 to 5, the
// status box 6, the swatches 7 to 12, the gauge's pictures 13 and 14, the title 15.
const figures = [0, 1, 2, 3, 4, 5].map((i) => $(`Label1_${i}`));
const swatches = [0, 1, 2, 3, 4, 5].map((i) => $(`Shape1_${i}`));
const status = $("Label2");
const title = $("Image2");
const controls = [...figures, status, ...swatches, $("Image1_0"), $("Image1_1"), title];
const LEFT = 0, TOP = 1, CONTROL_WIDTH = 2, CONTROL_HEIGHT = 3, VISIBLE = 4, FACE = 5;
const model = (i, field) => game._porteno_control(i, field);

function setText(element, value) {
  if (element.textContent !== value) element.textContent = value;
}
function setStyle(element, property, value) {
  if (element.style[property] !== value) element.style[property] = value;
}

// Where the game put each control, and the colour it fills a label or a swatch with.
function placeControls() {
  controls.forEach((element, i) => {
    setStyle(element, "left", `${model(i, LEFT)}px`);
    setStyle(element, "top", `${model(i, TOP)}px`);
    if (element.tagName !== "IMG") {
      setStyle(element, "width", `${model(i, CONTROL_WIDTH)}px`);
      setStyle(element, "height", `${model(i, CONTROL_HEIGHT)}px`);
      setStyle(element, "lineHeight", `${model(i, CONTROL_HEIGHT)}px`);
      setStyle(element, "background", colourOf(model(i, FACE)));
    }
  });
}

function syncControls() {
  placeControls();
  for (let i = 0; i < 6; ++i) {
    setText(figures[i], caption(i));
    setStyle(figures[i], "color", colourOf(game._porteno_text_colour(i)));
    swatches[i].hidden = !model(7 + i, VISIBLE);
  }
  setText(status, caption(6));
  setStyle(status, "color", colourOf(game._porteno_text_colour(6)));
  title.hidden = !model(15, VISIBLE);
  menuItems.z_numeric.setAttribute("aria-checked", game._porteno_numeric_checked() ? "true" : "false");
  syncReader();
  drawOverlay();
}

// --- What a screen reader reads -----------------------------------------------

const said = (f, ...args) => game.UTF8ToString(f(...args));
const reader = { status: $("reader-status"), figures: $("reader-figures"), swatches: $("reader-swatches"), blocks: $("reader-blocks") };
reader.blocks.setAttribute("aria-label", text("a11y_board"));
reader.figures.setAttribute("aria-label", text("page_figures"));
reader.swatches.setAttribute("aria-label", text("page_swatches"));
title.alt = text("caption");
title.setAttribute("aria-description", said(game._porteno_rules_text));
let boardShown = "";

// The list keeps its items: a cut renames a block, adds one and changes which
// blocks the next colour can cut, and only those items are touched.
function syncList(list, entries) {
  while (list.children.length > entries.length) list.lastElementChild.remove();
  while (list.children.length < entries.length) list.append(document.createElement("li"));
  entries.forEach(([name, description], i) => {
    const item = list.children[i];
    if (item.textContent !== name) item.textContent = name;
    if (description === undefined) item.removeAttribute("aria-description");
    else if (item.getAttribute("aria-description") !== description) item.setAttribute("aria-description", description);
  });
}

function syncReader() {
  setText(reader.status, said(game._porteno_status_name));
  syncList(reader.figures, [0, 1, 2, 3, 4, 5].map((k) => [said(game._porteno_figure_name, k)]));
  syncList(reader.swatches, [0, 1, 2, 3, 4, 5].map((k) => [said(game._porteno_swatch_name, k)]));
  const blocks = [];
  for (let slot = 1, last = game._porteno_blocks(); slot <= last; ++slot)
    blocks.push([said(game._porteno_block_name, slot), said(game._porteno_block_description, slot)]);
  syncList(reader.blocks, blocks);
  const board = said(game._porteno_board_state);
  if (board !== boardShown) {
    boardShown = board;
    reader.blocks.setAttribute("aria-description", board);
    client.setAttribute("aria-description", board + said(game._porteno_keys_text));
  }
}

// The news, in the one live region. A line said again is told again.
const news = $("news");
let newsShown = "";
let parWait = 0;
function newsHeld() {
  return game._porteno_news_held() === 1;
}
// `release`: tell the cut's news that waits for the par, with what is known of it now.
function say(words, release = false) {
  // Other news goes after it, in the same piece: a reader may drop a piece
  // that a newer one overtakes.
  if (newsHeld() && (words || release)) {
    clearTimeout(parWait);
    parWait = 0;
    words = said(game._porteno_news_release) + words;
    delete document.body.dataset.newsHeld;
  }
  if (!words) return;
  newsShown = words === newsShown.trimEnd() && !newsShown.endsWith("\u00a0") ? `${words}\u00a0` : words;
  news.textContent = newsShown;
}

// The block under the cursor, told once the cursor rests.
let cursorTold = 0;
function tellCursor() {
  clearTimeout(cursorTold);
  cursorTold = setTimeout(() => say(said(game._porteno_cursor_text)));
}

// --- The overlay: cursor, guide, marks and cues, as the play layer fills them -----

const overlay = $("overlay").getContext("2d");
let fillsShown = new Int32Array(0);
function drawOverlay() {
  const count = game._porteno_overlay();
  const fills = new Int32Array(game.HEAP32.buffer, game._porteno_overlay_fills(), count * 5);
  if (fills.length === fillsShown.length && fills.every((v, i) => v === fillsShown[i])) return;
  fillsShown = fills.slice();
  overlay.clearRect(0, 0, WIDTH, HEIGHT);
  for (let i = 0; i < fills.length; i += 5) {
    overlay.fillStyle = colourOf(fills[i + 4]);
    overlay.fillRect(fills[i], fills[i + 1], fills[i + 2], fills[i + 3]);
  }
}

function storeMarks() {
  try {
    localStorage.setItem(MARKS_KEY, game._porteno_marks_on() ? "1" : "0");
  } catch {
    // Not kept where storage is refused; the marks still show.
  }
}

try {
  game._porteno_marks(localStorage.getItem(MARKS_KEY) === "1" ? 1 : 0);
} catch {
  // Storage refused (a private window): the marks start off and are not kept.
}
// ?marks, as the desktop's --marks: the marks from the first visit on, and kept.
if (new URLSearchParams(location.search).has("marks") && !game._porteno_marks_on()) {
  game._porteno_marks(1);
  storeMarks();
}

// --- Events into the game ------------------------------------------------------

// Every event ends as the desktop's does: the game ran, then the screen shows
// it, and what changed is told.
function run(handler) {
  if (ended) return;
  const words = handler() ?? "";
  if (ended) return;
  drawSurface();
  syncControls();
  panel.refresh();
  const told = words + said(game._porteno_news);
  // After the news, so that a par known at once is told with it.
  followGame();
  say(told);
  if (newsHeld()) {
    document.body.dataset.newsHeld = "1";
    if (game._porteno_par_settled()) say("", true);
    else if (!parWait) parWait = setTimeout(() => say("", true), game._porteno_par_news_wait());
  }
  if (dialogPlace) showDialog();
  else if (!dialog.hidden && !game._porteno_dialog_shown()) hideDialog();
}

function showDialog() {
  const { left, top } = dialogPlace;
  dialogPlace = null;
  // Beside the window, as placed by the game; pulled in where the screen ends first.
  const room = (document.documentElement.clientWidth - 16) / scale;
  dialog.style.left = `${Math.max(0, Math.min(left, room - DIALOG_WIDTH))}px`;
  dialog.style.top = `${top}px`;
  dialog.setAttribute("aria-description", said(game._porteno_dialog_text));
  pressedOnDialog = false;
  dialog.hidden = false;
  backdrop.hidden = false;
  closeMenus();
  // After the press that solved it has moved the focus where it goes.
  dialog.focus();
  setTimeout(() => dialog.hidden || dialog.focus());
}

function hideDialog() {
  dialog.hidden = true;
  backdrop.hidden = true;
  focusBoard();
}

function closeDialog() {
  if (dialog.hidden) return;
  hideDialog();
  run(() => game._porteno_dialog_click());
}

// The page's own words, put into the page by the build: they must show when
// the game, which holds the rest of the texts, could not be loaded.
function pageText(key) {
  try {
    return JSON.parse($("page-texts")?.textContent ?? "{}")[key] ?? "";
  } catch {
    return "";
  }
}

// In place of the game: what happened, and the way back to the same address.
function showNote(words, action, { alert = false } = {}) {
  if ($("note")) return;
  ended = true;
  const note = document.createElement("main");
  note.id = "note";
  const heading = document.createElement("h1");
  heading.textContent = document.title;
  const said = document.createElement("p");
  said.id = "note-words";
  said.textContent = pageText(words);
  if (alert) said.setAttribute("role", "alert");
  const english = document.createElement("p");
  english.lang = "en";
  english.textContent = pageText(`${words}_en`);
  const again = document.createElement("a");
  again.href = location.href;
  again.textContent = pageText(action);
  again.setAttribute("aria-describedby", "note-words");
  const line = document.createElement("p");
  line.append(again);
  note.append(heading, said, english, line);
  document.body.replaceChildren(note);
  again.focus();
}

function quit() {
  // A page cannot close its tab: the game goes away and says how to come back.
  showNote("page.ended", "page.play_again");
}

// The module and its .wasm: missing, blocked or refused, the page says so
// instead of staying blank, and nothing after this runs without a game.
async function loadGame() {
  try {
    const { default: createPorteno } = await import("./porteno.js");
    return await createPorteno({ host });
  } catch {
    startFailed();
    return new Promise(() => {});
  }
}

function clientPoint(event) {
  const box = client.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * WIDTH) / box.width);
  const y = Math.floor(((event.clientY - box.top) * HEIGHT) / box.height);
  return [Math.min(Math.max(x, 0), WIDTH - 1), Math.min(Math.max(y, 0), HEIGHT - 1)];
}

// The board's ring shows where the focus came from elsewhere: Tab, or a
// reader's own move. A press, or the page handing the focus back after a
// menu or the dialog, keeps the window as it was.
let quietFocus = false;
function focusBoard() {
  quietFocus = true;
  client.focus({ preventScroll: true });
  quietFocus = false;
}
for (const type of ["pointerdown", "mousedown"]) {
  client.addEventListener(
    type,
    () => {
      quietFocus = true;
      setTimeout(() => (quietFocus = false));
    },
    { capture: true },
  );
}
client.addEventListener("focus", () => {
  client.classList.toggle("focus-ring", !quietFocus);
  quietFocus = false;
});
client.addEventListener("blur", () => client.classList.remove("focus-ring"));
// The board has the focus from the start, as the desktop's has: a reader
// names it and its keys, and they reach the game.
focusBoard();

// The desktop's button numbers: left 1, right 2, middle 4.
const buttons = { 0: 1, 1: 4, 2: 2 };

client.addEventListener("pointerdown", (event) => {
  closeMenus();
  if (event.target === status || (event.target === title && !title.hidden)) return;
  const [x, y] = clientPoint(event);
  const shift = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  run(() => game._porteno_press(buttons[event.button] ?? 0, shift, x, y));
});
// A move the browser makes up where the pointer stands still (the title
// going away under it) moves it by nothing, and keeps the keyboard's cursor.
client.addEventListener("pointermove", (event) => {
  const real = event.movementX !== 0 || event.movementY !== 0;
  if (game._porteno_pointer_move(...clientPoint(event), real ? 1 : 0)) drawOverlay();
});
client.addEventListener("pointerleave", () => {
  if (game._porteno_pointer_leave()) drawOverlay();
});
client.addEventListener("contextmenu", (event) => event.preventDefault());
status.addEventListener("click", () => run(() => game._porteno_status_click()));
title.addEventListener("click", () => run(() => game._porteno_title_click()));
// A click that began on the dialog: the release of the press that solved the
// puzzle may land on it too, and must not close it.
let pressedOnDialog = false;
dialog.addEventListener("pointerdown", (event) => (pressedOnDialog = event.button === 0));
dialog.addEventListener("click", (event) => {
  if (event.button === 0 && pressedOnDialog) closeDialog();
  pressedOnDialog = false;
});
dialog.addEventListener("contextmenu", (event) => event.preventDefault());

// --- The menu bar -----------------------------------------------------------------

// A caption as the bar draws it: the characters after '&' underlined, "&&" an
// ampersand; a reader says the name the play layer gives without the marks.
function captionInto(element, key, name) {
  const raw = texts.get(key) ?? "";
  for (let i = 0; i < raw.length; ++i) {
    if (raw[i] === "&" && i + 1 < raw.length && raw[++i] !== "&") {
      const span = document.createElement("span");
      span.className = "key";
      span.textContent = raw[i];
      element.append(span);
    } else element.append(raw[i]);
  }
  element.setAttribute("aria-label", name);
}

const bar = $("menubar");
const menuItems = {};
const menus = [];
const commands = { z_start: 0, z_end: 1, z_numeric: 2, z_about: 3 };

function button(className, role, key, name) {
  const b = document.createElement("button");
  b.type = "button";
  b.className = className;
  b.id = key;
  b.setAttribute("role", role);
  b.tabIndex = -1;
  captionInto(b, key, name);
  menuItems[key] = b;
  return b;
}

function choose(key) {
  closeMenus();
  run(() => game._porteno_command(commands[key]));
}

const menuKey = (menu, item) => game.UTF8ToString(game._porteno_menu_key(menu, item));
const menuName = (menu, item) => game.UTF8ToString(game._porteno_menu_name(menu, item));

// The bar as the play layer lays it out: its menus and their items, then the
// entry that is a command of its own.
function addMenu(index) {
  const key = menuKey(index, -1);
  const holder = document.createElement("div");
  holder.className = "menu";
  const top = button("menubar-item", "menuitem", key, menuName(index, -1));
  top.setAttribute("aria-haspopup", "menu");
  top.setAttribute("aria-expanded", "false");
  const list = document.createElement("div");
  list.className = "menu-list";
  list.setAttribute("role", "menu");
  list.setAttribute("aria-label", menuName(index, -1));
  list.hidden = true;
  const entries = [];
  for (let i = 0, item; (item = menuKey(index, i)); ++i) {
    // ゲーム終了 stands apart from what plays on.
    if (item === "z_end") {
      const line = document.createElement("div");
      line.className = "menu-separator";
      line.setAttribute("role", "separator");
      list.append(line);
    }
    const entry = button("menu-item", item === "z_numeric" ? "menuitemcheckbox" : "menuitem", item, menuName(index, i));
    entry.addEventListener("click", () => choose(item));
    entries.push(entry);
    list.append(entry);
  }
  const menu = { index, top, list, entries };
  top.addEventListener("click", () => (list.hidden ? openMenu(menu) : closeMenus()));
  top.addEventListener("pointerenter", () => {
    if (openedMenu && openedMenu !== menu) openMenu(menu);
  });
  holder.append(top, list);
  bar.append(holder);
  menus.push(menu);
  return menu;
}

for (let m = 0; menuKey(m, 0); ++m) addMenu(m);
const aboutKey = menuKey(menus.length, -1);
const about = button("menubar-item", "menuitem", aboutKey, menuName(menus.length, -1));
about.addEventListener("click", () => choose(aboutKey));
bar.append(about);
const barEntries = [...menus.map((m) => m.top), about];
// One tab stop for the bar, on the entry last visited.
function barStop(entry) {
  for (const e of barEntries) e.tabIndex = e === entry ? 0 : -1;
}
barStop(barEntries[0]);

// A menu opens with its item `item` active when opened by keys; the layer
// follows the menus opened and closed by the pointer too.
let openedMenu = null;
function openMenu(menu, item = -1) {
  closeMenus(false, false);
  openedMenu = menu;
  menu.list.hidden = false;
  menu.top.setAttribute("aria-expanded", "true");
  barStop(menu.top);
  if (item >= 0) menu.entries[item]?.focus();
  else game._porteno_menu_opened(menu.index);
}

// The focus leaves the bar for the board, where the keys play.
function closeMenus(toBoard = true, tell = true) {
  if (openedMenu) {
    openedMenu.list.hidden = true;
    openedMenu.top.setAttribute("aria-expanded", "false");
    openedMenu = null;
    if (tell) game._porteno_menu_opened(-1);
  }
  if (toBoard && document.activeElement && bar.contains(document.activeElement)) focusBoard();
}

document.addEventListener("pointerdown", (event) => {
  if (openedMenu && !bar.contains(event.target)) closeMenus();
});

// A bar entry reached by Tab: the arrows go along the bar, Enter, Space and
// the down arrow open it, Escape goes back to the board.
function barKey(event) {
  const at = barEntries.indexOf(document.activeElement);
  let next = null;
  if (event.key === "ArrowLeft") next = barEntries[(at + barEntries.length - 1) % barEntries.length];
  else if (event.key === "ArrowRight") next = barEntries[(at + 1) % barEntries.length];
  if (next) {
    barStop(next);
    next.focus();
  } else if (event.key === "Enter" || event.key === " " || event.key === "ArrowDown") {
    if (at === menus.length) choose(aboutKey);
    else {
      openMenu(menus[at], 0);
      game._porteno_menu_opened(at);
    }
  } else if (event.key === "Escape") focusBoard();
  else return false;
  event.preventDefault();
  return true;
}

// --- Keys ---------------------------------------------------------------------------

// The browser's keys as the play layer numbers them (src/web/exports.cpp).
const playKeys = { ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, " ": 5, Enter: 6, Escape: 7, Home: 8, F1: 9 };
const playLetters = { KeyC: 10, KeyF: 11, KeyG: 12, KeyH: 13, KeyM: 14, KeyN: 15, KeyQ: 16, KeyP: 17, KeyR: 18, KeyD: 19 };
const COMMAND = 0xff, TAKEN = 0x100, BEEP = 0x200, CURSOR_MOVED = 0x400, OVERLAY_CHANGED = 0x800, MARKS_CHANGED = 0x1000, WORDS = 0x2000;
const OPEN_MENU = 9, MOVE_IN_MENU = 10, CLOSE_MENU = 11, RESULTS = 12, REPLAY_PAR = 15;

function keyReply(event) {
  const key = playKeys[event.key] ?? playLetters[event.code] ?? 0;
  const flags = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey || event.metaKey ? 4 : 0) | (event.repeat ? 8 : 0);
  // With Alt the letter the key is labelled with, whatever the system makes it type.
  const typed =
    event.altKey && /^Key[A-Z]$/.test(event.code) ? event.code.charCodeAt(3) + 32 : [...event.key].length === 1 ? event.key.codePointAt(0) : 0;
  return game._porteno_key(key, flags, typed, openedMenu ? 1 : 0);
}

document.addEventListener("keydown", (event) => {
  if (ended) return;
  if (!openedMenu && dialog.hidden && barEntries.includes(document.activeElement) && barKey(event)) return;
  let reply = 0;
  run(() => {
    reply = keyReply(event);
    return reply & WORDS ? said(game._porteno_reply_words) : "";
  });
  if (reply & TAKEN) event.preventDefault();
  if (reply & BEEP) beep();
  if (reply & MARKS_CHANGED) storeMarks();
  if (reply & CURSOR_MOVED) tellCursor();
  const command = reply & COMMAND;
  if (command === OPEN_MENU || command === MOVE_IN_MENU) {
    const menu = menus[game._porteno_reply_menu()];
    if (menu !== openedMenu) openMenu(menu, game._porteno_reply_item());
    else menu.entries[game._porteno_reply_item()]?.focus();
  } else if (command >= RESULTS && command <= REPLAY_PAR) panel.command(command);
  else if (openedMenu && (reply & TAKEN)) closeMenus();
});

// --- Fitting a narrow screen ------------------------------------------------------

let scale = 1;
const stage = $("stage");
const fit = $("fit");
function fitWidth() {
  const room = document.documentElement.clientWidth - 16;
  scale = Math.min(panel.zoom(), room / WIDTH);
  stage.style.transform = scale !== 1 ? `scale(${scale})` : "";
  fit.style.height = scale !== 1 ? `${Math.ceil(stage.offsetHeight * scale)}px` : "";
  snapToDevicePixels();
}

// The board's corner on a device pixel: at a fractional pixel ratio a corner
// between two would blend the frame's first row and column into the page.
// Layout keeps 1/64 of a pixel, so the shift is the least such step that lands
// the corner on a device pixel.
function snapToDevicePixels() {
  stage.style.marginLeft = "";
  stage.style.marginTop = "";
  const ratio = devicePixelRatio || 1;
  const box = client.getBoundingClientRect();
  const shift = (at) => {
    for (let step = 0; step < 64 * 8; ++step) {
      const device = (at + step / 64) * ratio;
      if (Math.abs(device - Math.round(device)) < 1 / 256) return step / 64;
    }
    return 0;
  };
  const dx = shift(box.left + scrollX);
  const dy = shift(box.top + scrollY);
  if (dx) stage.style.marginLeft = `${dx}px`;
  if (dy) stage.style.marginTop = `${dy}px`;
}

function watchRatio() {
  matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener(
    "change",
    () => {
      fitWidth();
      watchRatio();
    },
    { once: true },
  );
}
addEventListener("resize", fitWidth);
fitWidth();
watchRatio();

// --- First frame ------------------------------------------------------------------

run(() => {});
await document.fonts.ready;
requestAnimationFrame(() => {
  performance.mark("porteno-first-frame");
  document.body.dataset.ready = "1";
});

// Kept for offline play once the page is up; the first frame does not wait for it.
// Where storage is refused (cookies blocked) the worker is refused too, and
// the game plays on without its offline copy.
function keepOffline() {
  try {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  } catch {
    // The worker's interface itself refused, as some browsers do in private windows.
  }
}
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  if (document.readyState === "complete") keepOffline();
  else addEventListener("load", keepOffline);
}
