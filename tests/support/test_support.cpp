/*
 * Works out in plain arithmetic what the game should show and hold, and compares that with the
 * real form and surface. layoutFor turns four random numbers into six starting blocks,
 * expectedNewGame paints them on a Picture, and the cut and merge painters change such a Picture
 * the way a move is expected to. SamePicture then compares it with a forms::Surface. Beside the
 * pictures, snapshotOf and differences show what an action changed, and TilesBoard checks the
 * blocks themselves. The painters overwrite one another's pixels, so their calling order matters.
 */
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace testing_support {

game::Block blockOf(Rect r, int colour) {
  return game::Block{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                     static_cast<float>(r.bottom), static_cast<float>(colour)};
}

// --- Picture ------------------------------------------------------------------

Picture::Picture(int width, int height, std::uint8_t background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

Picture Picture::copyOf(const forms::Surface& surface) {
  Picture p(surface.width(), surface.height());
  for (int y = 0; y < p.height_; ++y) {
    for (int x = 0; x < p.width_; ++x) p.set(x, y, surface.pixel(x, y));
  }
  return p;
}

// Unchecked, unlike set: x and y must lie on the raster, or this reads another row or outside the
// vector.
std::uint8_t Picture::at(int x, int y) const {
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void Picture::set(int x, int y, std::uint8_t colour) {
  // Points off the raster are dropped, so shapes may hang over the edge; without this an x equal
  // to the width would land at the start of the next row.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      colour;
}

void Picture::fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Only the part on the raster can change; stepping the rest would take forever.
  const int left = std::max(std::min(x1, x2), -1);
  // The corners may come in either order and both are painted: 5 to 2 sets columns 2, 3, 4 and 5.
  // The limits stop one step outside the raster, where set drops the point.
  const int right = std::min(std::max(x1, x2), width_);
  const int top = std::max(std::min(y1, y2), -1);
  const int bottom = std::min(std::max(y1, y2), height_);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) set(x, y, colour);
  }
}

void Picture::outline(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  fill(x1, y1, x2, y1, colour);
  fill(x1, y2, x2, y2, colour);
  fill(x1, y1, x1, y2, colour);
  fill(x2, y1, x2, y2, colour);
}

void Picture::line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // A slanted line could step past its end in one direction and never meet the loop's stopping
  // test, so it is reported as a test failure and nothing is drawn.
  if (x1 != x2 && y1 != y2) {
    ADD_FAILURE() << "the expected pictures only use straight lines";
    return;
  }
  const int dx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int dy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  // The end point is left out, unlike in fill: a line from x = 3 to x = 6 sets 3, 4 and 5, and one
  // whose ends coincide sets nothing.
  for (int x = x1, y = y1; x != x2 || y != y2; x += dx, y += dy) set(x, y, colour);
}

// Reads from a const surface, which is what lets snapshotOf use it on a const form.
forms::PixelRect dirtyBounds(const forms::Surface& surface) {
  forms::PixelRect all;
  for (const forms::PixelRect& r : surface.dirtyRects()) all.unite(r);
  return all;
}

forms::PixelRect takeDirtyBounds(forms::Surface& surface) {
  forms::PixelRect all;
  for (const forms::PixelRect& r : surface.takeDirtyRects()) all.unite(r);
  return all;
}

::testing::AssertionResult SamePicture(const forms::Surface& actual, const Picture& expected) {
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return ::testing::AssertionFailure() << "surface is " << actual.width() << "x" << actual.height()
                                         << ", expected " << expected.width() << "x" << expected.height();
  }
  // Equal rasters are settled by one comparison; the loop below describes a mismatch with its
  // first twelve pixels and the bounds of the whole difference.
  if (actual.pixels() == expected.pixels()) return ::testing::AssertionSuccess();
  int count = 0;
  forms::PixelRect where;
  std::ostringstream first;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const int got = actual.pixel(x, y);
      const int want = expected.at(x, y);
      if (got == want) continue;
      if (count < 12) first << " (" << x << "," << y << ") is " << got << " not " << want << ";";
      ++count;
      where.unite(x, y);
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " pixels differ within (" << where.left << "," << where.top
                                       << ")-(" << where.right << "," << where.bottom << "):" << first.str();
}

// --- Expected pictures --------------------------------------------------------

Layout layoutFor(int clientWidth, int clientHeight, std::array<double, 4> numbers) {
  Layout l;
  l.boardLeft = 7;
  l.boardTop = 7;
  l.boardRight = clientWidth - 113;
  l.boardBottom = clientHeight - 7;
  const double w = l.boardRight - l.boardLeft;
  const double h = l.boardBottom - l.boardTop;
  // The first cut falls in the middle half of w. For a client 520 wide, boardRight is 407 and w is
  // 400, so a number of 0.5 gives 0.5 * 200 + 100 = 200.
  l.cutX = static_cast<int>(std::floor(numbers[0] * (w - w / 2) + w / 4));
  l.cutY = static_cast<int>(std::floor(numbers[1] * (h - h / 2) + h / 4));
  const double sx = l.cutX - l.boardLeft;
  const double sy = l.cutY - l.boardTop;
  // The second pair follows the same rule on the span from the board's edge to the first cut, so
  // cutX and cutY must be known: with cutX 200, sx is 193 and 0.5 gives 96.5, floored to 96.
  l.cutX2 = static_cast<int>(std::floor(numbers[2] * (sx - sx / 2) + sx / 4));
  l.cutY2 = static_cast<int>(std::floor(numbers[3] * (sy - sy / 2) + sy / 4));
  // The first cuts make four quadrants; cutX2 splits the lower left one into slots 1 and 2, and
  // cutY2 the upper right one into 3 and 6. Index 0 is left alone so that indexes match the form's
  // slot numbers.
  l.slot[1] = {l.boardLeft, l.cutY, l.cutX2, l.boardBottom};
  l.slot[2] = {l.cutX2, l.cutY, l.cutX, l.boardBottom};
  l.slot[3] = {l.cutX, l.boardTop, l.boardRight, l.cutY2};
  l.slot[4] = {l.boardLeft, l.boardTop, l.cutX, l.cutY};
  l.slot[5] = {l.cutX, l.cutY, l.boardRight, l.boardBottom};
  l.slot[6] = {l.cutX, l.cutY2, l.boardRight, l.cutY};
  for (int n = 1; n <= 6; ++n) {
    const Rect& r = l.slot[static_cast<std::size_t>(n)];
    // A block loses one column unless it ends at the board's right edge, and one row unless it
    // ends at the bottom. With both cuts at 200, slot 4 spans 7 to 200 each way and counts 192 *
    // 192 = 36864.
    const int shortX = r.right != l.boardRight ? 1 : 0;
    const int shortY = r.bottom != l.boardBottom ? 1 : 0;
    l.area[static_cast<std::size_t>(n - 1)] =
        static_cast<double>(r.right - r.left - shortX) * static_cast<double>(r.bottom - r.top - shortY);
  }
  l.boardArea = static_cast<double>(l.boardRight - l.boardLeft - 1) * (l.boardBottom - l.boardTop - 1);
  return l;
}

// Shares are in 1200ths, so six equal colours get 200 each. Adding 0.5 before floor rounds to the
// nearest: 36864 of 159201 is 277.87, which becomes 278. A board without area gives 0 instead of a
// division by zero.
int shareOf(double area, double boardArea) {
  if (boardArea <= 0) return 0;
  return static_cast<int>(std::floor(area * 1200 / boardArea + 0.5));
}

std::array<int, 6> sharesOf(const std::array<double, 6>& areas, double boardArea) {
  std::array<int, 6> s{};
  for (std::size_t k = 0; k < 6; ++k) s[k] = shareOf(areas[k], boardArea);
  return s;
}

// Three pixels per share from 190 to 210, so 200 gives 50 and 210 gives 80; from 211 the height
// jumps to 100.
int barHeight(int share) {
  if (share < 190) return 20;
  if (share > 210) return 100;
  return 20 + 3 * (share - 190);
}

// Colour k has its face at k + 9 and its shade eight lower. The order matters: black edge, white
// ring inside it, then shade over the ring's bottom and right. The ring's top right corner stays
// white because line omits its end, the bottom left one because the first line starts at left + 2.
void paintFace(Picture& p, Rect r, int k) {
  const auto face = static_cast<std::uint8_t>(k + 9);
  const auto shade = static_cast<std::uint8_t>(k + 1);
  p.fill(r.left, r.top, r.right, r.bottom, face);
  p.outline(r.left, r.top, r.right, r.bottom, kBlack);
  p.outline(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, kWhite);
  p.line(r.left + 2, r.bottom - 1, r.right - 1, r.bottom - 1, shade);
  p.line(r.right - 1, r.bottom - 1, r.right - 1, r.top + 1, shade);
}

void paintBoardFrame(Picture& p, int bl, int bt, int br, int bb) {
  p.outline(bl - 2, bt - 2, br + 2, bb + 2, kBlack);
  p.outline(bl - 1, bt - 1, br + 1, bb + 1, kLightYellow);
}

void paintGaugeBase(Picture& p, int br, int bb) {
  // The second y is the smaller one, which fill accepts. The outline also encloses the rows that
  // paintStatus fills, up to bb - 277.
  p.fill(br + 9, bb - 126, br + 108, bb - 171, kDarkGrey);
  p.outline(br + 8, bb - 125, br + 109, bb - 278, kBlack);
}

// Can be painted over an older status without paintGaugeBase: the two fills clear the rows from bb
// - 172 up, and even the shortest bar, 20 high from bb - 151, covers its own columns up to bb -
// 171.
void paintStatus(Picture& p, int br, int bb, const std::array<int, 6>& shares) {
  p.fill(br + 9, bb - 232, br + 108, bb - 277, kDarkGrey);
  p.fill(br + 9, bb - 172, br + 108, bb - 232, kWhite);
  // Lines three pixels apart run from bb - 172 to bb - 232, with the red one at bb - 202. A bar
  // for a share of 200 ends one pixel below it, at bb - 201.
  for (int i = 0; i <= 20; ++i) {
    const int y = bb - 172 - 3 * i;
    p.line(br + 9, y, br + 109, y, i == 10 ? kLightRed : kDarkGrey);
  }
  for (int k = 0; k < 6; ++k) {
    const int x0 = br + 12 + 16 * k;
    const int y0 = bb - 151;
    const int top = y0 - barHeight(shares[static_cast<std::size_t>(k)]);
    const auto shade = static_cast<std::uint8_t>(k + 1);
    p.fill(x0, y0, x0 + 12, top, static_cast<std::uint8_t>(k + 9));
    p.outline(x0, y0, x0 + 12, top, kWhite);
    p.line(x0, y0, x0, top, shade);
    p.line(x0, top, x0 + 12, top, shade);
  }
}

Picture expectedNewGame(int clientWidth, int clientHeight, const Layout& l) {
  Picture p(clientWidth, clientHeight);
  paintBoardFrame(p, l.boardLeft, l.boardTop, l.boardRight, l.boardBottom);
  for (int n : {1, 2, 3, 6, 5, 4}) paintFace(p, l.slot[static_cast<std::size_t>(n)], n - 1);
  // The base must come before the status, whose bars reach down into the rows the base fills.
  paintGaugeBase(p, l.boardRight, l.boardBottom);
  paintStatus(p, l.boardRight, l.boardBottom, sharesOf(l.area, l.boardArea));
  return p;
}

// Expects b to be painted already: the left part takes the new colour but keeps its white left and
// top lines, while the right part keeps its colour and gains a white line at x + 1. nextColour is
// a display colour, so 9 has shade 1.
void paintVerticalCut(Picture& p, Rect b, int x, int nextColour) {
  const auto face = static_cast<std::uint8_t>(nextColour);
  const auto shade = static_cast<std::uint8_t>(nextColour - 8);
  p.outline(b.left, b.top, x, b.bottom, kBlack);
  p.fill(b.left + 2, b.top + 2, x - 2, b.bottom - 2, face);
  p.line(x - 1, b.top + 1, x - 1, b.bottom - 1, shade);
  p.line(b.left + 2, b.bottom - 1, x - 1, b.bottom - 1, shade);
  p.line(x + 1, b.top + 1, x + 1, b.bottom - 1, kWhite);
}

// The upper part takes the new colour and the lower part keeps its own. The bottom shade starts at
// b.left + 1, one pixel further left than in paintVerticalCut.
void paintHorizontalCut(Picture& p, Rect b, int y, int nextColour) {
  const auto face = static_cast<std::uint8_t>(nextColour);
  const auto shade = static_cast<std::uint8_t>(nextColour - 8);
  p.outline(b.left, b.top, b.right, y, kBlack);
  p.fill(b.left + 2, b.top + 2, b.right - 2, y - 2, face);
  p.line(b.left + 1, y - 1, b.right - 1, y - 1, shade);
  p.line(b.right - 1, y - 1, b.right - 1, b.top + 1, shade);
  p.line(b.left + 1, y + 1, b.right - 1, y + 1, kWhite);
}

namespace {

// Starts from the number of blocks and takes off one for each edge shared by two blocks of equal
// colour, so three in a row give 3 - 2 = 1. The tests want P on the left or above, so an edge is
// met once although both orders of a pair are visited. A null p counts without painting.
int mergeScan(Picture* p, const std::vector<game::Block>& blocks) {
  int count = static_cast<int>(blocks.size());
  for (const game::Block& P : blocks) {
    for (const game::Block& Q : blocks) {
      if (P.colour != Q.colour) continue;
      const int k = static_cast<int>(P.colour);
      const auto face = static_cast<std::uint8_t>(k + 9);
      const auto shade = static_cast<std::uint8_t>(k + 1);
      if (P.right == Q.left) {
        const int a = static_cast<int>(std::max(P.top, Q.top));
        const int e = static_cast<int>(std::min(P.bottom, Q.bottom));
        // Blocks that touch just at a corner have e equal to a and do not join.
        if (e > a) {
          --count;
          const int r = static_cast<int>(P.right);
          if (p != nullptr) {
            // Columns r - 1 to r + 1 held the left block's shade, the black edge and the right
            // block's white line. They become face colour, with white carried across the top and
            // shade across the bottom.
            p->line(r - 1, a + 1, r + 2, a + 1, kWhite);
            p->fill(r - 1, a + 2, r + 1, e - 2, face);
            p->line(r - 1, e - 1, r + 2, e - 1, shade);
          }
        }
      }
      if (P.bottom == Q.top) {
        const int a = static_cast<int>(std::max(P.left, Q.left));
        const int e = static_cast<int>(std::min(P.right, Q.right));
        if (e > a) {
          --count;
          const int b = static_cast<int>(P.bottom);
          if (p != nullptr) {
            p->line(a + 1, b - 1, a + 1, b + 2, kWhite);
            p->fill(a + 2, b - 1, e - 2, b + 1, face);
            p->line(e - 1, b - 1, e - 1, b + 2, shade);
          }
        }
      }
    }
  }
  return count;
}

}  // namespace

int paintMerges(Picture& p, const std::vector<game::Block>& blocks) { return mergeScan(&p, blocks); }

int regionCount(const std::vector<game::Block>& blocks) { return mergeScan(nullptr, blocks); }

// --- State ----------------------------------------------------------------------

Snapshot snapshotOf(const game::Form1& form, const FakeHost& host, const ScriptedRandom& random) {
  Snapshot s;
  // Copies the whole table, not just the slots in play, so a stray write beyond blockCount shows
  // up in differences.
  for (int slot = 1; slot <= game::BlockSlots::kSlots; ++slot) s.slots.push_back(form.BlockTable(slot));
  s.areas = form.ColourArea;
  s.boardLeft = form.boardLeft;
  s.boardTop = form.boardTop;
  s.boardRight = form.boardRight;
  s.boardBottom = form.boardBottom;
  s.boardArea = form.boardArea;
  s.blockCount = form.blockCount;
  s.nextColour = form.nextColour;
  s.figuresHidden = form.figuresHidden;
  s.clickX = form.clickX;
  s.clickY = form.clickY;
  s.minimizedFlag = form.minimizedFlag;
  s.surfaceWidth = form.surface.width();
  s.surfaceHeight = form.surface.height();
  s.pixels = form.surface.pixels();
  s.dirty = dirtyBounds(form.surface);
  for (std::size_t k = 0; k < 6; ++k) {
    s.figureCaption[k] = form.Label1[k].caption();
    s.figureColour[k] = form.Label1[k].textColour();
    s.swatchLeft[k] = form.Shape1[k].left();
    s.swatchWidth[k] = form.Shape1[k].width();
    s.swatchVisible[k] = form.Shape1[k].visible();
  }
  s.statusCaption = form.Label2.caption();
  s.statusColour = form.Label2.textColour();
  s.image2Visible = form.Image2.visible();
  s.image2Left = form.Image2.left();
  s.image2Top = form.Image2.top();
  s.numericChecked = form.z_numeric.checked();
  s.beeps = host.beeps;
  s.quits = host.quits;
  s.busyOn = host.busyOn;
  s.busyOff = host.busyOff;
  s.dialogsCreated = host.dialogsCreated;
  s.dialogsShown = host.dialogsShown;
  s.log = host.log;
  s.numbersDrawn = random.drawn;
  return s;
}

namespace {

template <typename T>
void compare(std::ostringstream& out, const char* name, const T& a, const T& b) {
  if (!(a == b))
    out << name << ": " << ::testing::PrintToString(a) << " -> " << ::testing::PrintToString(b) << "\n";
}

std::string printBlock(const game::Block& b) {
  std::ostringstream o;
  o << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ") colour " << b.colour;
  return o.str();
}

}  // namespace

// Returns an empty string when the compared fields match, otherwise text with the old value before
// the new. Pixels get just a notice, since printing two rasters would bury the rest.
std::string differences(const Snapshot& a, const Snapshot& b) {
  std::ostringstream out;
  for (std::size_t i = 0; i < a.slots.size() && i < b.slots.size(); ++i) {
    if (!(a.slots[i] == b.slots[i])) {
      out << "slot " << i + 1 << ": " << printBlock(a.slots[i]) << " -> " << printBlock(b.slots[i]) << "\n";
    }
  }
  compare(out, "ColourArea", a.areas, b.areas);
  compare(out, "boardLeft", a.boardLeft, b.boardLeft);
  compare(out, "boardTop", a.boardTop, b.boardTop);
  compare(out, "boardRight", a.boardRight, b.boardRight);
  compare(out, "boardBottom", a.boardBottom, b.boardBottom);
  compare(out, "boardArea", a.boardArea, b.boardArea);
  compare(out, "blockCount", a.blockCount, b.blockCount);
  compare(out, "nextColour", a.nextColour, b.nextColour);
  compare(out, "figuresHidden", a.figuresHidden, b.figuresHidden);
  compare(out, "clickX", a.clickX, b.clickX);
  compare(out, "clickY", a.clickY, b.clickY);
  compare(out, "minimizedFlag", a.minimizedFlag, b.minimizedFlag);
  compare(out, "surface width", a.surfaceWidth, b.surfaceWidth);
  compare(out, "surface height", a.surfaceHeight, b.surfaceHeight);
  if (a.pixels != b.pixels) out << "pixels changed\n";
  if (!(a.dirty == b.dirty)) {
    out << "dirty rectangle: (" << a.dirty.left << "," << a.dirty.top << ")-(" << a.dirty.right << ","
        << a.dirty.bottom << ") -> (" << b.dirty.left << "," << b.dirty.top << ")-(" << b.dirty.right << ","
        << b.dirty.bottom << ")\n";
  }
  compare(out, "Label1 captions", a.figureCaption, b.figureCaption);
  compare(out, "Label1 colours", a.figureColour, b.figureColour);
  compare(out, "Label2 caption", a.statusCaption, b.statusCaption);
  compare(out, "Label2 colour", a.statusColour, b.statusColour);
  compare(out, "Shape1 left", a.swatchLeft, b.swatchLeft);
  compare(out, "Shape1 width", a.swatchWidth, b.swatchWidth);
  compare(out, "Shape1 visible", a.swatchVisible, b.swatchVisible);
  compare(out, "Image2 visible", a.image2Visible, b.image2Visible);
  compare(out, "Image2 left", a.image2Left, b.image2Left);
  compare(out, "Image2 top", a.image2Top, b.image2Top);
  compare(out, "z_numeric checked", a.numericChecked, b.numericChecked);
  compare(out, "beeps", a.beeps, b.beeps);
  compare(out, "quits", a.quits, b.quits);
  compare(out, "busy on", a.busyOn, b.busyOn);
  compare(out, "busy off", a.busyOff, b.busyOff);
  compare(out, "dialogs created", a.dialogsCreated, b.dialogsCreated);
  compare(out, "dialogs shown", a.dialogsShown, b.dialogsShown);
  compare(out, "host log", a.log, b.log);
  compare(out, "random numbers drawn", a.numbersDrawn, b.numbersDrawn);
  return out.str();
}

std::vector<game::Block> blocksInPlay(const game::Form1& form) {
  std::vector<game::Block> blocks;
  const int last = std::min<int>(form.blockCount, game::BlockSlots::kSlots);
  for (int slot = 1; slot <= last; ++slot) blocks.push_back(form.BlockTable(slot));
  return blocks;
}

::testing::AssertionResult TilesBoard(const std::vector<game::Block>& blocks, int bl, int bt, int br,
                                      int bb) {
  const int w = br - bl;
  const int h = bb - bt;
  // One counter per unit square of the board: 0 at the end means a gap and 2 an overlap. br and bb
  // must not be less than bl and bt, since a negative size would turn into a huge unsigned one.
  std::vector<int> coverage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  int* cover = coverage.data();
  int slot = 0;
  for (const game::Block& b : blocks) {
    ++slot;
    // Has to come before the counting, which indexes cover without a bounds check. Whole
    // coordinates are required because the casts below would drop a fraction unnoticed.
    if (b.left < static_cast<float>(bl) || b.top < static_cast<float>(bt) ||
        b.right > static_cast<float>(br) || b.bottom > static_cast<float>(bb) || b.left >= b.right ||
        b.top >= b.bottom || b.left != std::floor(b.left) || b.top != std::floor(b.top) ||
        b.right != std::floor(b.right) || b.bottom != std::floor(b.bottom)) {
      return ::testing::AssertionFailure()
             << "slot " << slot << " " << printBlock(b) << " is not a block of the board";
    }
    // Right and bottom are exclusive: a block from 7 to 10 counts squares 7, 8 and 9, so
    // neighbours with a common edge do not overlap.
    for (int y = static_cast<int>(b.top); y < static_cast<int>(b.bottom); ++y) {
      for (int x = static_cast<int>(b.left); x < static_cast<int>(b.right); ++x) {
        ++cover[static_cast<std::size_t>(y - bt) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x - bl)];
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int n =
          cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
      if (n != 1) {
        return ::testing::AssertionFailure()
               << "the unit square at (" << x + bl << "," << y + bt << ") lies in " << n << " blocks";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Finds the single swatch at left 360 with width 25 while the others sit at 368 with width 17;
// both kinds end at 385. Returns -1 when none or several are raised, or when one has another
// position or width.
int raisedSwatch(const game::Form1& form) {
  int raised = -1;
  for (int k = 0; k < 6; ++k) {
    const forms::Shape& s = form.Shape1[static_cast<std::size_t>(k)];
    if (s.left() == 360 && s.width() == 25) {
      if (raised != -1) return -1;
      raised = k;
    } else if (s.left() != 368 || s.width() != 17) {
      return -1;
    }
  }
  return raised;
}

bool findCut(const game::Form1& form, int& x, int& y) {
  float best = 0;
  const int last = std::min<int>(form.blockCount, game::BlockSlots::kSlots);
  for (int slot = 1; slot <= last; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    const int cx = static_cast<int>(b.left + b.right) / 2;
    const int cy = static_cast<int>(b.top + b.bottom) / 2;
    const float area = (b.right - b.left) * (b.bottom - b.top);
    // The area must be strictly larger, so ties go to the lower slot. The form is asked whether
    // the middle can be cut, and the answer must be this very slot. If none qualifies, x and y
    // keep their values.
    if (area <= best || form.CuttableSlotAt(static_cast<float>(cx), static_cast<float>(cy)) != slot) continue;
    best = area;
    x = cx;
    y = cy;
  }
  return best > 0;
}

// --- Fixture --------------------------------------------------------------------

void GameTest::start(std::array<double, 4> numbers, int width, int height) {
  // Queued before either form call, so the numbers are ready whichever of them draws; once the
  // script is used up, draws come from the seeded fallback generator.
  random.push({numbers[0], numbers[1], numbers[2], numbers[3]});
  form.Form_Load();
  form.Form_Resize(width, height);
}

void GameTest::cutAnywhere() {
  int x = 0;
  int y = 0;
  ASSERT_TRUE(findCut(form, x, y)) << "no block can be cut";
  // The press must add exactly one block, which catches a press that the form ignored.
  const int before = form.blockCount;
  press(x, y);
  ASSERT_EQ(form.blockCount, before + 1) << "the press at (" << x << "," << y << ") did not cut";
}

void GameTest::setTable(const std::vector<game::Block>& blocks) {
  // Old slots are cleared first so that a shorter table leaves none behind. The new blocks fill
  // the slots from 1 upwards, and blockCount must follow, because blocksInPlay and findCut stop at
  // it.
  form.BlockTable.clear();
  int slot = 0;
  for (const game::Block& b : blocks) form.BlockTable(++slot) = b;
  form.blockCount = static_cast<std::int16_t>(slot);
}

}  // namespace testing_support
