#include "qt/window_icon.h"

#include <QImage>
#include <QPixmap>

#include "qt/pictures.h"

namespace porteno {

namespace {

struct IconPixels {
  const unsigned char* pixels;
  const QRgb* colours;
  qsizetype colourCount;
  int width;
  int height;
  qsizetype bytesPerLine;
  int format;
};

#include "icon_pixels.inc"

}  // namespace

QIcon windowIcon() {
  // The tables hold the PNGs as decoded, so the icon is the one QIcon::addFile
  // would make from them, without the decoder.
  QIcon icon;
  for (const IconPixels& entry : kIcons) {
    QImage image(entry.pixels, entry.width, entry.height, entry.bytesPerLine,
                 static_cast<QImage::Format>(entry.format));
    if (entry.colourCount > 0)
      image.setColorTable(QList<QRgb>(entry.colours, entry.colours + entry.colourCount));
    icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) icon = QIcon(QPixmap::fromImage(picture(forms::Picture::Icon)));
  return icon;
}

}  // namespace porteno
