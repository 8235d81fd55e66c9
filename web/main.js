// The page's front end: routes the player's input into the game core and
// mirrors its surface and control models onto the canvas and the elements.
import createPorteno from "./porteno.js";
import { followPar } from "./par.js";

const WIDTH = 451;
const HEIGHT = 353;
const DIALOG_WIDTH = 265; // the picture's client area and the frame
const MARKS_KEY = "porteno.marks";
const MARK_ROOM = 17; // a mark and a pixel of face around it inside the outlines
const CURSOR_REACH = 7;
const SVG = "http://www.w3.org/2000/svg";

const $ = (id) => document.getElementById(id);
const client = $("client");
const canvas = $("surface");
const context = canvas.getContext("2d", { alpha: false });
const marksLayer = $("marks");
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

const game = await createPorteno({ host });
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
  const said = { solved: "solved", unsolvable: "unsolvable", refused: "" }[r.state];
  const range = r.low === 0 ? "" : `${r.low}-${r.high || ""}`;
  document.body.dataset.par = said ?? (r.state === "proven" ? String(r.low) : range);
  document.body.dataset.parClicks = r.clicks.map((c) => c.join(" ")).join(",");
  document.body.dataset.parSettled = r.final ? "1" : "";
});
followGame();

const texts = new Map();
for (let i = 0, n = game._porteno_text_count(); i < n; ++i) {
  texts.set(game.UTF8ToString(game._porteno_text_key(i)), game.UTF8ToString(game._porteno_text_value(i)));
}
dialog.setAttribute("aria-label", texts.get("form2_caption") ?? "");
dialog.querySelector(".title").textContent = texts.get("form2_caption") ?? "";
const text = (key, ...args) => args.reduce((t, a, i) => t.replaceAll(`%${i + 1}`, String(a)), texts.get(key) ?? "");
if (address.refused) {
  const note = document.createElement("p");
  note.id = "address-note";
  note.setAttribute("role", "alert");
  note.textContent = text(...address.refused);
  $("window").before(note);
}
const caption = (i) => game.UTF8ToString(game._porteno_caption(i));
const colourOf = (rgb) => "#" + rgb.toString(16).padStart(6, "0");
const faceColours = ["#0000ff", "#00ff00", "#00ffff", "#ff0000", "#ff00ff", "#ffff00"];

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

const figures = [0, 1, 2, 3, 4, 5].map((i) => $(`Label1_${i}`));
const swatches = [0, 1, 2, 3, 4, 5].map((i) => $(`Shape1_${i}`));
const status = $("Label2");
const title = $("Image2");
figures.forEach((f, i) => (f.style.top = `${240 + 16 * i}px`));
swatches.forEach((s, i) => {
  s.style.top = `${240 + 16 * i}px`;
  s.style.background = faceColours[i];
});

function setText(element, value) {
  if (element.textContent !== value) element.textContent = value;
}
function setStyle(element, property, value) {
  if (element.style[property] !== value) element.style[property] = value;
}

function syncControls() {
  for (let i = 0; i < 6; ++i) {
    setText(figures[i], caption(i));
    setStyle(figures[i], "color", colourOf(game._porteno_text_colour(i)));
    const s = swatches[i];
    setStyle(s, "left", `${game._porteno_shape_left(i)}px`);
    setStyle(s, "width", `${game._porteno_shape_width(i)}px`);
    s.hidden = !game._porteno_shape_visible(i);
  }
  setText(status, caption(6));
  setStyle(status, "color", colourOf(game._porteno_text_colour(6)));
  title.hidden = !game._porteno_title_visible();
  setStyle(title, "left", `${game._porteno_title_left()}px`);
  setStyle(title, "top", `${game._porteno_title_top()}px`);
  menuItems.z_numeric.setAttribute("aria-checked", game._porteno_numeric_checked() ? "true" : "false");
  syncReader();
  drawOverlay();
}

// --- What a screen reader reads -----------------------------------------------

const reader = { status: $("reader-status"), figures: $("reader-figures"), blocks: $("reader-blocks") };
reader.blocks.setAttribute("aria-label", text("a11y_board"));
reader.figures.setAttribute("aria-label", "数値");
let boardShown = "";

// The list keeps its items: a cut renames a block, adds one and changes which
// blocks the next colour can cut, and only those items are touched.
function syncList(list, entries) {
  while (list.children.length > entries.length) list.lastElementChild.remove();
  while (list.children.length < entries.length) list.append(document.createElement("li"));
  entries.forEach(([name, description], i) => {
    const item = list.children[i];
    if (item.textContent !== name) item.textContent = name;
    if (item.getAttribute("aria-description") !== description) item.setAttribute("aria-description", description);
  });
}

const colourNames = [0, 1, 2, 3, 4, 5].map((k) => text(`colour_${k}`));
function syncReader() {
  setText(reader.status, text("a11y_status", caption(6)));
  syncList(
    reader.figures,
    colourNames.map((c, k) => [text("a11y_figure", c, caption(k)), text(game._porteno_figure_in_band(k) ? "a11y_figure_in" : "a11y_figure_out")]),
  );
  const blocks = [];
  const last = game._porteno_blocks();
  for (let slot = 1; slot <= last; ++slot) {
    const l = game._porteno_block(slot, 0);
    const t = game._porteno_block(slot, 1);
    const name = text("a11y_block", colourNames[game._porteno_block(slot, 4)], l, t, game._porteno_block(slot, 2) - l, game._porteno_block(slot, 3) - t);
    blocks.push([name, text(game._porteno_block(slot, 5) ? "a11y_block_cuttable" : "a11y_block_fixed")]);
  }
  syncList(reader.blocks, blocks);
  const board = text("a11y_board_state", last, colourNames[game._porteno_next_colour()]) + text("a11y_board_keys");
  if (board !== boardShown) {
    boardShown = board;
    reader.blocks.setAttribute("aria-description", board);
  }
}

// --- Colour marks and the cut cursor ------------------------------------------

let marksOn = false;
try {
  marksOn = localStorage.getItem(MARKS_KEY) === "1";
} catch {
  // Storage refused (a private window): the marks start off and are not kept.
}

function svg(name, attributes) {
  const node = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) node.setAttribute(k, v);
  return node;
}

// Pixel centres sit at half units: a one-pixel outline then covers whole pixels.
function mark(k, cx, cy) {
  const x = cx + 0.5;
  const y = cy + 0.5;
  const at = (points) => points.map(([px, py]) => `${x + px},${y + py}`).join(" ");
  const look = { fill: "#fff", stroke: "#000", "stroke-width": 1 };
  switch (k) {
    case 0:
      return svg("circle", { cx: x, cy: y, r: 5, ...look });
    case 1:
      return svg("polygon", { points: at([[0, -5], [5, 4], [-5, 4]]), ...look });
    case 2:
      return svg("rect", { x: x - 4, y: y - 4, width: 8, height: 8, ...look });
    case 3:
      return svg("polygon", { points: at([[0, -5], [5, 0], [0, 5], [-5, 0]]), ...look });
    case 4:
      return svg("polygon", {
        points: at([[-5, -3], [-3, -5], [0, -2], [3, -5], [5, -3], [2, 0], [5, 3], [3, 5], [0, 2], [-3, 5], [-5, 3], [-2, 0]]),
        ...look,
      });
    default: {
      const star = [];
      for (let i = 0; i < 10; ++i) {
        const radius = i % 2 === 0 ? 5.4 : 2.3;
        const angle = -Math.PI / 2 + (i * Math.PI) / 5;
        star.push([Math.round(radius * Math.cos(angle)), Math.round(radius * Math.sin(angle))]);
      }
      return svg("polygon", { points: at(star), ...look });
    }
  }
}

function marksNow() {
  const marks = [];
  for (let slot = 1, last = game._porteno_blocks(); slot <= last; ++slot) {
    const [l, t, r, b, k] = [0, 1, 2, 3, 4].map((f) => game._porteno_block(slot, f));
    if (r - l < MARK_ROOM || b - t < MARK_ROOM) continue;
    marks.push(k, Math.trunc((l + r) / 2), Math.trunc((t + b) / 2));
  }
  for (let i = 0; i < 6; ++i) {
    if (!game._porteno_shape_visible(i)) continue;
    const right = game._porteno_shape_left(i) + game._porteno_shape_width(i);
    marks.push(i, right - 9, 240 + 16 * i + 8);
  }
  const x0 = game._porteno_board(2) + 12 + 6;
  const y = game._porteno_board(3) - 151 - 7;
  for (let k = 0; k < 6; ++k) marks.push(k, x0 + 16 * k, y);
  return marks;
}

// Redrawn only when a mark or the cross moved: the overlay is plain elements.
let overlayShown = "";
function drawOverlay() {
  const marks = marksOn ? marksNow() : [];
  const cursor = game._porteno_cursor_visible() && title.hidden ? [game._porteno_cursor_x(), game._porteno_cursor_y()] : null;
  const key = `${marks.join(",")};${cursor}`;
  if (key === overlayShown) return;
  overlayShown = key;
  const nodes = [];
  for (let i = 0; i < marks.length; i += 3) nodes.push(mark(marks[i], marks[i + 1], marks[i + 2]));
  // The cross lies under the title picture, as on the desktop.
  if (cursor) {
    const [cx, cy] = cursor;
    const c = CURSOR_REACH;
    const ox = cx - c;
    const oy = cy - c;
    const rect = (x, y, w, h, fill) => svg("rect", { x: ox + x, y: oy + y, width: w, height: h, fill });
    for (const [x, y, w, h] of [[0, c - 1, c - 1, 3], [c + 2, c - 1, c - 1, 3], [c - 1, 0, 3, c - 1], [c - 1, c + 2, 3, c - 1]])
      nodes.push(rect(x, y, w, h, "#fff"));
    for (const [x, y, w, h] of [[1, c, c - 2, 1], [c + 2, c, c - 2, 1], [c, 1, 1, c - 2], [c, c + 2, 1, c - 2]])
      nodes.push(rect(x, y, w, h, "#000"));
  }
  marksLayer.replaceChildren(...nodes);
}

function toggleMarks() {
  marksOn = !marksOn;
  try {
    localStorage.setItem(MARKS_KEY, marksOn ? "1" : "0");
  } catch {
    // Not kept where storage is refused; the marks still show.
  }
}

// ?marks, as the desktop's --marks: the marks from the first visit on, and kept.
if (new URLSearchParams(location.search).has("marks") && !marksOn) toggleMarks();

// --- Events into the game ------------------------------------------------------

// Every event ends as the desktop's does: the game ran, then the screen shows it.
let ended = false;
function run(handler) {
  if (ended) return;
  handler();
  drawSurface();
  syncControls();
  followGame();
  if (dialogPlace) showDialog();
}

function showDialog() {
  const { left, top } = dialogPlace;
  dialogPlace = null;
  // Beside the window, as placed by the game; pulled in where the screen ends first.
  const room = (document.documentElement.clientWidth - 16) / scale;
  dialog.style.left = `${Math.max(0, Math.min(left, room - DIALOG_WIDTH))}px`;
  dialog.style.top = `${top}px`;
  pressedOnDialog = false;
  dialog.hidden = false;
  backdrop.hidden = false;
  closeMenus();
  // After the press that solved it has moved the focus where it goes.
  dialog.focus();
  setTimeout(() => dialog.hidden || dialog.focus());
}

function closeDialog() {
  if (dialog.hidden) return;
  dialog.hidden = true;
  backdrop.hidden = true;
  run(() => game._porteno_dialog_click());
}

function quit() {
  // A page cannot close its tab: the game goes away and says how to come back.
  ended = true;
  document.body.replaceChildren();
  const note = document.createElement("p");
  note.style.margin = "16px";
  const again = document.createElement("a");
  again.href = location.href;
  again.textContent = "ポルテノ";
  note.append(again);
  document.body.append(note);
}

function clientPoint(event) {
  const box = client.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * WIDTH) / box.width);
  const y = Math.floor(((event.clientY - box.top) * HEIGHT) / box.height);
  return [Math.min(Math.max(x, 0), WIDTH - 1), Math.min(Math.max(y, 0), HEIGHT - 1)];
}

const buttons = { 0: 1, 1: 4, 2: 2 };
let lastPointer = null;
let pointerAtShow = null;

client.addEventListener("pointerdown", (event) => {
  closeMenus();
  if (event.target === status || (event.target === title && !title.hidden)) return;
  const [x, y] = clientPoint(event);
  const shift = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  run(() => game._porteno_press(buttons[event.button] ?? 0, shift, x, y));
});
client.addEventListener("pointermove", (event) => {
  const [x, y] = clientPoint(event);
  if (x >= game._porteno_board(0) && x <= game._porteno_board(2) && y >= game._porteno_board(1) && y <= game._porteno_board(3))
    lastPointer = [x, y];
  // Only a real move hides the keyboard's cursor.
  if (game._porteno_cursor_visible() && (!pointerAtShow || pointerAtShow[0] !== event.clientX || pointerAtShow[1] !== event.clientY)) {
    game._porteno_cursor_hide();
    drawOverlay();
  }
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
let lastClient = null;
document.addEventListener("pointermove", (e) => (lastClient = [e.clientX, e.clientY]), { passive: true });

// --- The menu bar -----------------------------------------------------------------

// A caption's access keys are the characters after '&'; "&&" is an ampersand.
function parseCaption(raw) {
  const parts = [];
  const keys = [];
  for (let i = 0; i < raw.length; ++i) {
    if (raw[i] === "&" && i + 1 < raw.length) {
      ++i;
      if (raw[i] !== "&") {
        keys.push(raw[i].toLowerCase());
        parts.push({ key: raw[i] });
        continue;
      }
    }
    parts.push(raw[i]);
  }
  return { parts, keys };
}

// The name a reader says: the bracket holding the access keys goes whole.
function withoutAccessKeys(raw) {
  return raw.replace(/\([^()]*&[^()]*\)/g, "").replace(/&&/g, "\uffff").replace(/&/g, "").replace(/\uffff/g, "&").trim();
}

function captionInto(element, key) {
  const { parts, keys } = parseCaption(texts.get(key) ?? "");
  for (const part of parts) {
    if (typeof part === "string") element.append(part);
    else {
      const span = document.createElement("span");
      span.className = "key";
      span.textContent = part.key;
      element.append(span);
    }
  }
  element.setAttribute("aria-label", withoutAccessKeys(texts.get(key) ?? ""));
  return keys;
}

const bar = $("menubar");
const menuItems = {};
const menus = [];
const commands = { z_start: 0, z_end: 1, z_numeric: 2, z_about: 3 };

function button(className, role, key) {
  const b = document.createElement("button");
  b.type = "button";
  b.className = className;
  b.id = key;
  b.setAttribute("role", role);
  b.tabIndex = -1;
  b.accessKeys = captionInto(b, key);
  menuItems[key] = b;
  return b;
}

function choose(key) {
  closeMenus();
  run(() => game._porteno_command(commands[key]));
}

function addMenu(key, items) {
  const holder = document.createElement("div");
  holder.className = "menu";
  const top = button("menubar-item", "menuitem", key);
  top.setAttribute("aria-haspopup", "menu");
  top.setAttribute("aria-expanded", "false");
  const list = document.createElement("div");
  list.className = "menu-list";
  list.setAttribute("role", "menu");
  list.setAttribute("aria-label", withoutAccessKeys(texts.get(key) ?? ""));
  list.hidden = true;
  const entries = [];
  for (const item of items) {
    if (item === "-") {
      const line = document.createElement("div");
      line.className = "menu-separator";
      line.setAttribute("role", "separator");
      list.append(line);
      continue;
    }
    const entry = button("menu-item", item === "z_numeric" ? "menuitemcheckbox" : "menuitem", item);
    entry.addEventListener("click", () => choose(item));
    entries.push(entry);
    list.append(entry);
  }
  const menu = { top, list, entries };
  top.addEventListener("click", () => (list.hidden ? openMenu(menu, false) : closeMenus()));
  top.addEventListener("pointerenter", () => {
    if (openedMenu && openedMenu !== menu) openMenu(menu, false);
  });
  holder.append(top, list);
  bar.append(holder);
  menus.push(menu);
  return menu;
}

addMenu("z_game", ["z_start", "-", "z_end"]);
addMenu("z_opt", ["z_numeric"]);
const about = button("menubar-item", "menuitem", "z_about");
about.addEventListener("click", () => choose("z_about"));
bar.append(about);
const barEntries = [menus[0].top, menus[1].top, about];

let openedMenu = null;
function openMenu(menu, byKey) {
  closeMenus();
  openedMenu = menu;
  menu.list.hidden = false;
  menu.top.setAttribute("aria-expanded", "true");
  if (byKey) menu.entries[0].focus();
}

function closeMenus() {
  if (!openedMenu) return;
  openedMenu.list.hidden = true;
  openedMenu.top.setAttribute("aria-expanded", "false");
  openedMenu = null;
  if (document.activeElement && bar.contains(document.activeElement)) document.activeElement.blur();
}

document.addEventListener("pointerdown", (event) => {
  if (openedMenu && !bar.contains(event.target)) closeMenus();
});

function keyOf(event) {
  if (event.code && event.code.startsWith("Key")) return event.code.slice(3).toLowerCase();
  return event.key.length === 1 ? event.key.toLowerCase() : event.key;
}

function menuKey(event) {
  const menu = openedMenu;
  const entries = menu.entries;
  const at = entries.indexOf(document.activeElement);
  const k = keyOf(event);
  event.preventDefault();
  if (event.key === "Escape") closeMenus();
  else if (event.key === "ArrowDown") entries[(at + 1) % entries.length].focus();
  else if (event.key === "ArrowUp") entries[(at - 1 + entries.length) % entries.length].focus();
  else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
    const i = menus.indexOf(menu);
    const next = menus[(i + (event.key === "ArrowLeft" ? menus.length - 1 : 1)) % menus.length];
    openMenu(next, true);
  } else if (event.key === "Enter" || event.key === " ") {
    if (at >= 0) choose(entries[at].id);
  } else {
    const hit = entries.find((e) => e.accessKeys.includes(k) || e.accessKeys.includes(event.key.toLowerCase()));
    if (hit) choose(hit.id);
  }
}

// --- Keys ---------------------------------------------------------------------------

const arrows = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3 };
const isCutKey = (event) => event.key === " " || event.key === "Enter";
const plain = (event, shiftAllowed) => !event.ctrlKey && !event.altKey && !event.metaKey && (shiftAllowed || !event.shiftKey);

document.addEventListener("keydown", (event) => {
  if (ended) return;
  if (!dialog.hidden) {
    // The dialog is modal: it takes the keys that close it, and no others reach the game.
    if (plain(event, false) && (isCutKey(event) || event.key === "Escape")) {
      event.preventDefault();
      if (!event.repeat) closeDialog();
    } else if (plain(event, true)) event.preventDefault();
    return;
  }
  if (event.altKey && !event.ctrlKey && !event.metaKey) {
    const k = keyOf(event);
    const entry = barEntries.find((e) => e.accessKeys.includes(k) || e.accessKeys.includes(event.key.toLowerCase()));
    if (entry) {
      event.preventDefault();
      if (entry === about) choose("z_about");
      else openMenu(menus.find((m) => m.top === entry), true);
    }
    return;
  }
  if (openedMenu) {
    menuKey(event);
    return;
  }
  if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && keyOf(event) === "n") {
    event.preventDefault();
    choose("z_start");
    return;
  }
  const k = keyOf(event);
  if (!title.hidden) {
    // The title picture takes only the keys that close it.
    if (plain(event, false) && (isCutKey(event) || event.key === "Escape")) {
      event.preventDefault();
      if (!event.repeat) run(() => game._porteno_title_click());
    } else if (event.key === "F1" || event.key in arrows || k === "c" || k === "m") event.preventDefault();
    return;
  }
  if (event.key in arrows) {
    if (!plain(event, true)) return;
    event.preventDefault();
    if (!game._porteno_cursor_visible()) pointerAtShow = lastClient;
    const start = lastPointer ?? [0, 0];
    run(() => game._porteno_arrow(arrows[event.key], event.shiftKey ? 1 : 0, lastPointer ? 1 : 0, start[0], start[1]));
    return;
  }
  if (!plain(event, false)) return;
  if (isCutKey(event)) {
    event.preventDefault();
    if (!event.repeat) run(() => game._porteno_cut_key());
  } else if (k === "c") {
    if (!event.repeat) run(() => game._porteno_status_click());
  } else if (event.key === "F1") {
    event.preventDefault();
    choose("z_about");
  } else if (k === "m") {
    if (!event.repeat) {
      toggleMarks();
      drawOverlay();
    }
  }
});

// --- Fitting a narrow screen ------------------------------------------------------

let scale = 1;
const stage = $("stage");
const fit = $("fit");
function fitWidth() {
  const room = document.documentElement.clientWidth - 16;
  scale = Math.min(1, room / WIDTH);
  stage.style.transform = scale < 1 ? `scale(${scale})` : "";
  fit.style.height = scale < 1 ? `${Math.ceil(stage.offsetHeight * scale)}px` : "";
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
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  const register = () => navigator.serviceWorker.register("sw.js");
  if (document.readyState === "complete") register();
  else addEventListener("load", register);
}
