// The congratulations dialog on a real Wayland compositor, which places no client's windows: the
// placement cannot be honoured there, but the dialog must still open modal over the main window,
// take the keyboard and mouse from it, and close on a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include "forms/random.h"
#include "qt/congrats_dialog.h"
#include "qt/main_window.h"
#include "qt/qt_host.h"

namespace {

TEST(WaylandDialog, OpensModalAndClosesOnAClick) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
  forms::ClockRandom random;
  random.fixSeed(1);
  porteno::MainWindow window(random);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  porteno::QtHost& host = window.host();
  QPointer<porteno::CongratsDialog> seen;
  bool modalWhileUp = false;
  bool stillUpAfterClick = true;
  host.dialogShown = [&](porteno::CongratsDialog* dialog) {
    seen = dialog;
    modalWhileUp = dialog->isModal() && QApplication::activeModalWidget() == dialog &&
                   dialog->parentWidget() == &window && QTest::qWaitForWindowExposed(dialog);
    // The same corner of the picture the X11 tests click.
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, QPoint(3, 128));
    stillUpAfterClick = dialog->isVisible();
    if (stillUpAfterClick) dialog->reject();
  };
  host.createDialog();
  ASSERT_TRUE(host.dialogExists());
  // Asked for, as the game asks; the compositor decides.
  host.setDialogLeft(15.0 * 300);
  host.setDialogTop(15.0 * 200);
  host.showDialogModal();

  EXPECT_TRUE(modalWhileUp);
  EXPECT_FALSE(stillUpAfterClick) << "a click did not close the dialog";
  EXPECT_TRUE(seen.isNull()) << "the dialog is destroyed once closed";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  QApplication::setFont(porteno::labelFont());
  return RUN_ALL_TESTS();
}
