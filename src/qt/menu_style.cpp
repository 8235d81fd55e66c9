// Room in the drop-down menus for captions with two access keys, and a menu
// bar that is quick to build.
#include "qt/menu_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace porteno {

// Two separate style proxies adjust what the base style answers. One lets the base measure a menu
// item, then widens the result by an ampersand for each access-key mark after the first, using the
// counter here. The other answers certain option-less icon requests with an engine that holds only
// the style and the icon's number until something asks it for pixels or sizes.
int accessKeyMarks(const QString& caption) {
  int marks = 0;
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != QLatin1Char('&')) continue;
    if (caption.at(i + 1) != QLatin1Char('&')) ++marks;
    // Steps over the character after the ampersand, so the second half of "&&" can't start a mark:
    // "&&A" counts 0, "&A&B" counts 2.
    ++i;
  }
  return marks;
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type == CT_MenuItem) {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      // Two marks give 1 extra ampersand; a caption with none gives -1, which the check below
      // keeps from narrowing the item.
      const int extra = accessKeyMarks(item->text) - 1;
      if (extra > 0) result.rwidth() += extra * item->fontMetrics.horizontalAdvance(QLatin1Char('&'));
    }
  }
  return result;
}

namespace {

// The style's icon, made on first use.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Answers without loading, since a mere null check would otherwise trigger the deferred work.
  bool isNull() override { return loaded_ ? icon_.isNull() : false; }
  QString key() const override { return QStringLiteral("porteno.deferred"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (!loaded_) {
      // Set before the lookup, so a missing style or an empty result is not tried again.
      loaded_ = true;
      if (style_) icon_ = style_->standardIcon(which_, nullptr, nullptr);
    }
    return icon_;
  }

  // Becomes null if the style is destroyed before the icon, which then stays empty.
  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  bool loaded_ = false;
  QIcon icon_;
};

}  // namespace

// The engine gets the base style, not this one: asking this one again without an option would
// return another deferred icon, without end.
QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
  // The bar asks without an option; anything else is answered at once.
  if (!option && (standardIcon == SP_ToolBarHorizontalExtensionButton ||
                  standardIcon == SP_ToolBarVerticalExtensionButton))
    return QIcon(new DeferredIconEngine(baseStyle(), standardIcon));
  return QProxyStyle::standardIcon(standardIcon, option, widget);
}

}  // namespace porteno
