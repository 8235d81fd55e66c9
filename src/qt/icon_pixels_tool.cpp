// Build tool: writes the window icon's PNGs out as one C++ table of their
// pixels in the 32-bit ARGB layout the X11 icon property takes, so that the
// program sets its icon without an image decoder (whose plugin scan and
// inflate cost a few milliseconds before the window maps) and without
// converting the pixels on the way.
//   usage: icon_pixels_tool OUT.inc ICON.png...
#include <QImage>
#include <QList>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc < 3) return 2;
  QList<QImage> images;
  for (int i = 2; i < argc; ++i) {
    const QImage image(QString::fromLocal8Bit(argv[i]));
    if (image.isNull()) {
      std::fprintf(stderr, "icon_pixels_tool: cannot read %s\n", argv[i]);
      return 1;
    }
    images.append(image.convertToFormat(QImage::Format_ARGB32));
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out, "// Made by icon_pixels_tool from the icon PNGs; not to be edited.\n");
  // Whole pages of their own, so that they can be handed back once the icon is set.
  std::fprintf(out, "alignas(4096) const std::uint32_t kIconWords[] = {");
  qsizetype word = 0;
  for (const QImage& image : images) {
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x, ++word)
        std::fprintf(out, "%s0x%08xu,", word % 8 ? "" : "\n", row[x]);
    }
  }
  std::fprintf(out, "};\nconst IconPixels kIcons[] = {\n");
  qsizetype offset = 0;
  for (const QImage& image : images) {
    std::fprintf(out, "  {%lld, %d, %d},\n", static_cast<long long>(offset), image.width(), image.height());
    offset += qsizetype(image.width()) * image.height();
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
