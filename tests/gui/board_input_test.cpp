// The board on the screen and real mouse input on it.
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include "gui_support.h"
#include "qt/control_widgets.h"
#include "qt/pictures.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using Board = WindowTest;

TEST_F(Board, ScreenShowsTheSurfaceWithTheControlsOnTop) {
  EXPECT_TRUE(ScreenShowsSurface(window()));

  const QImage screen = grabbed(window().view());
  const game::Block& lowerLeft = form().BlockTable(1);
  const QPoint inside(static_cast<int>(lowerLeft.left + lowerLeft.right) / 2,
                      static_cast<int>(lowerLeft.top + lowerLeft.bottom) / 2);
  struct Structural {
    const char* what;
    QPoint where;
    QRgb colour;
  };
  const Structural expected[] = {
      {"outer board frame", {5, 5}, rgbOf(0)},
      {"inner board frame", {6, 6}, rgbOf(14)},
      {"outer frame, far corner", {340, 348}, rgbOf(0)},
      {"lower-left block face", inside, rgbOf(9)},
      {"gauge frame corner", {346, 68}, rgbOf(0)},
      {"window background", {2, 2}, rgbOf(7)},
      // Controls, not the surface below them.
      {"status label", {440, 16}, qRgb(0xFF, 0xFF, 0x80)},
      {"raised swatch", {362, 248}, rgbOf(9)},
      {"figure label", {385, 241}, rgbOf(15)},
  };
  for (const Structural& e : expected) {
    EXPECT_EQ(hex(screen.pixel(e.where)), hex(e.colour)) << e.what;
  }
  EXPECT_EQ(form().surface.pixel(440, 16), forms::kLightGrey) << "the label covers bare surface";

  const QRect over(376, 80, 48, 16);
  EXPECT_TRUE(SamePixels(screen.copy(over), porteno::picture(forms::Picture::Over)))
      << "Over mark over the gauge";
}

TEST_F(Board, LeftClickOnABlockCutsIt) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  const int nextIndex = form().nextColour - 9;

  click(*point);

  ASSERT_EQ(form().blockCount, 7);
  EXPECT_EQ(form().clickX, point->x());
  EXPECT_EQ(form().clickY, point->y());
  const game::Block& added = form().BlockTable(7);
  EXPECT_EQ(static_cast<int>(added.colour), nextIndex);
  EXPECT_TRUE(added.right == static_cast<float>(point->x()) ||
              added.bottom == static_cast<float>(point->y()));

  const QImage screen = grabbed(window().view());
  const QPoint inside(static_cast<int>(added.left + added.right) / 2,
                      static_cast<int>(added.top + added.bottom) / 2);
  EXPECT_EQ(hex(screen.pixel(inside)), hex(rgbOf(9 + nextIndex))) << "the new block's face";
  EXPECT_TRUE(ScreenShowsSurface(window()));
  EXPECT_EQ(window().statusLabel()->text(), " 1_click");
  // The mark moved to the next swatch.
  EXPECT_EQ(control("Shape1_0")->geometry(), QRect(368, 240, 17, 17));
  EXPECT_EQ(control("Shape1_1")->geometry(), QRect(360, 256, 25, 17));
}

// Records what the view and the controls on it are asked to repaint, in the
// view's coordinates.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget* view) : view_(view) {
    view->installEventFilter(this);
    for (QWidget* child : view->findChildren<QWidget*>()) child->installEventFilter(this);
  }
  QRegion painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* const widget = static_cast<QWidget*>(watched);
      painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(view_, QPoint(0, 0)));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* view_;
};

TEST_F(Board, ACutRepaintsOnlyWhatItChanged) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  QRect hit;
  for (const game::Block& b : allSlots(form())) {
    if (b.left < point->x() && point->x() < b.right && b.top < point->y() && point->y() < b.bottom) {
      hit = QRect(QPoint(static_cast<int>(b.left), static_cast<int>(b.top)),
                  QPoint(static_cast<int>(b.right), static_cast<int>(b.bottom)));
    }
  }
  ASSERT_FALSE(hit.isNull());
  QApplication::processEvents();
  const auto looks = [](const QLabel* label) {
    return label->text() + label->palette().color(QPalette::WindowText).name() +
           label->palette().color(QPalette::Window).name();
  };
  const QList<QLabel*> labels = window().view()->findChildren<QLabel*>();
  QStringList before;
  for (const QLabel* label : labels) before << looks(label);
  PaintRecorder recorder(window().view());

  click(*point);
  QApplication::processEvents();

  // The captions that changed are repainted where they show, and only those;
  // a caption lies in its label's contents, its margin stays as it was.
  QRegion changedLabels;
  for (const QLabel* label : labels) {
    if (looks(label) == before[labels.indexOf(label)]) continue;
    changedLabels += (label->visibleRegion() & label->contentsRect()).translated(label->pos());
  }
  EXPECT_FALSE(changedLabels.isEmpty());
  EXPECT_TRUE(changedLabels.subtracted(recorder.painted).isEmpty()) << "a changed caption was not repainted";

  // The cut block (its old rectangle), the gauge and the swatch column whose
  // mark moved: nothing else of the board is painted again.
  const int br = static_cast<int>(form().boardRight);
  const int bb = static_cast<int>(form().boardBottom);
  QRegion allowed(hit);
  allowed += QRect(QPoint(br + 8, bb - 278), QPoint(br + 109, bb - 125));
  allowed += QRect(360, 240, 25, 6 * 16 + 1);
  allowed += changedLabels;
  EXPECT_FALSE(recorder.painted.isEmpty());
  const QRegion outside = recorder.painted.subtracted(allowed);
  EXPECT_TRUE(outside.isEmpty()) << "repainted outside the change: " << outside.boundingRect().x() << ","
                                 << outside.boundingRect().y() << " " << outside.boundingRect().width() << "x"
                                 << outside.boundingRect().height();
}

// What reaches the window comes through Qt's backing store; a grab renders
// the widgets afresh. Both must give the same picture, after cuts and with
// captions outside ASCII.
TEST_F(Board, TheWindowShowsWhatAGrabDraws) {
  QScreen* const screen = window().screen();
  ASSERT_NE(screen, nullptr);
  const auto shown = [&] {
    // Qt paints on an update request it posts.
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    const QPoint at = window().view()->mapTo(&window(), QPoint(0, 0));
    return screen->grabWindow(window().winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(QRect(at, window().view()->size()));
  };
  EXPECT_TRUE(SamePixels(shown(), grabbed(window().view()))) << "at the start";
  for (int cut = 0; cut < 3; ++cut) {
    const std::optional<QPoint> point = cuttablePoint(form());
    ASSERT_TRUE(point);
    click(*point);
    EXPECT_TRUE(SamePixels(shown(), grabbed(window().view()))) << "after cut " << cut;
  }
  form().Label2.setCaption("\u30b2\u30fc\u30e0 12");
  form().Label1[2].setCaption("-7");
  EXPECT_TRUE(SamePixels(shown(), grabbed(window().view()))) << "with a caption QLabel draws";
}

TEST_F(Board, OtherButtonsChangeNothing) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  const std::vector<game::Block> table = allSlots(form());
  const QImage screen = grabbed(window().view());
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(static_cast<int>(button));
    click(*point, button);
    EXPECT_EQ(form().blockCount, 6);
    EXPECT_EQ(allSlots(form()), table);
    EXPECT_EQ(window().statusLabel()->text(), " 0_click");
    EXPECT_TRUE(SamePixels(grabbed(window().view()), screen));
  }
}

TEST_F(Board, TitlePictureTakesThePressesUntilClicked) {
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  QWidget* title = window().titlePicture();
  const QImage board = grabbed(window().view());
  const std::vector<game::Block> table = allSlots(form());

  window().aboutAction()->trigger();
  ASSERT_TRUE(title->isVisible());
  EXPECT_EQ(title->geometry(), QRect(7, 7, 332, 339));
  // A black border round the picture, which covers all of the board inside the frames.
  const QImage shown = grabbed(window().view());
  EXPECT_EQ(hex(shown.pixel(7, 7)), "000000");
  EXPECT_EQ(hex(shown.pixel(338, 345)), "000000");
  EXPECT_EQ(hex(shown.pixel(5, 5)), "000000") << "the outer frame stays visible";
  EXPECT_EQ(hex(shown.pixel(6, 6)), hex(rgbOf(14))) << "the inner frame stays visible";
  EXPECT_TRUE(SamePixels(shown.copy(8, 8, 330, 337), porteno::picture(forms::Picture::Title)));

  press(*point);
  EXPECT_EQ(form().blockCount, 6) << "the press went to the picture, not the board";
  EXPECT_TRUE(title->isVisible());
  release(*point);
  EXPECT_FALSE(title->isVisible()) << "a click anywhere on the picture hides it";
  EXPECT_EQ(form().blockCount, 6);
  EXPECT_EQ(allSlots(form()), table);
  EXPECT_TRUE(SamePixels(grabbed(window().view()), board)) << "the board comes back unchanged";

  click(*point);
  EXPECT_EQ(form().blockCount, 7) << "once hidden, the board takes presses again";
}

TEST_F(Board, AboutTwiceKeepsThePictureShown) {
  window().aboutAction()->trigger();
  window().aboutAction()->trigger();
  EXPECT_TRUE(window().titlePicture()->isVisible());
  // Inside the dismiss box this time.
  clickOn(window().titlePicture(), QPoint(200, 310));
  EXPECT_FALSE(window().titlePicture()->isVisible());
}

TEST_F(Board, ClickOnTheStatusLabelCountsTheAreas) {
  QLabel* status = window().statusLabel();
  clickOn(status, QPoint(10, 9));
  EXPECT_EQ(status->text(), " 6 Areas");
  EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(rgbOf(12)));
  EXPECT_TRUE(hasInk(grabbed(status), qRgb(0xFF, 0xFF, 0x80), rgbOf(12)));

  // The next cut brings the click counter back.
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  click(*point);
  EXPECT_EQ(status->text(), " 1_click");
  EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(rgbOf(9)));
}

// A press must not fire on its own when the button goes up somewhere else.
TEST_F(Board, LabelAndPictureNeedPressAndReleaseOnThem) {
  QLabel* status = window().statusLabel();
  QWidget* title = window().titlePicture();
  struct Slip {
    const char* what;
    QWidget* control;
    QPoint off;
  };
  // Off the label onto the board, then off the title picture onto the gauge.
  const Slip slips[] = {{"status label", status, QPoint(300, 30)},
                        {"title picture", title, QPoint(400, 150)}};
  for (const Slip& s : slips) {
    SCOPED_TRACE(s.what);
    if (s.control == title) window().aboutAction()->trigger();
    ASSERT_TRUE(s.control->isVisible());
    const QPoint on = s.control->geometry().center();
    QTest::mousePress(window().windowHandle(), Qt::LeftButton, {}, window().view()->mapTo(&window(), on));
    QTest::mouseRelease(window().windowHandle(), Qt::LeftButton, {},
                        window().view()->mapTo(&window(), s.off));
    EXPECT_TRUE(s.control->isVisible()) << "the control went away";
    EXPECT_EQ(status->text(), " 0_click");
    EXPECT_EQ(form().blockCount, 6);
  }
}

// Each swatch draws a black edge all round its face, the raised one too
// (the figures' labels lie over their right-hand column).
TEST_F(Board, SwatchesDrawABlackEdgeAllRound) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    QWidget* swatch = control(QStringLiteral("Shape1_%1").arg(i).toLatin1().constData());
    ASSERT_NE(swatch, nullptr);
    const QImage drawn = grabbed(swatch);
    const QRect r = drawn.rect();
    const QPoint middle = r.center();
    for (const QPoint edge : {QPoint(r.left(), middle.y()), QPoint(r.right(), middle.y()),
                              QPoint(middle.x(), r.top()), QPoint(middle.x(), r.bottom()), r.bottomRight()}) {
      EXPECT_EQ(hex(drawn.pixel(edge)), "000000") << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(hex(drawn.pixel(middle)), hex(rgbOf(9 + i))) << "the face";
    EXPECT_EQ(hex(drawn.pixel(r.right() - 1, r.bottom() - 1)), hex(rgbOf(9 + i))) << "the face's far corner";
  }
}

}  // namespace
}  // namespace gui_testing

namespace gui_testing {
namespace {

// The wait cursor goes up only once the event loop runs with the game still
// busy, and however the spells fall, no cursor is left stacked behind it.
TEST_F(Board, TheWaitCursorShowsOnlyWhileBusyAndNeverStays) {
  porteno::QtHost& host = window().host();
  struct Spells {
    const char* what;
    // B: busy, b: no longer busy, ~: the event loop runs.
    const char* steps;
    bool shown;
  };
  const Spells cases[] = {
      {"a spell over before the loop ran", "Bb~", false},
      {"busy when the loop runs", "B~", true},
      {"busy twice over", "BB~", true},
      {"over, then busy again before the loop ran", "BbB~", true},
      {"a second spell after one seen", "B~b~B~", true},
      {"both spells over", "B~b~B~b~", false},
      {"over twice over", "B~bb~", false},
  };
  for (const Spells& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* step = c.steps; *step != '\0'; ++step) {
      if (*step == '~') {
        QApplication::processEvents();
      } else {
        host.setBusy(*step == 'B');
      }
    }
    if (c.shown) {
      ASSERT_NE(QApplication::overrideCursor(), nullptr);
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    } else {
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    host.setBusy(false);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr) << "a wait cursor stayed after the spell";
  }
}

}  // namespace
}  // namespace gui_testing
