// The main window's game: the block table, the layout, the cut, the gauge,
// the region count and the event handlers that route into them.
#include "game/form1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace game {

namespace {

constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;
constexpr std::uint32_t kStatusYellowRgb = 0xFFFF80;

// Six colours, and a new game deals one block of each.
constexpr int kColours = 6;
constexpr int kDealtBlocks = kColours;

// The board's distance from the client area's left, top and bottom edges,
// and from its right edge, where the gauge and the colour key stand.
constexpr int kBoardMargin = 7;
constexpr int kBoardRightMargin = 113;
// Neither margin nor colour may stop a cut closer than this to a block's edge.
constexpr float kCutMargin = 4;

// A colour's share of the board is counted in 1/1200 of its area; a sixth
// is 200 and the goal band runs 10 either side.
constexpr double kShareScale = 1200;
constexpr long long kSixth = 200;
constexpr long long kBand = 10;

// The swatches of the colour key: the raised one, the next colour, sticks
// out a step to the left of the others.
constexpr int kSwatchLeft = 368;
constexpr int kSwatchTop = 240;
constexpr int kSwatchSize = 17;
constexpr int kSwatchPitch = 16;
constexpr int kSwatchStep = 8;

// A display colour from colour arithmetic: only the low four bits name one.
std::uint8_t displayColour(int colour) { return static_cast<std::uint8_t>(colour & 15); }
// The face of colour index k (0..5) and its darker shade.
std::uint8_t faceColour(int k) { return displayColour(forms::kLightBlue + k); }
std::uint8_t shadeColour(int k) { return displayColour(forms::kBlue + k); }
// The display colour after `next` in the key, from the last back to the first.
int followingColour(int next) { return next == forms::kLightYellow ? forms::kLightBlue : next + 1; }

// Board coordinates are whole numbers; anything beyond this lies far off any
// surface, and clamping keeps the conversion defined.
constexpr double kCoordinateLimit = 1.0e8;

int toPixel(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

// One entry per colour: colour indices are 0..5 by the game's rules.
template <typename T>
T& ofColour(std::array<T, 6>& items, int k) {
  return items[static_cast<std::size_t>(checkedIndex(k, 0, kColours - 1, "colour index"))];
}
int colourOf(const Block& block) {
  return checkedIndex(static_cast<int>(block.colour), 0, 5, "colour index");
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
    return forms::Label(kSwatchLeft + kSwatchPitch, kSwatchTop + kSwatchPitch * i, 41, 17,
                        texts.get(i == 0 ? "label1_initial_0" : "label1_initial"), kWhiteRgb, forms::kBlack);
  };
  return {label(0), label(1), label(2), label(3), label(4), label(5)};
}

std::array<forms::Shape, 6> makeSwatches() {
  auto swatch = [](int i) {
    const int step = i == 0 ? kSwatchStep : 0;  // swatch 0 starts raised
    return forms::Shape(faceColour(i), kSwatchLeft - step, kSwatchTop + kSwatchPitch * i, kSwatchSize + step,
                        kSwatchSize);
  };
  return {swatch(0), swatch(1), swatch(2), swatch(3), swatch(4), swatch(5)};
}

}  // namespace

void indexOutOfRange(const char* what, int index) {
  std::fprintf(stderr, "porteno: %s %d out of range\n", what, index);
  std::abort();
}

Block& BlockSlots::operator()(int slot) {
  return slots_[static_cast<std::size_t>(checkedIndex(slot, 1, kSlots, "block slot") - 1)];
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
  if (KeepsGameThroughMinimize()) return;
  host_.setBusy(true);
  LayOutBoard();
  MoveSwatchMark(forms::kLightBlue);
  DealBlocks();
  DrawGaugeFrame();
  blockCount = kDealtBlocks;
  ShowStatus();
  host_.setBusy(false);
}

// Minimizing and the restore after it must leave the game in play alone.
bool Form1::KeepsGameThroughMinimize() {
  const forms::WindowState state = host_.windowState();
  if (state == forms::WindowState::Minimized) {
    minimizedFlag = 1;
    return true;
  }
  if (state == forms::WindowState::Normal && minimizedFlag == 1) {
    minimizedFlag = 0;
    return true;
  }
  return false;
}

void Form1::LayOutBoard() {
  surface.clear();
  boardLeft = 0.0F + kBoardMargin;
  boardTop = 0.0F + kBoardMargin;
  boardRight = static_cast<float>(surface.width()) - kBoardRightMargin;
  boardBottom = static_cast<float>(surface.height()) - kBoardMargin;

  surface.box(toPixel(boardLeft - 2), toPixel(boardTop - 2), toPixel(boardRight + 2),
              toPixel(boardBottom + 2), forms::kBlack);
  surface.box(toPixel(boardLeft - 1), toPixel(boardTop - 1), toPixel(boardRight + 1),
              toPixel(boardBottom + 1), forms::kLightYellow);

  boardArea = (boardRight - boardLeft - 1) * (boardBottom - boardTop - 1);
}

// Six blocks from two cuts across the board and one more in each of two of
// its quarters.
void Form1::DealBlocks() {
  BlockTable.clear();
  random_.beginLayout();

  // The cut positions are not offset by the board's origin: each lands a
  // little left of (or above) the middle half of its span.
  const double width = boardRight - boardLeft;
  const double height = boardBottom - boardTop;
  const auto cutWithin = [this](double span) {
    return std::floor(random_.next() * (span - span / 2) + span / 4);
  };
  const double cutX = cutWithin(width);
  const double cutY = cutWithin(height);
  const double cutX2 = cutWithin(cutX - static_cast<double>(boardLeft));
  const double cutY2 = cutWithin(cutY - static_cast<double>(boardTop));

  const auto f = [](double v) { return static_cast<float>(v); };
  PlaceBlock(boardLeft, f(cutY), f(cutX2), boardBottom, 1);
  PlaceBlock(f(cutX2), f(cutY), f(cutX), boardBottom, 2);
  PlaceBlock(f(cutX), boardTop, boardRight, f(cutY2), 3);
  PlaceBlock(f(cutX), f(cutY2), boardRight, f(cutY), 6);
  PlaceBlock(f(cutX), f(cutY), boardRight, boardBottom, 5);
  PlaceBlock(boardLeft, boardTop, f(cutX), f(cutY), 4);
}

// The Under zone and the gauge frame are drawn once a game.
void Form1::DrawGaugeFrame() {
  const int left = toPixel(boardRight + kGauge.left);
  const int under = toPixel(boardBottom - kGauge.underBottom);
  surface.fillBox(left, under, left + kGauge.width, under - kGauge.zoneHeight, forms::kDarkGrey);
  const int frameLeft = toPixel(boardRight + (kGauge.left - 1));
  const int frameBottom = toPixel(boardBottom - (kGauge.underBottom - 1));
  surface.box(frameLeft, frameBottom, frameLeft + kGauge.width + 2,
              frameBottom - (kGauge.overTop() - kGauge.underBottom + 2), forms::kBlack);
}

void Form1::PlaceBlock(float left, float top, float right, float bottom, std::int16_t n) {
  DrawFace(toPixel(left), toPixel(top), toPixel(right), toPixel(bottom), n - 1);
  // Blocks short of the board's right (bottom) edge lose a unit of width (height).
  const float t1 = right != boardRight ? -1.0F : 0.0F;
  const float t2 = bottom != boardBottom ? -1.0F : 0.0F;
  const float area = ((right - left) + t1) * ((bottom - top) + t2);
  ofColour(ColourArea, n - 1) = area;
  BlockTable(n) = Block{left, top, right, bottom, static_cast<float>(n - 1)};
}

void Form1::DrawFace(int left, int top, int right, int bottom, int k) {
  surface.fillBox(left, top, right, bottom, faceColour(k));
  surface.box(left, top, right, bottom, forms::kBlack);
  surface.box(left + 1, top + 1, right - 1, bottom - 1, forms::kWhite);
  surface.line(left + 2, bottom - 1, right - 1, bottom - 1, shadeColour(k));
  surface.lineTo(right - 1, top + 1, shadeColour(k));
}

// --- The cut ------------------------------------------------------------------

// Past the block limit blockCount reads 200 while the blocks fill 1 to 199.
int Form1::BlocksInUse() const { return std::clamp<int>(blockCount, 0, BlockSlots::kSlots); }

int Form1::CuttableSlotAt(float x, float y) const {
  int hit = 0;
  for (int slot = 1; slot <= BlockSlots::kSlots; ++slot) {
    const Block& b = BlockTable(slot);
    if (b.left < x && b.top < y && x < b.right && y < b.bottom) {
      hit = slot;
      break;
    }
  }
  if (hit == 0) return 0;
  const Block& b = BlockTable(hit);
  if (std::fabs(b.left - x) < kCutMargin || std::fabs(b.right - x) < kCutMargin ||
      std::fabs(b.top - y) < kCutMargin || std::fabs(b.bottom - y) < kCutMargin) {
    return 0;
  }
  if (b.colour == static_cast<float>(NextColourIndex())) return 0;
  return hit;
}

void Form1::SplitAt() {
  const float x = clickX;
  const float y = clickY;
  const int slot = CuttableSlotAt(x, y);
  if (slot == 0 || !TakeNewSlot()) return;

  Block& cut = BlockTable(slot);
  const Block before = cut;
  const bool vertical = CutsVertically(before);
  DrawCut(before, vertical);
  ApplyCut(cut, before, vertical, x, y);
  MoveSwatchMark(followingColour(nextColour));
  ShowStatus();
}

// Counts the new block in; at the limit the press only beeps and says so.
bool Form1::TakeNewSlot() {
  if (HasFreeSlot()) {
    blockCount = static_cast<std::int16_t>(blockCount + 1);
    return true;
  }
  host_.beep();
  Label2.setCaption(texts_.get("limit"));
  Label2.setTextColour(forms::kLightRed);
  blockCount = kBlockLimit;
  return false;
}

// The part left of (above) the press gets the next colour's face; the rest
// keeps its picture but for a highlight along the new edge.
void Form1::DrawCut(const Block& before, bool vertical) {
  const int left = toPixel(before.left);
  const int top = toPixel(before.top);
  const int right = toPixel(before.right);
  const int bottom = toPixel(before.bottom);
  const int x = clickX;
  const int y = clickY;
  const std::uint8_t face = faceColour(NextColourIndex());
  const std::uint8_t shade = shadeColour(NextColourIndex());
  if (vertical) {
    surface.box(left, top, x, bottom, forms::kBlack);
    surface.fillBox(left + 2, top + 2, x - 2, bottom - 2, face);
    surface.line(x - 1, top + 1, x - 1, bottom - 1, shade);
    surface.line(left + 2, bottom - 1, x - 1, bottom - 1, shade);
    surface.line(x + 1, top + 1, x + 1, bottom - 1, forms::kWhite);
  } else {
    surface.box(left, top, right, y, forms::kBlack);
    surface.fillBox(left + 2, top + 2, right - 2, y - 2, face);
    surface.line(left + 1, y - 1, right - 1, y - 1, shade);
    surface.line(right - 1, y - 1, right - 1, top + 1, shade);
    surface.line(left + 1, y + 1, right - 1, y + 1, forms::kWhite);
  }
}

// The new block takes the next free slot, the cut block keeps the rest, and
// the area moves from the one colour's total to the other's.
void Form1::ApplyCut(Block& cut, const Block& before, bool vertical, float x, float y) {
  Block& added = BlockTable(blockCount);
  if (vertical) {
    added = Block{before.left, before.top, x, before.bottom, 0};
    cut.left = x;
  } else {
    added = Block{before.left, before.top, before.right, y, 0};
    cut.top = y;
  }
  added.colour = static_cast<float>(NextColourIndex());

  const float moved = (added.right - added.left) * (added.bottom - added.top);
  ofColour(ColourArea, colourOf(cut)) -= static_cast<double>(moved);
  ofColour(ColourArea, colourOf(added)) += static_cast<double>(moved);
}

void Form1::MoveSwatchMark(int next) {
  // No swatch shows while the mark moves.
  for (auto& swatch : Shape1) swatch.setVisible(false);
  forms::Shape& lowered = ofColour(Shape1, NextColourIndex());
  lowered.setLeft(lowered.left() + kSwatchStep);
  lowered.setWidth(lowered.width() - kSwatchStep);
  nextColour = static_cast<std::int16_t>(next);
  forms::Shape& raised = ofColour(Shape1, NextColourIndex());
  raised.setLeft(raised.left() - kSwatchStep);
  raised.setWidth(raised.width() + kSwatchStep);
  for (auto& swatch : Shape1) swatch.setVisible(true);
}

// --- Status display and goal test --------------------------------------------

void Form1::ShowStatus() {
  std::array<int, 6> barHeights{};
  for (int k = 0; k < kColours; ++k) {
    const long long share = ShareOf(k);
    ShowFigure(k, share);
    ofColour(barHeights, k) =
        share < kSixth - kBand ? kGauge.barLowest
        : share > kSixth + kBand
            ? kGauge.barHighest
            : kGauge.barLowest + kGauge.scaleStep * static_cast<int>(share - (kSixth - kBand));
  }
  DrawGauge(barHeights);

  Label2.setTextColour(forms::kLightBlue);
  Label2.setCaption(NumberText(blockCount - kDealtBlocks) + texts_.get("click_suffix"));
  if (AllFiguresInBand()) AnnounceSolved();
}

// The colour's area in 1/1200 of the board's, to the nearest whole number.
// A board too small to have an area shows every colour as empty rather than
// divide by zero.
long long Form1::ShareOf(int k) const {
  if (!(boardArea > 0)) return 0;
  const double exact = std::floor(
      ColourArea[static_cast<std::size_t>(k)] * kShareScale / static_cast<double>(boardArea) + 0.5);
  if (!(exact == exact)) return 0;
  return static_cast<long long>(std::clamp(exact, -1.0e15, 1.0e15));
}

// The figure is the share less a sixth, in red while in the band; hidden
// figures are white on white.
void Form1::ShowFigure(int k, long long share) {
  forms::Label& figure = ofColour(Label1, k);
  figure.setCaption(std::to_string(share - kSixth));
  const bool inBand = share >= kSixth - kBand && share <= kSixth + kBand;
  const int shown = inBand ? forms::kLightRed : forms::kDarkGrey;
  figure.setTextColour(figuresHidden == 0 ? shown : forms::kWhite);
}

// Read from the caption, so it always agrees with the figure on show.
bool Form1::FigureInBand(const forms::Label& figure) {
  const long long value = std::strtoll(figure.caption().c_str(), nullptr, 10);
  return value >= -kBand && value <= kBand;
}

bool Form1::AllFiguresInBand() const { return std::all_of(Label1.begin(), Label1.end(), FigureInBand); }

// The gauge as a whole is a drawing of the six bar heights alone, and so is
// each bar's column of it. While the surface holds the last drawing, the
// columns of the bars that changed are drawn again, clipped to themselves;
// the raster ends the same as after drawing it all.
void Form1::DrawGauge(const std::array<int, 6>& barHeights) {
  const int left = toPixel(boardRight) + kGauge.left;
  const int bottom = toPixel(boardBottom);
  const bool onSurface =
      !surface.watchedAreaWritten() && gaugeShown_.left == left && gaugeShown_.bottom == bottom;
  if (!onSurface) {
    DrawGaugeOnce(barHeights);
  } else {
    for (int k = 0; k < kColours; ++k) {
      if (barHeights[static_cast<std::size_t>(k)] == gaugeShown_.barHeights[static_cast<std::size_t>(k)])
        continue;
      const int barLeft = toPixel(boardRight) + kGauge.barLeft + kGauge.barPitch * k;
      const int base = bottom - kGauge.barBase;
      surface.setClip({barLeft, base - kGauge.barHighest, barLeft + kGauge.barWidth, base});
      DrawGaugeOnce(barHeights);
      surface.clearClip();
    }
  }
  gaugeShown_ = {left, bottom, barHeights};
  surface.watch({left, bottom - kGauge.overTop(), left + kGauge.width, bottom - kGauge.barBase});
}

// The Over zone, the scale and the six bars over them.
void Form1::DrawGaugeOnce(const std::array<int, 6>& barHeights) {
  const int left = toPixel(boardRight) + kGauge.left;
  const int bottom = toPixel(boardBottom);
  const int right = left + kGauge.width;
  surface.fillBox(left, bottom - kGauge.scaleTop(), right, bottom - kGauge.overTop(), forms::kDarkGrey);
  surface.fillBox(left, bottom - kGauge.scaleBottom, right, bottom - kGauge.scaleTop(), forms::kWhite);
  for (int i = 0; i <= kGauge.scaleLines; ++i) {
    const int y = bottom - kGauge.scaleBottom - kGauge.scaleStep * i;
    surface.line(left, y, right + 1, y, i == kGauge.scaleLines / 2 ? forms::kLightRed : forms::kDarkGrey);
  }
  for (int k = 0; k < kColours; ++k) DrawBar(k, barHeights[static_cast<std::size_t>(k)]);
}

void Form1::DrawBar(int k, int height) {
  const int left = toPixel(boardRight) + kGauge.barLeft + kGauge.barPitch * k;
  const int right = left + kGauge.barWidth;
  const int base = toPixel(boardBottom) - kGauge.barBase;
  const int top = base - height;
  surface.fillBox(left, base, right, top, faceColour(k));
  surface.box(left, base, right, top, forms::kWhite);
  surface.line(left, base, left, top, shadeColour(k));
  surface.lineTo(right, top, shadeColour(k));
}

void Form1::AnnounceSolved() {
  CountAreas();
  if (!host_.dialogExists()) host_.createDialog();
  const forms::TwipsRect main = host_.windowRect();
  host_.setDialogLeft(main.left + main.width - 0.7 * host_.dialogRect().width);
  host_.setDialogTop(main.top + (main.height - host_.dialogRect().height) / 3 + 300);
  // Last: the notifications the dialog's closing brings run inside this call.
  host_.showDialogModal();
}

std::string Form1::NumberText(long long value) const {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// --- Region count ---------------------------------------------------------------

void Form1::CountAreas() {
  host_.setBusy(true);
  const int last = BlocksInUse();
  long long count = last;
  for (int p = 1; p <= last; ++p) {
    const Block& first = BlockTable(p);
    for (int q = 1; q <= last; ++q) {
      const Block& second = BlockTable(q);
      if (first.colour != second.colour) continue;
      if (first.right == second.left && JoinAlongEdge(first, second, true)) --count;
      if (first.bottom == second.top && JoinAlongEdge(first, second, false)) --count;
    }
  }
  Label2.setTextColour(forms::kLightRed);
  Label2.setCaption(NumberText(count) + texts_.get("areas_suffix"));
  host_.setBusy(false);
}

bool Form1::JoinAlongEdge(const Block& first, const Block& second, bool side) {
  // Along runs with the shared edge, through crosses it.
  const float edge = side ? first.right : first.bottom;
  const float firstFrom = side ? first.top : first.left;
  const float secondFrom = side ? second.top : second.left;
  const float firstTo = side ? first.bottom : first.right;
  const float secondTo = side ? second.bottom : second.right;
  const float from = firstFrom > secondFrom ? firstFrom : secondFrom;
  const float to = firstTo < secondTo ? firstTo : secondTo;
  if (!(to > from)) return false;

  const int edgeAt = toPixel(edge);
  const int start = toPixel(from);
  const int end = toPixel(to);
  const int k = colourOf(first);
  const auto at = [side](int along, int through) {
    return side ? std::pair{through, along} : std::pair{along, through};
  };
  const auto line = [this, &at](int along1, int through1, int along2, int through2, std::uint8_t colour) {
    const auto [x1, y1] = at(along1, through1);
    const auto [x2, y2] = at(along2, through2);
    surface.line(x1, y1, x2, y2, colour);
  };
  line(start + 1, edgeAt - 1, start + 1, edgeAt + 2, forms::kWhite);
  const auto [x1, y1] = at(start + 2, edgeAt - 1);
  const auto [x2, y2] = at(end - 2, edgeAt + 1);
  surface.fillBox(x1, y1, x2, y2, faceColour(k));
  line(end - 1, edgeAt - 1, end - 1, edgeAt + 2, shadeColour(k));
  return true;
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

Form1::Press Form1::LeftPressAt(double x, double y) const {
  if (!HearsPressAt(x)) return Press::Ignored;
  if (CuttableSlotAt(roundToField(x), roundToField(y)) == 0) return Press::Ignored;
  return HasFreeSlot() ? Press::Cuts : Press::SaysLimit;
}

bool Form1::CutsVertically(const Block& block) {
  return std::fabs(block.right - block.left) > std::fabs(block.bottom - block.top);
}

void Form1::Form_MouseDown(int button, int /*shift*/, double x, double y) {
  if (button != kLeftButton) return;
  if (!HearsPressAt(x)) return;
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
