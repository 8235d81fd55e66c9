// The main window's game: the block table, the layout, the cut, the gauge,
// the region count and the event handlers that route into them.
#include "game/form1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;
constexpr std::uint32_t kStatusYellowRgb = 0xFFFF80;

// Board coordinates are whole numbers; anything beyond this lies far off any
// surface, and clamping keeps the conversion defined.
constexpr double kCoordinateLimit = 1.0e8;

int px(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

std::uint8_t dc(int colour) { return static_cast<std::uint8_t>(colour & 15); }

// A six-element control array addressed by a game value that is 0..5 by the
// game's invariants; a wrong index must not reach memory.
template <typename T>
T& element(std::array<T, 6>& items, int index) {
  if (index < 0 || index > 5) {
    std::fprintf(stderr, "porteno: control index %d out of range\n", index);
    std::abort();
  }
  return items[static_cast<std::size_t>(index)];
}

int colourIndex(float colour) {
  const int k = static_cast<int>(colour);
  if (k < 0 || k > 5) {
    std::fprintf(stderr, "porteno: colour index %d out of range\n", k);
    std::abort();
  }
  return k;
}

// Rounds a press position to the nearest integer, a half to the even one,
// and keeps it inside the 16-bit field.
std::int16_t roundToField(double v) {
  if (!(v == v)) return 0;
  const double r = std::nearbyint(std::clamp(v, -32768.0, 32767.0));
  return static_cast<std::int16_t>(r);
}

std::array<forms::Label, 6> makeFigureLabels(const forms::TextTable& texts) {
  auto label = [&](int i) {
    return forms::Label(384, 240 + 16 * i, 41, 17,
                        texts.get(i == 0 ? "label1_initial_0" : "label1_initial"), kWhiteRgb,
                        forms::kBlack);
  };
  return {label(0), label(1), label(2), label(3), label(4), label(5)};
}

std::array<forms::Shape, 6> makeSwatches() {
  auto swatch = [](int i) {
    return i == 0 ? forms::Shape(9, 360, 240, 25, 17) : forms::Shape(9 + i, 368, 240 + 16 * i, 17, 17);
  };
  return {swatch(0), swatch(1), swatch(2), swatch(3), swatch(4), swatch(5)};
}

}  // namespace

Block& BlockSlots::operator()(int slot) {
  if (slot < 1 || slot > kSlots) {
    std::fprintf(stderr, "porteno: block slot %d out of range\n", slot);
    std::abort();
  }
  return slots_[static_cast<std::size_t>(slot - 1)];
}

const Block& BlockSlots::operator()(int slot) const { return const_cast<BlockSlots&>(*this)(slot); }

Form1::Form1(forms::Host& host, forms::RandomSource& random, const forms::TextTable& texts)
    : surface(kClientWidth, kClientHeight, forms::kLightGrey),
      Image2(forms::Picture::Title, 8, 8, 332, 339, true, false),
      Image1{forms::ImageBox(forms::Picture::Under, 376, 200, 48, 16, false, true),
             forms::ImageBox(forms::Picture::Over, 376, 80, 48, 16, false, true)},
      Label2(352, 16, 89, 18, texts.get("label2_initial"), kStatusYellowRgb, forms::kLightBlue),
      Label1(makeFigureLabels(texts)),
      Shape1(makeSwatches()),
      z_start("z_start", false, false),
      z_end("z_end", false, false),
      z_numeric("z_numeric", true, true),
      z_about("z_about", false, false),
      host_(host),
      random_(random),
      texts_(texts) {}

// --- New game ---------------------------------------------------------------

void Form1::NewGame() {
  // Minimizing and the restore after it must leave the game in play alone.
  const forms::WindowState state = host_.windowState();
  if (state == forms::WindowState::Minimized) {
    minimizedFlag = 1;
    return;
  }
  if (state == forms::WindowState::Normal && minimizedFlag == 1) {
    minimizedFlag = 0;
    return;
  }

  host_.setBusy(true);
  surface.clear();

  boardLeft = 0.0F + 7;
  boardTop = 0.0F + 7;
  boardRight = static_cast<float>(surface.width()) - 113;
  boardBottom = static_cast<float>(surface.height()) - 7;

  surface.box(px(boardLeft - 2), px(boardTop - 2), px(boardRight + 2), px(boardBottom + 2), forms::kBlack);
  surface.box(px(boardLeft - 1), px(boardTop - 1), px(boardRight + 1), px(boardBottom + 1),
              forms::kLightYellow);

  boardArea = (boardRight - boardLeft - 1) * (boardBottom - boardTop - 1);

  // Lower the raised swatch, raise swatch 0; when they are the same one it
  // ends up raised again.
  forms::Shape& s = element(Shape1, nextColour - 9);
  s.setVisible(false);
  s.setLeft(s.left() + 8);
  s.setWidth(s.width() - 8);
  s.setVisible(true);
  forms::Shape& first = Shape1[0];
  first.setVisible(false);
  first.setLeft(s.left() - 8);
  first.setWidth(s.width() + 8);
  first.setVisible(true);
  nextColour = 9;

  BlockTable.clear();

  // The cut positions are not offset by the board's origin: each lands a
  // little left of (or above) the middle half of its span.
  const float w = boardRight - boardLeft;
  const float h = boardBottom - boardTop;
  const double wd = w;
  const double hd = h;
  const double cutX = std::floor(random_.next() * (wd - wd / 2) + wd / 4);
  const double cutY = std::floor(random_.next() * (hd - hd / 2) + hd / 4);
  const double spanX2 = cutX - static_cast<double>(boardLeft);
  const double cutX2 = std::floor(random_.next() * (spanX2 - spanX2 / 2) + spanX2 / 4);
  const double spanY2 = cutY - static_cast<double>(boardTop);
  const double cutY2 = std::floor(random_.next() * (spanY2 - spanY2 / 2) + spanY2 / 4);

  const auto f = [](double v) { return static_cast<float>(v); };
  PlaceBlock(boardLeft, f(cutY), f(cutX2), boardBottom, 1);
  PlaceBlock(f(cutX2), f(cutY), f(cutX), boardBottom, 2);
  PlaceBlock(f(cutX), boardTop, boardRight, f(cutY2), 3);
  PlaceBlock(f(cutX), f(cutY2), boardRight, f(cutY), 6);
  PlaceBlock(f(cutX), f(cutY), boardRight, boardBottom, 5);
  PlaceBlock(boardLeft, boardTop, f(cutX), f(cutY), 4);

  // The Under zone and the gauge frame are drawn once per game.
  const int ux = px(boardRight + 9);
  const int uy = px(boardBottom - 126);
  surface.fillBox(ux, uy, ux + 99, uy - 45, forms::kDarkGrey);
  const int fx = px(boardRight + 8);
  const int fy = px(boardBottom - 125);
  surface.box(fx, fy, fx + 101, fy - 153, forms::kBlack);

  blockCount = 6;
  ShowStatus();
  host_.setBusy(false);
}

void Form1::PlaceBlock(float left, float top, float right, float bottom, std::int16_t n) {
  DrawFace(px(left), px(top), px(right), px(bottom), n - 1);
  // Blocks short of the board's right (bottom) edge lose a unit of width (height).
  const float t1 = right != boardRight ? -1.0F : 0.0F;
  const float t2 = bottom != boardBottom ? -1.0F : 0.0F;
  const float area = ((right - left) + t1) * ((bottom - top) + t2);
  ColourArea[static_cast<std::size_t>(colourIndex(static_cast<float>(n - 1)))] = area;
  BlockTable(n) = Block{left, top, right, bottom, static_cast<float>(n - 1)};
}

void Form1::DrawFace(int left, int top, int right, int bottom, int k) {
  surface.fillBox(left, top, right, bottom, dc(k + 9));
  surface.box(left, top, right, bottom, forms::kBlack);
  surface.box(left + 1, top + 1, right - 1, bottom - 1, forms::kWhite);
  surface.line(left + 2, bottom - 1, right - 1, bottom - 1, dc(k + 1));
  surface.lineTo(right - 1, top + 1, dc(k + 1));
}

// --- The cut ------------------------------------------------------------------

void Form1::SplitAt() {
  const float x = clickX;
  const float y = clickY;

  int hit = 0;
  for (int slot = 1; slot <= BlockSlots::kSlots; ++slot) {
    const Block& b = BlockTable(slot);
    if (b.left < x && b.top < y && x < b.right && y < b.bottom) {
      hit = slot;
      break;
    }
  }
  if (hit == 0) return;

  Block& old = BlockTable(hit);
  if (std::fabs(old.left - x) < 4 || std::fabs(old.right - x) < 4 || std::fabs(old.top - y) < 4 ||
      std::fabs(old.bottom - y) < 4) {
    return;
  }
  if (old.colour == static_cast<float>(nextColour - 9)) return;

  blockCount = static_cast<std::int16_t>(blockCount + 1);
  if (blockCount >= 200) {
    host_.beep();
    Label2.setCaption(texts_.get("limit"));
    Label2.setTextColour(forms::kLightRed);
    blockCount = 200;
    return;
  }

  const Block before = old;
  const int l = px(before.left);
  const int t = px(before.top);
  const int r = px(before.right);
  const int b = px(before.bottom);
  const int cx = clickX;
  const int cy = clickY;
  const std::uint8_t face = dc(nextColour);
  const std::uint8_t shade = dc(nextColour - 8);
  Block& added = BlockTable(blockCount);
  if (std::fabs(before.right - before.left) > std::fabs(before.bottom - before.top)) {
    surface.box(l, t, cx, b, forms::kBlack);
    surface.fillBox(l + 2, t + 2, cx - 2, b - 2, face);
    surface.line(cx - 1, t + 1, cx - 1, b - 1, shade);
    surface.line(l + 2, b - 1, cx - 1, b - 1, shade);
    surface.line(cx + 1, t + 1, cx + 1, b - 1, forms::kWhite);
    added = Block{before.left, before.top, x, before.bottom, 0};
    old.left = x;
  } else {
    surface.box(l, t, r, cy, forms::kBlack);
    surface.fillBox(l + 2, t + 2, r - 2, cy - 2, face);
    surface.line(l + 1, cy - 1, r - 1, cy - 1, shade);
    surface.line(r - 1, cy - 1, r - 1, t + 1, shade);
    surface.line(l + 1, cy + 1, r - 1, cy + 1, forms::kWhite);
    added = Block{before.left, before.top, before.right, y, 0};
    old.top = y;
  }
  added.colour = static_cast<float>(nextColour - 9);

  const float moved = (added.right - added.left) * (added.bottom - added.top);
  ColourArea[static_cast<std::size_t>(colourIndex(old.colour))] -= static_cast<double>(moved);
  ColourArea[static_cast<std::size_t>(colourIndex(added.colour))] += static_cast<double>(moved);

  // No swatch shows while the mark moves.
  for (auto& swatch : Shape1) swatch.setVisible(false);
  forms::Shape& lowered = element(Shape1, nextColour - 9);
  lowered.setLeft(lowered.left() + 8);
  lowered.setWidth(lowered.width() - 8);
  nextColour = static_cast<std::int16_t>(nextColour == 14 ? 9 : nextColour + 1);
  forms::Shape& raised = element(Shape1, nextColour - 9);
  raised.setLeft(raised.left() - 8);
  raised.setWidth(raised.width() + 8);
  for (auto& swatch : Shape1) swatch.setVisible(true);

  ShowStatus();
}

// --- Status display and goal test --------------------------------------------

void Form1::ShowStatus() {
  const int br = px(boardRight);
  const int bb = px(boardBottom);

  surface.fillBox(br + 9, bb - 232, br + 9 + 99, bb - 232 - 45, forms::kDarkGrey);
  surface.fillBox(br + 9, bb - 172, br + 9 + 99, bb - 172 - 60, forms::kWhite);
  for (int i = 0; i <= 20; ++i) {
    const int y = bb - 172 - 3 * i;
    surface.line(br + 9, y, br + 9 + 100, y, i == 10 ? forms::kLightRed : forms::kDarkGrey);
  }

  for (int k = 0; k <= 5; ++k) {
    // A board too small to have an area shows every colour as empty rather
    // than divide by zero.
    long long share = 0;
    if (boardArea > 0) {
      const double exact =
          std::floor(ColourArea[static_cast<std::size_t>(k)] * 1200 / static_cast<double>(boardArea) + 0.5);
      if (exact == exact) share = static_cast<long long>(std::clamp(exact, -1.0e15, 1.0e15));
    }
    forms::Label& figure = Label1[static_cast<std::size_t>(k)];
    figure.setCaption(std::to_string(share - 200));
    int colour = figuresHidden == 0 ? forms::kDarkGrey : forms::kWhite;
    int height = 0;
    if (share < 190) {
      height = 20;
    } else if (share > 210) {
      height = 100;
    } else {
      height = 20 + 3 * static_cast<int>(share - 190);
      colour = figuresHidden == 0 ? forms::kLightRed : forms::kWhite;
    }
    figure.setTextColour(colour);
    DrawBar(k, height);
  }

  // Counted from the captions, so it always agrees with the figures on show.
  int inBand = 0;
  for (const auto& figure : Label1) {
    const long long value = std::strtoll(figure.caption().c_str(), nullptr, 10);
    if (value > -11 && value < 11) ++inBand;
  }

  Label2.setTextColour(forms::kLightBlue);
  Label2.setCaption(NumberText(blockCount - 6) + texts_.get("click_suffix"));

  if (inBand == 6) {
    CountAreas();
    if (!host_.dialogExists()) host_.createDialog();
    const forms::TwipsRect main = host_.windowRect();
    host_.setDialogLeft(main.left + main.width - 0.7 * host_.dialogRect().width);
    host_.setDialogTop(main.top + (main.height - host_.dialogRect().height) / 3 + 300);
    // Last: the notifications the dialog's closing brings run inside this call.
    host_.showDialogModal();
  }
}

void Form1::DrawBar(int k, int height) {
  const int x0 = px(boardRight) + 12 + 16 * k;
  const int y0 = px(boardBottom) - 151;
  surface.fillBox(x0, y0, x0 + 12, y0 - height, dc(k + 9));
  surface.box(x0, y0, x0 + 12, y0 - height, forms::kWhite);
  surface.line(x0, y0, x0, y0 - height, dc(k + 1));
  surface.lineTo(x0 + 12, y0 - height, dc(k + 1));
}

std::string Form1::NumberText(long long value) const {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// --- Region count ---------------------------------------------------------------

void Form1::CountAreas() {
  host_.setBusy(true);
  // Past the block limit blockCount reads 200 while the blocks fill 1 to 199.
  const int last = std::clamp<int>(blockCount, 0, BlockSlots::kSlots);
  long long count = last;
  for (int p = 1; p <= last; ++p) {
    const Block& P = BlockTable(p);
    for (int q = 1; q <= last; ++q) {
      const Block& Q = BlockTable(q);
      if (P.right == Q.left && P.colour == Q.colour) {
        const float a = P.top > Q.top ? P.top : Q.top;
        const float e = P.bottom < Q.bottom ? P.bottom : Q.bottom;
        if (e > a) {
          --count;
          const int r = px(P.right);
          const int ai = px(a);
          const int ei = px(e);
          const int k = colourIndex(P.colour);
          surface.line(r - 1, ai + 1, r + 2, ai + 1, forms::kWhite);
          surface.fillBox(r - 1, ai + 2, r + 1, ei - 2, dc(k + 9));
          surface.line(r - 1, ei - 1, r + 2, ei - 1, dc(k + 1));
        }
      }
      if (P.bottom == Q.top && P.colour == Q.colour) {
        const float a = P.left > Q.left ? P.left : Q.left;
        const float e = P.right < Q.right ? P.right : Q.right;
        if (e > a) {
          --count;
          const int bo = px(P.bottom);
          const int ai = px(a);
          const int ei = px(e);
          const int k = colourIndex(P.colour);
          surface.line(ai + 1, bo - 1, ai + 1, bo + 2, forms::kWhite);
          surface.fillBox(ai + 2, bo - 1, ei - 2, bo + 1, dc(k + 9));
          surface.line(ei - 1, bo - 1, ei - 1, bo + 2, dc(k + 1));
        }
      }
    }
  }
  Label2.setTextColour(forms::kLightRed);
  Label2.setCaption(NumberText(count) + texts_.get("areas_suffix"));
  host_.setBusy(false);
}

// --- Events and commands ----------------------------------------------------------

void Form1::Form_Load() {
  random_.seedFromClock();
  nextColour = 9;
  const forms::TwipsRect frame = host_.windowRect();
  host_.moveWindow((host_.screenWidth() - frame.width) / 2, (host_.screenHeight() - frame.height) / 2);
  Image2.setTop(7);
  Image2.setLeft(7);
  figuresHidden = 0;
}

void Form1::Form_Resize(int clientWidth, int clientHeight) {
  surface.resize(clientWidth, clientHeight);
  NewGame();
}

void Form1::Form_Activate() { NewGame(); }

void Form1::Form_MouseDown(int button, int /*shift*/, double x, double y) {
  if (blockCount == 200) return;
  if (x > static_cast<double>(boardLeft) + static_cast<double>(boardRight)) return;
  if (button != kLeftButton) return;
  clickX = roundToField(x);
  clickY = roundToField(y);
  SplitAt();
}

void Form1::Image2_Click() { Image2.setVisible(false); }

void Form1::Label2_Click() { CountAreas(); }

void Form1::z_start_Click() { NewGame(); }

void Form1::z_end_Click() { host_.quit(); }

void Form1::z_numeric_Click() {
  figuresHidden = static_cast<std::int16_t>(figuresHidden == 0 ? 1 : 0);
  z_numeric.setChecked(figuresHidden == 0);
  ShowStatus();
}

void Form1::z_about_Click() { Image2.setVisible(true); }

}  // namespace game
