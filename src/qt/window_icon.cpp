#include "qt/window_icon.h"

#include <QImage>
#include <QPixmap>

#include "qt/pictures.h"

namespace porteno {

namespace {

struct IconPixels {
  qsizetype offset;  // in kIconWords
  int width;
  int height;
};

#include "icon_pixels.inc"

}  // namespace

QIcon windowIcon() {
  // The pixmaps share the table's pages: no decoder, no copy, and the X11 icon
  // property is filled from them without a format conversion.
  QIcon icon;
  for (const IconPixels& entry : kIcons) {
    const QImage image(reinterpret_cast<const uchar*>(kIconWords + entry.offset), entry.width, entry.height,
                       qsizetype(entry.width) * 4, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
  }
  if (icon.isNull()) icon = QIcon(QPixmap::fromImage(picture(forms::Picture::Icon)));
  return icon;
}

}  // namespace porteno
