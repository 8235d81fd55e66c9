// The front-end tests need one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>

#include "qt/main_window.h"
#include "qt/pictures.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Settings go to a scratch folder of this run, never the user's own.
  const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  // The program's own font, which the menus use too.
  QApplication::setFont(porteno::labelFont());
  // The icon is the application's, as the program sets it; the windows show it.
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(porteno::picture(forms::Picture::Icon))));
  return RUN_ALL_TESTS();
}
