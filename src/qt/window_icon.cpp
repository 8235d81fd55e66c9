#include "qt/window_icon.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <iterator>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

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

void releaseWindowIconPages() {
#ifdef __linux__
  // Read-only pages of the program file: dropped, they come back from the page
  // cache when a new window wants the icon.
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const auto mask = static_cast<std::uintptr_t>(page - 1);
  const auto begin = (reinterpret_cast<std::uintptr_t>(kIconWords) + mask) & ~mask;
  const auto end = reinterpret_cast<std::uintptr_t>(kIconWords + std::size(kIconWords)) & ~mask;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#endif
}

}  // namespace porteno
