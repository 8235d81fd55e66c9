// Redraws the built-in pictures into the given directory (res/ of the source tree), and the
// application icon at every desktop size into its icons/ folder.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "icons.h"
#include "pictures.h"

// Returns 2 for a wrong argument count, 1 for the first failure and 0 when all is written.
// Pictures saved before a failure stay on disk.
int main(int argc, char** argv) {
  // Text needs a font database, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform plugin is chosen when this object is built, so the variable has to be set before
  // it. It must also exist before any text is drawn.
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
  const auto save = [](const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  };
  // The painters throw when a font face is missing, when text leaves its place or when a pixel is
  // not a display colour.
  try {
    for (const auto& [name, paint] : pictures)
      if (!save(paint(), out.filePath(QString::fromLatin1(name)))) return 1;

    const QImage icon = painter::icon();
    // mkpath also succeeds when the folder is already there. OUTPUT_DIR itself must exist earlier,
    // because the pictures above are saved into it first.
    if (!out.mkpath(QStringLiteral("icons"))) {
      std::fprintf(stderr, "cannot make %s\n", qPrintable(out.filePath(QStringLiteral("icons"))));
      return 1;
    }
    // 32, 64, 128 and 256 repeat pixels, 16, 22 and 24 drop lines, and 48 is reduced from 64.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
      if (!save(painter::iconAt(icon, size), out.filePath(QStringLiteral("icons/%1.png").arg(size))))
        return 1;
    QFile svg(out.filePath(QStringLiteral("icons/scalable.svg")));
    const QByteArray text = painter::iconSvg(icon);
    // Comparing the count also catches a partial write.
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(text) != text.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
