// Room in the drop-down menus for captions with two access keys.
#include "qt/menu_style.h"

#include <QStyleOptionMenuItem>

namespace porteno {

int accessKeyMarks(const QString& caption) {
  int marks = 0;
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != QLatin1Char('&')) continue;
    if (caption.at(i + 1) != QLatin1Char('&')) ++marks;
    ++i;
  }
  return marks;
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type == CT_MenuItem) {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      const int extra = accessKeyMarks(item->text) - 1;
      if (extra > 0) result.rwidth() += extra * item->fontMetrics.horizontalAdvance(QLatin1Char('&'));
    }
  }
  return result;
}

}  // namespace porteno
