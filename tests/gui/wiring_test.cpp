// The wiring from the game's control models to the widgets holds whichever
// goes first.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

#include "gui_support.h"
#include "qt/control_widgets.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using Wiring = WindowTest;

// A widget gone before its model stops hearing from it: the next changes of
// the swatches, the status label and the title picture reach nothing freed.
TEST_F(Wiring, ADestroyedWidgetHearsNoMoreChanges) {
  for (const char* name : {"Shape1_0", "Shape1_1", "Label2", "Image2", "Label1_0"}) {
    SCOPED_TRACE(name);
    QWidget* widget = control(name);
    ASSERT_NE(widget, nullptr);
    delete widget;
  }
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  form().Label2_Click();
  form().z_about_Click();
  form().z_numeric_Click();
  form().z_start_Click();
  EXPECT_EQ(form().blockCount, 6);
  // The widgets left still mirror their models.
  const forms::Shape& swatch = form().Shape1[2];
  EXPECT_EQ(control("Shape1_2")->geometry(),
            QRect(swatch.left(), swatch.top(), swatch.width(), swatch.height()));
  EXPECT_EQ(static_cast<QLabel*>(control("Label1_1"))->text().toStdString(), form().Label1[1].caption());
}

// The window goes with the game it shows, in whatever order its parts are
// torn down, after a game that changed every kind of model.
TEST(WiringLifetime, AWindowGoesAfterPlayWithNothingLeft) {
  FixedRandom random(11);
  for (int round = 0; round < 3; ++round) {
    auto window = std::make_unique<porteno::MainWindow>(random);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const std::optional<QPoint> point = cuttablePoint(window->form());
    ASSERT_TRUE(point);
    window->view()->pressed(1, 0, point->x(), point->y());
    window->numericAction()->trigger();
    window->aboutAction()->trigger();
    EXPECT_FALSE(window->numericAction()->isChecked());
    window.reset();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace gui_testing
