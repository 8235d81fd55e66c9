// The title-and-rules picture: frame, boxes and checkerboard to the pixel, texts by their ink.
#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <vector>

#include "picture_testing.h"

namespace pictures_test {
namespace {

// A text drawn in `letter` (over an `outline`, or -1): its ink stays inside `extent` and reaches
// at least `reach`, so a text drawn too small or in the wrong place fails as well.
struct Text {
  const char* name;
  Box extent;
  Box reach;
  int letter;
  int outline;
};

// "Pazzle game" starts at x 27 and takes eleven 14-px cells, plus its outline's pixel.
const Text kTexts[] = {
    {"Pazzle game", {27, 22, 181, 46}, {27, 23, 176, 45}, kLightRed, kBlack},
    {"katakana title", {197, 22, 299, 46}, {198, 25, 297, 43}, kLightGreen, kDarkBlue},
    {"for Windows", {106, 55, 230, 69}, {109, 56, 227, 68}, kDarkBlue, -1},
    {"Click  this  message", {81, 305, 256, 319}, {82, 306, 255, 317}, kDarkRed, -1},
};

struct RulesLine {
  int top;
  const char* text;
};

const RulesLine kRules[] = {
    {98, "［ルール］"},
    {114, "６種類の色のブロックを分割していきます。"},
    {130, "分割することで、各色の占める面積が変化します。"},
    {146, "最終的に各色の面積の差がある範囲(10%以内)になれば"},
    {162, "終了です。"},
    {179, "なお同色での分割はできません。"},
    // The seventh line is empty.
    {213, "縦長のブロックは横に、横長のブロックは縦にわかれ"},
    {230, "ます。"},
    {245, "ゲージや数値を参考にしてゴールを目指しましょう。"},
};

constexpr int kRulesLeft = 20;

// The 12-px cells of a rules line: full-width characters 12 px wide, half-width ones 6 px.
std::vector<Box> cellsOf(const RulesLine& line) {
  std::vector<Box> cells;
  int x = kRulesLeft;
  for (const QChar c : QString::fromUtf8(line.text)) {
    const int width = c.unicode() < 0x80 ? 6 : 12;
    cells.push_back({x, line.top, x + width - 1, line.top + 11});
    x += width;
  }
  return cells;
}

Box lineExtent(const RulesLine& line) {
  const std::vector<Box> cells = cellsOf(line);
  return {kRulesLeft, line.top, cells.back().right, line.top + 11};
}

void allowBoth(Allowed& a, int x, int y) { a.only(x, y, {kWhite, kDarkGrey}); }

Allowed titleLayout() {
  Allowed a(330, 337, kLightGrey);  // the band between the two edges
  // Raised outer edge.
  a.only({0, 0, 329, 0}, {kWhite});
  a.only({0, 0, 0, 336}, {kWhite});
  a.only({0, 336, 329, 336}, {kDarkGrey});
  a.only({329, 0, 329, 336}, {kDarkGrey});
  allowBoth(a, 329, 0);
  allowBoth(a, 0, 336);
  // Sunken edge.
  a.only({5, 4, 324, 4}, {kDarkGrey});
  a.only({5, 4, 5, 332}, {kDarkGrey});
  a.only({5, 332, 324, 332}, {kWhite});
  a.only({324, 4, 324, 332}, {kWhite});
  allowBoth(a, 324, 4);
  allowBoth(a, 5, 332);
  // Black line, then the checkerboard inside it.
  a.only({6, 5, 323, 331}, {kBlack});
  a.onlyChecker({7, 6, 322, 330});
  // Title box and dismiss box.
  a.only({14, 11, 314, 82}, {kDarkGrey});
  a.only({16, 13, 312, 80}, {kLightYellow});
  a.only({21, 296, 309, 329}, {kLightRed});
  a.only({23, 298, 307, 327}, {kLightGrey});
  for (const Text& t : kTexts) {
    a.also(t.extent, {t.letter});
    if (t.outline >= 0) a.also(t.extent, {t.outline});
  }
  for (const RulesLine& line : kRules) a.also(lineExtent(line), {kDarkBlue});
  return a;
}

TEST(TitlePicture, EveryPixelIsFrameBoxCheckerboardOrTextInkInPlace) {
  const Pixels title(forms::Picture::Title);
  const std::vector<std::string> faults = titleLayout().faults(title);
  EXPECT_TRUE(faults.empty()) << firstFew(faults);
}

TEST(TitlePicture, TextsFillTheirExtentsInTheirColours) {
  const Pixels title(forms::Picture::Title);
  for (const Text& t : kTexts) {
    SCOPED_TRACE(t.name);
    const Box ink = title.bounds(t.extent, [&](int x, int y) {
      const int c = title.at(x, y);
      return c == t.letter || (t.outline >= 0 && c == t.outline);
    });
    EXPECT_TRUE(t.extent.contains(ink)) << ink.str();
    EXPECT_TRUE(ink.contains(t.reach)) << ink.str();
    EXPECT_FALSE(title.boundsOf(t.extent, t.letter).empty());
    if (t.outline >= 0) {
      const std::vector<std::string> faults = outlineFaults(title, t.extent, t.letter, t.outline);
      EXPECT_TRUE(faults.empty()) << firstFew(faults);
    }
  }
}

TEST(TitlePicture, EveryRulesCharacterHasInkInItsCell) {
  const Pixels title(forms::Picture::Title);
  for (const RulesLine& line : kRules) {
    SCOPED_TRACE(line.text);
    const Box ink = title.boundsOf(lineExtent(line), kDarkBlue);
    EXPECT_LE(ink.top, line.top + 1) << "the line starts at the top of its row";
    EXPECT_GE(ink.bottom, line.top + 9);
    const std::vector<Box> cells = cellsOf(line);
    for (std::size_t i = 0; i < cells.size(); ++i)
      EXPECT_FALSE(title.boundsOf(cells[i], kDarkBlue).empty())
          << "character " << i << " at " << cells[i].str();
  }
}

}  // namespace
}  // namespace pictures_test
