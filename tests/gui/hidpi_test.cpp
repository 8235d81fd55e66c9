// A screen scaled by two (run with QT_SCALE_FACTOR=2): every surface pixel
// becomes a crisp 2 x 2 block and presses still land on logical pixels.
#include <QTest>

#include <algorithm>
#include <set>

#include "gui_support.h"
#include "qt/control_widgets.h"
#include "qt/pictures.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

class HiDpi : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(window().view()->grab().devicePixelRatio(), 2.0) << "run these with QT_SCALE_FACTOR=2";
  }
};

TEST_F(HiDpi, EverySurfacePixelIsACrispBlock) {
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  EXPECT_TRUE(ScreenShowsSurface(window()));

  // Nothing outside the text labels is blended: only the sixteen colours
  // (the pictures use them too) and the status label's yellow.
  const QImage screen = grabbed(window().view());
  std::set<QRgb> allowed;
  for (int c = 0; c < 16; ++c) allowed.insert(rgbOf(c) & 0xFFFFFF);
  allowed.insert(0xFFFF80);
  std::vector<QRect> labels;
  for (auto* label : window().view()->findChildren<porteno::LabelWidget*>()) {
    const QRect r = label->geometry();
    labels.emplace_back(r.x() * 2, r.y() * 2, r.width() * 2, r.height() * 2);
  }
  int blended = 0;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (std::any_of(labels.begin(), labels.end(), [&](const QRect& r) { return r.contains(x, y); }))
        continue;
      if (allowed.count(screen.pixel(x, y) & 0xFFFFFF) == 0) ++blended;
    }
  }
  EXPECT_EQ(blended, 0);

  // A block edge: the black outline is two device pixels wide, its
  // neighbours keep their own colours.
  const game::Block& b = form().BlockTable(1);
  const int edge = static_cast<int>(b.right);
  const int y = static_cast<int>(b.top + b.bottom) / 2;
  EXPECT_EQ(hex(screen.pixel(2 * edge, 2 * y)), "000000");
  EXPECT_EQ(hex(screen.pixel(2 * edge + 1, 2 * y + 1)), "000000");
  EXPECT_EQ(hex(screen.pixel(2 * edge - 1, 2 * y)), hex(rgbOf(form().surface.pixel(edge - 1, y))));
  EXPECT_EQ(hex(screen.pixel(2 * edge + 2, 2 * y)), hex(rgbOf(form().surface.pixel(edge + 1, y))));
}

TEST_F(HiDpi, PicturesAreScaledWithoutBlur) {
  QWidget* over = nullptr;
  for (QWidget* child : window().view()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->pos() == QPoint(376, 80)) over = child;
  }
  ASSERT_NE(over, nullptr);
  const QImage picture = porteno::picture(forms::Picture::Over).convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(SamePixels(grabbed(over), picture.scaled(picture.size() * 2)));

  window().aboutAction()->trigger();
  const QImage title = porteno::picture(forms::Picture::Title).convertToFormat(QImage::Format_RGB32);
  const QImage shown = grabbed(window().titlePicture());
  EXPECT_TRUE(
      SamePixels(shown.copy(2, 2, title.width() * 2, title.height() * 2), title.scaled(title.size() * 2)));
}

TEST_F(HiDpi, PressesArriveInLogicalPixels) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  click(*point);
  EXPECT_EQ(form().blockCount, 7);
  EXPECT_EQ(form().clickX, point->x());
  EXPECT_EQ(form().clickY, point->y());
}

}  // namespace
}  // namespace gui_testing
