// The application's style: the desktop's, with the bars' extension icons read late.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>

#include <memory>

#include "qt/menu_style.h"

namespace {

// QIcon has no equality operator, so icons are compared by the pixels they render for a given size
// and mode.
QImage shown(const QIcon& icon, const QSize& size, QIcon::Mode mode = QIcon::Normal) {
  return icon.pixmap(size, mode).toImage();
}

TEST(ApplicationStyle, ExtensionIconsShowAsTheBaseStylesOwn) {
  const auto style =
      std::make_unique<porteno::ApplicationStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
  for (const QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    SCOPED_TRACE(which);
    const QIcon late = style->standardIcon(which, nullptr, nullptr);
    const QIcon direct = style->baseStyle()->standardIcon(which, nullptr, nullptr);
    // Without this, two empty icons would agree in each check below and the test would prove
    // nothing.
    ASSERT_FALSE(direct.isNull());
    EXPECT_FALSE(late.isNull());
    // Asked before this test has drawn anything from the late icon, so the sizes must be right
    // without a drawing coming first.
    EXPECT_EQ(late.availableSizes(), direct.availableSizes());
    for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(32, 32)}) {
      EXPECT_EQ(late.actualSize(size), direct.actualSize(size));
      EXPECT_EQ(shown(late, size), shown(direct, size));
      EXPECT_EQ(shown(late, size, QIcon::Disabled), shown(direct, size, QIcon::Disabled));
    }
    // A copy made before the first drawing draws the same.
    const QIcon copy = style->standardIcon(which, nullptr, nullptr);
    // The late icon has been drawn by now, hence a newly requested one; QIcon(copy) duplicates it
    // before this test draws from it.
    EXPECT_EQ(shown(QIcon(copy), QSize(16, 16)), shown(direct, QSize(16, 16)));
  }
}

}  // namespace
