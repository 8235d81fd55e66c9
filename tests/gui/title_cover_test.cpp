// The title picture lies above everything drawn on the board, the keyboard's
// cut cursor and the colour marks included.
#include <QApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "aids_support.h"
#include "gui_support.h"
#include "qt/colour_marks.h"
#include "qt/control_widgets.h"
#include "qt/pictures.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using TitleCover = WindowTest;

// The title picture as it must show: a black border round the picture.
QImage titleAsDrawn(QSize box) {
  QImage expected(box, QImage::Format_RGB32);
  expected.fill(Qt::black);
  QPainter painter(&expected);
  painter.drawImage(QPoint(1, 1), porteno::picture(forms::Picture::Title));
  return expected;
}

TEST_F(TitleCover, TheTitlePictureCoversTheMarksAndTheCursor) {
  QWidget* const marks = window().view()->findChild<QWidget*>(QStringLiteral("colourMarks"));
  QWidget* const cursor = window().view()->findChild<QWidget*>(QStringLiteral("cutCursor"));
  ASSERT_NE(marks, nullptr);
  ASSERT_NE(cursor, nullptr);
  key(window(), Qt::Key_M);
  key(window(), Qt::Key_Left);
  ASSERT_TRUE(marks->isVisible());
  ASSERT_TRUE(cursor->isVisible());
  QWidget* const title = window().titlePicture();
  const QRect box(7, 7, 332, 339);
  ASSERT_EQ(title->geometry(), box);
  // Both overlays lie on the board, where the title picture will come.
  ASSERT_TRUE(box.intersects(cursor->geometry()));
  ASSERT_TRUE(std::any_of(window().playAids()->marks().marks().begin(),
                          window().playAids()->marks().marks().end(),
                          [&](const porteno::Mark& m) { return box.contains(m.centre); }));

  key(window(), Qt::Key_F1);
  ASSERT_TRUE(title->isVisible());
  EXPECT_TRUE(marks->isVisible()) << "the marks stay on, under the picture";
  const QImage expected = titleAsDrawn(box.size());
  EXPECT_TRUE(SamePixels(grabbed(window().view()).copy(box), expected)) << "in a grab of the board";

  // And in the window's own pixels, once the repaint has reached them.
  QScreen* const screen = window().screen();
  ASSERT_NE(screen, nullptr);
  const QRect onWindow = box.translated(window().view()->mapTo(&window(), QPoint(0, 0)));
  QImage shown;
  for (int pass = 0; pass < 20; ++pass) {
    QApplication::processEvents();
    shown =
        screen->grabWindow(window().winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(onWindow);
    if (shown == expected) break;
  }
  EXPECT_TRUE(SamePixels(shown, expected)) << "in the window";
  // The marks are a saved setting: the tests after this one start without them.
  key(window(), Qt::Key_Escape);
  key(window(), Qt::Key_M);
  EXPECT_FALSE(marks->isVisible());
}

}  // namespace
}  // namespace gui_testing
