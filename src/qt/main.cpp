// ポルテノ: a colour-area puzzle.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "forms/random.h"
#include "qt/main_window.h"
#include "qt/pictures.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("porteno"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.porteno.Porteno"));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(porteno::picture(forms::Picture::Icon))));
  QApplication::setFont(porteno::labelFont());

  forms::ClockRandom random;
  porteno::MainWindow window(random);
  window.show();
  return QApplication::exec();
}
