// The built-in pictures as the program shows them.
#include "qt/pictures.h"

#include <QString>

namespace porteno {

QImage picture(forms::Picture which) {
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

}  // namespace porteno
