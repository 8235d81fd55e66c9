// The built-in pictures as the program shows them.
#include "qt/pictures.h"

#include <QList>

#include <array>
#include <iterator>

namespace porteno {

namespace {

struct PicturePixels {
  const unsigned char* pixels;
  const QRgb* colours;
  qsizetype colourCount;
  int width;
  int height;
  qsizetype bytesPerLine;
  int format;
};

// In the order of forms::Picture.
#include "picture_pixels.inc"

QImage decode(forms::Picture which) {
  const auto slot = static_cast<std::size_t>(which);
  if (slot >= std::size(kPictures)) return {};
  const PicturePixels& entry = kPictures[slot];
  // The image reads the table's pages in place.
  QImage image(entry.pixels, entry.width, entry.height, entry.bytesPerLine,
               static_cast<QImage::Format>(entry.format));
  if (entry.colourCount > 0)
    image.setColorTable(QList<QRgb>(entry.colours, entry.colours + entry.colourCount));
  return image;
}

}  // namespace

QImage picture(forms::Picture which) {
  // Each picture is made when first asked for and shared from then on.
  static std::array<QImage, 5> decoded;
  const auto slot = static_cast<std::size_t>(which);
  if (slot >= decoded.size()) return {};
  if (decoded[slot].isNull()) decoded[slot] = decode(which);
  return decoded[slot];
}

}  // namespace porteno
