// The congratulations picture: a flat pale face with closed eyes, blushing cheeks and an open
// mouth under the text, on light green.
#include <gtest/gtest.h>

#include <QPoint>
#include <ostream>
#include <vector>

#include "picture_testing.h"

namespace pictures_test {
namespace {

// Checks the congratulations picture pixel by pixel against fixed boxes, one for each part of the
// drawing. layout() gives every pixel its permitted colours, and the first test reports the pixels
// that break them. That alone would accept a picture lacking its text, eyes or cheeks, so the
// other tests demand that each part is present, with the right extent and shape. zoneOf() serves
// both layout() and the outline test, so the two agree on where an outline may run.
constexpr int kWidth = 260;
constexpr int kHeight = 134;

// Boxes are left, top, right, bottom with both ends included: this one is 206 columns by 18 rows.
const Box kText = {29, 11, 234, 28};
const Box kFace = {6, 33, 248, 111};
const Box kLeftEye = {61, 45, 107, 64};
const Box kRightEye = {149, 47, 190, 64};
const Box kLeftCheek = {75, 80, 83, 86};
const Box kRightCheek = {164, 81, 171, 87};
const Box kMouth = {119, 72, 140, 104};
constexpr int kMouthLine = 77;

// Where a pixel lies against the ideal ellipse through the extreme pixel centres of `box`:
// the outline may wander up to `kSlack` px from it.
enum class Zone { Inside, Outline, Outside };
constexpr double kSlack = 1.5;

Zone zoneOf(const Box& box, int x, int y) {
  // Dividing by 2.0 keeps the half pixel: columns 119 to 140 have their centre at 129.5.
  const double cx = (box.left + box.right) / 2.0;
  const double cy = (box.top + box.bottom) / 2.0;
  const double a = (box.right - box.left) / 2.0;
  const double b = (box.bottom - box.top) / 2.0;
  const auto value = [&](double grow) {
    const double u = (x - cx) / (a + grow);
    const double v = (y - cy) / (b + grow);
    return u * u + v * v;
  };
  // The grown ellipse reaches past the box, so the box is tested as well.
  if (!box.contains(x, y) || value(kSlack) > 1.0) return Zone::Outside;
  if (value(-kSlack) < 1.0) return Zone::Inside;
  return Zone::Outline;
}

// What the mouth holds on row y: white above its line, black on it, light red below.
int mouthInside(int y) {
  if (y < kMouthLine) return kWhite;
  if (y == kMouthLine) return kBlack;
  return kLightRed;
}

// Starts from a plain light green ground and lays the parts over it. The boxes of the eyes, cheeks
// and mouth lie inside the face's, so their rules have to come after the face's.
Allowed layout() {
  Allowed a(kWidth, kHeight, kLightGreen);
  a.also(kText, {kDarkRed});
  for (int y = kFace.top; y <= kFace.bottom; ++y)
    for (int x = kFace.left; x <= kFace.right; ++x) {
      const Zone zone = zoneOf(kFace, x, y);
      if (zone == Zone::Inside) a.only(x, y, {checkerAt(x, y)});
      // The line may run anywhere in this ring, so a pixel here can be ground, line or face.
      if (zone == Zone::Outline) a.only(x, y, {kLightGreen, kBlack, checkerAt(x, y)});
    }
  for (const Box& eye : {kLeftEye, kRightEye}) {
    a.onlyChecker(eye);
    a.also(eye, {kBlack});
  }
  for (const Box& cheek : {kLeftCheek, kRightCheek}) {
    a.onlyChecker(cheek);
    a.also(cheek, {kLightRed});
  }
  for (int y = kMouth.top; y <= kMouth.bottom; ++y)
    for (int x = kMouth.left; x <= kMouth.right; ++x) {
      const Zone zone = zoneOf(kMouth, x, y);
      if (zone == Zone::Inside) a.only(x, y, {mouthInside(y)});
      // Like the face's ring, except that the ground outside the mouth is the face's checker
      // pattern.
      if (zone == Zone::Outline) a.only(x, y, {checkerAt(x, y), kBlack, mouthInside(y)});
    }
  return a;
}

TEST(CongratulationsPicture, EveryPixelBelongsToAnElementInPlace) {
  const std::vector<std::string> faults = layout().faults(Pixels(forms::Picture::Congratulations));
  EXPECT_TRUE(faults.empty()) << firstFew(faults);
}

TEST(CongratulationsPicture, TextFillsItsExtent) {
  const Pixels p(forms::Picture::Congratulations);
  const Box ink = p.boundsOf({0, 0, kWidth - 1, kHeight - 1}, kDarkRed);
  EXPECT_TRUE(kText.contains(ink)) << ink.str();
  // The ink may fall short of the text box by at most one pixel on each side.
  EXPECT_TRUE(ink.contains(Box{30, 12, 233, 27})) << ink.str();
}

// Black where the outline may run, spanning `box` exactly, nowhere two pixels thick (but where
// a line across the inside at row `lineRow` meets it), and closed: from `outside`, stepping
// between side-by-side pixels that are not black, nothing inside can be reached.
void expectOnePixelOutline(const Pixels& p, const char* name, const Box& box, QPoint outside, int lineRow) {
  SCOPED_TRACE(name);
  // Being black is not enough: the mouth's line and the eyes are black too, but they lie in the
  // Inside zone of the shape around them.
  const auto onOutline = [&](int x, int y) {
    return p.at(x, y) == kBlack && zoneOf(box, x, y) == Zone::Outline;
  };
  EXPECT_EQ(p.bounds(box, onOutline).str(), box.str());
  // Both loops stop one short of the far edge because each step looks at a 2 x 2 square.
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      // A square starting at row y covers y and y + 1, so for line row 77 the squares at 76 and 77
      // touch the line. A lineRow of -1 matches no row and exempts nothing.
      const bool nearLine = y == lineRow - 1 || y == lineRow;
      if (!nearLine && onOutline(x, y) && onOutline(x + 1, y) && onOutline(x, y + 1) &&
          onOutline(x + 1, y + 1))
        ADD_FAILURE() << "outline two pixels thick at " << x << ", " << y;
    }
  std::vector<bool> seen(static_cast<std::size_t>(kWidth * kHeight), false);
  // Marks a pixel and returns true only the first time it is reached, which bounds the fill. For a
  // point off the picture i is meaningless, but p.inside() is tested first, so it is never used as
  // an index.
  const auto visit = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
    if (!p.inside(x, y) || seen[i] || p.at(x, y) == kBlack) return false;
    seen[i] = true;
    return true;
  };
  std::vector<QPoint> todo;
  if (visit(outside.x(), outside.y())) todo.push_back(outside);
  ASSERT_FALSE(todo.empty()) << "start point is black";
  while (!todo.empty()) {
    const QPoint at = todo.back();
    todo.pop_back();
    // One pixel inside proves a gap, so the first is reported and the fill ends.
    if (zoneOf(box, at.x(), at.y()) == Zone::Inside) {
      ADD_FAILURE() << "outline open: reached " << at.x() << ", " << at.y();
      return;
    }
    // Only side steps are taken: two black pixels touching at a corner close the outline, and a
    // diagonal step would slip between them.
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
      if (visit(at.x() + step.x(), at.y() + step.y())) todo.push_back(at + step);
  }
}

TEST(CongratulationsPicture, FaceAndMouthHaveClosedOnePixelOutlines) {
  const Pixels p(forms::Picture::Congratulations);
  expectOnePixelOutline(p, "face", kFace, QPoint(0, 0), -1);
  // This fill starts on the face, three pixels left of the mouth's box and halfway down it.
  expectOnePixelOutline(p, "mouth", kMouth, QPoint(kMouth.left - 3, 88), kMouthLine);
}

TEST(CongratulationsPicture, MouthIsWhiteAboveItsLineAndRedBelow) {
  const Pixels p(forms::Picture::Congratulations);
  EXPECT_FALSE(p.boundsOf({kMouth.left, kMouth.top, kMouth.right, kMouthLine - 1}, kWhite).empty());
  EXPECT_FALSE(p.boundsOf({kMouth.left, kMouthLine + 1, kMouth.right, kMouth.bottom}, kLightRed).empty());
  // The line runs from one side of the outline to the other.
  int left = kMouth.left, right = kMouth.right;
  while (left < right && p.at(left, kMouthLine) != kBlack) ++left;
  while (right > left && p.at(right, kMouthLine) != kBlack) --right;
  // Without a black pixel the left scan runs up to the right end, so the two meet. A single black
  // pixel fails in the same way.
  ASSERT_LT(left, right) << "no line";
  // The scans only found the two ends; this makes sure that nothing between them is broken.
  for (int x = left; x <= right; ++x) EXPECT_EQ(p.at(x, kMouthLine), kBlack) << "x " << x;
  EXPECT_EQ(p.at(left - 1, kMouthLine), checkerAt(left - 1, kMouthLine));
  EXPECT_EQ(p.at(right + 1, kMouthLine), checkerAt(right + 1, kMouthLine));
}

struct Eye {
  const char* name;
  Box box;
  // Tells which end column of the box holds the long leg: the right one for the left eye, so that
  // it points to the middle of the face.
  bool longLegRight;
};

// GoogleTest finds this by argument-dependent lookup and prints the eye by name in failures
// instead of as raw bytes.
void PrintTo(const Eye& e, std::ostream* os) { *os << e.name << " eye " << e.box.str(); }

class ClosedEye : public testing::TestWithParam<Eye> {};

TEST_P(ClosedEye, IsAThinArchWithItsLongLegTowardsTheMiddle) {
  const Eye& e = GetParam();
  const Pixels p(forms::Picture::Congratulations);
  const Box ink = p.boundsOf(e.box, kBlack);
  EXPECT_EQ(ink.str(), e.box.str());

  // One stroke: every black pixel reachable from any other through the eight neighbours.
  std::vector<std::vector<bool>> seen(kWidth, std::vector<bool>(kHeight, false));
  int strokes = 0;
  for (int y = e.box.top; y <= e.box.bottom; ++y)
    for (int x = e.box.left; x <= e.box.right; ++x) {
      // Each black pixel not yet seen starts a new stroke, and the fill below marks everything
      // connected to it, so the count equals the number of separate pieces.
      if (p.at(x, y) != kBlack || seen[x][y]) continue;
      ++strokes;
      std::vector<std::pair<int, int>> todo = {{x, y}};
      seen[x][y] = true;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            // The box test comes first and keeps nx and ny within `seen`. The centre pixel itself
            // (dx and dy both 0) is already marked and drops out.
            if (e.box.contains(nx, ny) && p.at(nx, ny) == kBlack && !seen[nx][ny]) {
              seen[nx][ny] = true;
              todo.push_back({nx, ny});
            }
          }
      }
    }
  EXPECT_EQ(strokes, 1);
  for (int y = e.box.top; y < e.box.bottom; ++y)
    for (int x = e.box.left; x < e.box.right; ++x)
      EXPECT_FALSE(p.at(x, y) == kBlack && p.at(x + 1, y) == kBlack && p.at(x, y + 1) == kBlack &&
                   p.at(x + 1, y + 1) == kBlack)
          << "two pixels thick at " << x << ", " << y;

  // An arch: its top is between its ends, and one leg reaches the bottom row while the other
  // stops well above it.
  const Box top = p.boundsOf({e.box.left, e.box.top, e.box.right, e.box.top}, kBlack);
  // If the top row's ink touched an end column, the shape would be a slope or a corner, not an
  // arch.
  EXPECT_GT(top.left, e.box.left);
  EXPECT_LT(top.right, e.box.right);
  const int longEnd = e.longLegRight ? e.box.right : e.box.left;
  const int shortEnd = e.longLegRight ? e.box.left : e.box.right;
  EXPECT_EQ(p.boundsOf({longEnd, e.box.top, longEnd, e.box.bottom}, kBlack).bottom, e.box.bottom);
  // For the left eye, whose bottom row is 64, the short leg must end at row 60 or higher.
  EXPECT_LT(p.boundsOf({shortEnd, e.box.top, shortEnd, e.box.bottom}, kBlack).bottom, e.box.bottom - 3);
}

// The last argument makes the eye's name the suffix of the test's name, so names must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(BothEyes, ClosedEye,
                         testing::Values(Eye{"Left", kLeftEye, true}, Eye{"Right", kRightEye, false}),
                         [](const testing::TestParamInfo<Eye>& named) { return named.param.name; });

class Cheek : public testing::TestWithParam<Box> {};

TEST_P(Cheek, IsAPatchOfScatteredRedDots) {
  const Box& box = GetParam();
  const Pixels p(forms::Picture::Congratulations);
  const Box red = p.boundsOf(box, kLightRed);
  EXPECT_TRUE(box.contains(red)) << red.str();
  // The dots must spread over the patch, reaching to within one pixel of every side of the box.
  EXPECT_TRUE(red.contains(Box{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1})) << red.str();
  int dots = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      if (p.at(x, y) != kLightRed) continue;
      ++dots;
      // Looking right and down is enough, since each touching pair is met from its left or upper
      // dot. Dots may still touch at a corner.
      EXPECT_NE(p.at(x + 1, y), kLightRed) << "dots run together at " << x << ", " << y;
      EXPECT_NE(p.at(x, y + 1), kLightRed) << "dots run together at " << x << ", " << y;
    }
  // Sets a lower bound on density: the left cheek's box has 9 x 7 = 63 pixels, the right one's 8 x
  // 7 = 56.
  EXPECT_GE(dots, 12);
}

INSTANTIATE_TEST_SUITE_P(BothCheeks, Cheek, testing::Values(kLeftCheek, kRightCheek));

}  // namespace
}  // namespace pictures_test
