// Room in the drop-down menus for captions with two access keys.
#pragma once

#include <QProxyStyle>

namespace porteno {

// Qt draws every marked character underlined but, when it fits a menu item's
// text, counts only the first ampersand as invisible, so a caption with two
// access keys was measured one ampersand too wide and elided. The item gets
// that width back.
class MenuStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
};

// Ampersands that mark an access key ("&&" is a literal ampersand).
int accessKeyMarks(const QString& caption);

}  // namespace porteno
