// The built-in pictures as the program shows them.
#include "qt/pictures.h"

#include <QString>

#include <array>

namespace porteno {

namespace {

QImage decode(forms::Picture which) {
  switch (which) {
    case forms::Picture::Title:
      return QImage(QStringLiteral(":/pictures/title.png"));
    case forms::Picture::Over:
      return QImage(QStringLiteral(":/pictures/over.png"));
    case forms::Picture::Under:
      return QImage(QStringLiteral(":/pictures/under.png"));
    case forms::Picture::Congratulations:
      return QImage(QStringLiteral(":/pictures/congratulations.png"));
    case forms::Picture::Icon:
      return QImage(QStringLiteral(":/pictures/icon.png"));
  }
  return {};
}

}  // namespace

QImage picture(forms::Picture which) {
  // Each picture is decoded when first asked for and shared from then on:
  // the icon is wanted twice at start-up, the dialog's picture on every win.
  static std::array<QImage, 5> decoded;
  const auto slot = static_cast<std::size_t>(which);
  if (slot >= decoded.size()) return {};
  if (decoded[slot].isNull()) decoded[slot] = decode(which);
  return decoded[slot];
}

}  // namespace porteno
