// What the play aids draw over the window, as filled rectangles in display colours.
#include "play/overlay.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "forms/colours.h"
#include "game/cut_cursor.h"
#include "game/form1.h"

namespace play {

namespace {

// Room for a mark and a pixel of face around it inside the outlines.
constexpr int kBlockRoom = kMarkSize + 6;

// The six symbols, one row of kMarkSize pixels a line: '0' black, 'f' white,
// '.' left as it is. These are the pixels the desktop's painter once drew
// from outlines, kept as they were so that no window changes.
using Stamp = std::array<std::string_view, kMarkSize>;
constexpr std::array<Stamp, 6> kMarks = {{
    // circle
    {"...00000...", "..0fffff0..", ".0fffffff0.", "0fffffffff0", "0fffffffff0", "0fffffffff0", "0fffffffff0",
     "0fffffffff0", ".0fffffff0.", "..0fffff0..", "...00000..."},
    // triangle
    {".....0.....", "....00.....", "...0ff0....", "...0ff0....", "..0ffff0...", "..0fffff0..", ".0ffffff0..",
     ".0fffffff0.", "0ffffffff0.", "0000000000.", "..........."},
    // square
    {"...........", ".000000000.", ".0fffffff0.", ".0fffffff0.", ".0fffffff0.", ".0fffffff0.", ".0fffffff0.",
     ".0fffffff0.", ".0fffffff0.", ".000000000.", "..........."},
    // diamond
    {".....0.....", "....0f0....", "...0fff0...", "..0fffff0..", ".0fffffff0.", "0fffffffff0", ".0fffffff0.",
     "..0fffff0..", "...0fff0...", "....0f0....", ".....0....."},
    // diagonal cross, so it is never taken for the keyboard's crosshair
    {"..0.....0..", ".0f0...0f0.", "0fff0.0fff0", ".0fff0fff0.", "..0fffff0..", "...0fff0...", "..0fffff0..",
     ".0fff0fff0.", "0fff0.0fff0", ".0f0...0f0.", "..0.....0.."},
    // star
    {".....0.....", "....00.....", "....00.....", "0000ff00000", ".0fffffff0.", "..0fffff0..", "...0fff0...",
     "..0f0000...", "..00...0...", "..0........", "..........."},
}};

// A check mark two pixels thick, from the top left of its 8 by 7 box.
constexpr std::array<std::string_view, 7> kTick = {
    ".......0", "......00", ".....00.", "0...00..", "00.00...", ".000....", "..0.....",
};

// Each run of one ink along a row of a stamp, as one fill.
template <std::size_t Rows>
void stampFills(const std::array<std::string_view, Rows>& rows, int left, int top, Fills& out) {
  for (std::size_t r = 0; r < Rows; ++r) {
    const std::string_view row = rows[r];
    std::size_t i = 0;
    while (i < row.size()) {
      const char ink = row[i];
      std::size_t end = i;
      while (end < row.size() && row[end] == ink) ++end;
      if (ink != '.') {
        out.push_back({left + static_cast<int>(i), top + static_cast<int>(r), static_cast<int>(end - i), 1,
                       ink == '0' ? forms::kBlack : forms::kWhite});
      }
      i = end;
    }
  }
}

// The part of `box` inside `clip`, or nothing.
void clippedFill(Box box, Box clip, std::uint8_t colour, Fills& out) {
  const int left = std::max(box.left, clip.left);
  const int top = std::max(box.top, clip.top);
  const int right = std::min(box.right(), clip.right());
  const int bottom = std::min(box.bottom(), clip.bottom());
  if (right < left || bottom < top) return;
  out.push_back({left, top, right - left + 1, bottom - top + 1, colour});
}

// A block's edges in whole pixels: left, top, right, bottom.
std::array<int, 4> pixelEdges(const game::Block& b) {
  return {static_cast<int>(b.left), static_cast<int>(b.top), static_cast<int>(b.right),
          static_cast<int>(b.bottom)};
}

}  // namespace

std::vector<Mark> marksFor(const game::Form1& form) {
  std::vector<Mark> marks;
  const int last = form.BlocksInUse();
  for (int slot = 1; slot <= last; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    const auto [left, top, right, bottom] = pixelEdges(b);
    if (right - left < kBlockRoom || bottom - top < kBlockRoom) continue;
    const int colour = static_cast<int>(b.colour);
    if (colour < 0 || colour > 5) continue;
    marks.push_back({Mark::Where::Block, slot, colour, (left + right) / 2, (top + bottom) / 2});
  }
  for (int i = 0; i < 6; ++i) {
    const forms::Shape& swatch = form.Shape1[static_cast<std::size_t>(i)];
    if (!swatch.visible()) continue;
    // Centred on the square part, so the mark stays put when the swatch sticks out.
    const int right = swatch.left() + swatch.width();
    marks.push_back(
        {Mark::Where::Swatch, i, i, right - swatch.height() / 2 - 1, swatch.top() + swatch.height() / 2});
  }
  if (form.blockCount > 0) {
    using game::kGauge;
    const int x0 = static_cast<int>(form.boardRight) + kGauge.barLeft + kGauge.barWidth / 2;
    // On each bar's foot: half a mark and two pixels up from the base, where even the lowest bar shows.
    const int y = static_cast<int>(form.boardBottom) - kGauge.barBase - (kMarkSize / 2 + 2);
    for (int k = 0; k < 6; ++k) marks.push_back({Mark::Where::Gauge, k, k, x0 + kGauge.barPitch * k, y});
  }
  return marks;
}

void markFills(int colour, int x, int y, Fills& out) {
  const Stamp& stamp = kMarks[static_cast<std::size_t>(std::clamp(colour, 0, 5))];
  stampFills(stamp, x - kMarkSize / 2, y - kMarkSize / 2, out);
}

std::vector<Cue> cuesFor(const game::Form1& form) {
  std::vector<Cue> cues;
  const int last = form.BlocksInUse();
  for (int slot = 1; slot <= last; ++slot) {
    const game::Block& b = form.BlockTable(slot);
    const auto [left, top, right, bottom] = pixelEdges(b);
    const int colour = static_cast<int>(b.colour);
    if (colour < 0 || colour > 5) continue;
    // The blocks a mark fits on have one already; inside the outlines at least three pixels either way.
    if (right - left >= kBlockRoom && bottom - top >= kBlockRoom) continue;
    if (right - left < 4 || bottom - top < 4) continue;
    cues.push_back(
        {Cue::Kind::Dots, slot, Box{left + 1, top + 1, right - left - 1, bottom - top - 1}, colour + 1});
  }
  for (int k = 0; k < 6; ++k) {
    const forms::Label& figure = form.Label1[static_cast<std::size_t>(k)];
    if (!game::Form1::FigureInBand(figure)) continue;
    cues.push_back(
        {Cue::Kind::Tick, k, Box{figure.left() + 3, figure.top() + figure.height() / 2 - 3, 8, 7}, 0});
  }
  if (form.blockCount > 0) {
    using game::kGauge;
    const int left = static_cast<int>(form.boardRight) + kGauge.left;
    const int y =
        static_cast<int>(form.boardBottom) - kGauge.scaleBottom - kGauge.scaleStep * (kGauge.scaleLines / 2);
    cues.push_back({Cue::Kind::GoalLine, 0, Box{left, y, kGauge.width, 1}, 0});
  }
  return cues;
}

void cueFills(const Cue& cue, Fills& out) {
  const Box& a = cue.area;
  switch (cue.kind) {
    case Cue::Kind::Dots: {
      if (cue.count < 1) return;
      // Along the long side's middle: a white lane, black dots two pixels
      // apart, a gap of five between groups.
      const bool across = a.width >= a.height;
      const int length = across ? a.width : a.height;
      const int groupLength = 2 * cue.count - 1;
      const int middle = across ? (a.top + a.bottom()) / 2 : (a.left + a.right()) / 2;
      for (int start = 1; start + groupLength <= length - 1; start += groupLength + 5) {
        const Box lane = across ? Box{a.left + start - 1, middle - 1, groupLength + 2, 3}
                                : Box{middle - 1, a.top + start - 1, 3, groupLength + 2};
        clippedFill(lane, a, forms::kWhite, out);
        for (int d = 0; d < cue.count; ++d) {
          if (across) {
            clippedFill(Box{a.left + start + 2 * d, middle, 1, 1}, a, forms::kBlack, out);
          } else {
            clippedFill(Box{middle, a.top + start + 2 * d, 1, 1}, a, forms::kBlack, out);
          }
        }
      }
      break;
    }
    case Cue::Kind::Tick:
      stampFills(kTick, a.left, a.top, out);
      break;
    case Cue::Kind::GoalLine:
      // Arrowheads at both ends of the line, beside the bars, pointing along it.
      for (int step = 0; step < 3; ++step) {
        out.push_back({a.left + step, a.top - 2 + step, 1, 5 - 2 * step, forms::kBlack});
        out.push_back({a.right() - step, a.top - 2 + step, 1, 5 - 2 * step, forms::kBlack});
      }
      break;
  }
}

void crosshairFills(int x, int y, Fills& out) {
  const int c = kCrosshairReach;
  const int left = x - c;
  const int top = y - c;
  // White edge first, the black cross on it; the centre pixel stays open so
  // the point itself shows.
  for (const Box& arm : {Box{0, c - 1, c - 1, 3}, Box{c + 2, c - 1, c - 1, 3}, Box{c - 1, 0, 3, c - 1},
                         Box{c - 1, c + 2, 3, c - 1}}) {
    out.push_back({left + arm.left, top + arm.top, arm.width, arm.height, forms::kWhite});
  }
  for (const Box& arm :
       {Box{1, c, c - 2, 1}, Box{c + 2, c, c - 2, 1}, Box{c, 1, 1, c - 2}, Box{c, c + 2, 1, c - 2}}) {
    out.push_back({left + arm.left, top + arm.top, arm.width, arm.height, forms::kBlack});
  }
}

Box crosshairBox(int x, int y) {
  return {x - kCrosshairReach, y - kCrosshairReach, 2 * kCrosshairReach + 1, 2 * kCrosshairReach + 1};
}

Guide guideAt(const game::Form1& form, int x, int y) {
  Guide guide;
  const int slot = game::blockAt(form, x, y);
  if (slot == 0 || game::refusalAt(form, x, y) != game::Refusal::None) return guide;
  const game::Block& b = form.BlockTable(slot);
  const auto [left, top, right, bottom] = pixelEdges(b);
  guide.shown = true;
  guide.block = {left, top, right - left + 1, bottom - top + 1};
  guide.x = x;
  guide.y = y;
  guide.vertical = game::Form1::CutsVertically(b);
  guide.colour = static_cast<std::uint8_t>(forms::kLightBlue + form.NextColourIndex());
  return guide;
}

void guideFills(const Guide& guide, Fills& out) {
  if (!guide.shown) return;
  const Box& b = guide.block;
  const Box inside{b.left + 1, b.top + 1, b.width - 2, b.height - 2};
  if (inside.width <= 0 || inside.height <= 0) return;
  // The strip on the side that takes the next colour, up to three pixels.
  if (guide.vertical) {
    const int from = std::max(inside.left, guide.x - 3);
    if (guide.x - 1 >= from) out.push_back({from, inside.top, guide.x - from, inside.height, guide.colour});
  } else {
    const int from = std::max(inside.top, guide.y - 3);
    if (guide.y - 1 >= from) out.push_back({inside.left, from, inside.width, guide.y - from, guide.colour});
  }
  // The line in dashes from its start: three black, three white.
  const int length = guide.vertical ? inside.height : inside.width;
  for (int at = 0; at < length; at += 3) {
    const int run = std::min(3, length - at);
    const std::uint8_t ink = (at / 3) % 2 == 0 ? forms::kBlack : forms::kWhite;
    if (guide.vertical) {
      out.push_back({guide.x, inside.top + at, 1, run, ink});
    } else {
      out.push_back({inside.left + at, guide.y, run, 1, ink});
    }
  }
}

}  // namespace play
