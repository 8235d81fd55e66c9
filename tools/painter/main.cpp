// Redraws the built-in pictures into the given directory (res/ of the source tree).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "pictures.h"

int main(int argc, char** argv) {
  // Text needs a font database, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const std::vector<std::pair<const char*, std::function<QImage()>>> pictures = {
      {"title.png", painter::titlePicture}, {"over.png", painter::overMark},
      {"under.png", painter::underMark},    {"congratulations.png", painter::congratulationsPicture},
      {"icon.png", painter::icon},
  };
  try {
    for (const auto& [name, paint] : pictures) {
      const QString path = out.filePath(QString::fromLatin1(name));
      if (!paint().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
