// Room in the drop-down menus for captions with two access keys, and a menu
// bar that is quick to build.
#pragma once

#include <QIcon>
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

// The application's style: the desktop's own, except that the icons of the
// bars' extension buttons (shown only when the menus do not fit, which ours
// always do) are read from their files when first drawn, not while the menu
// bar is built: reading them loads every image-format plugin first. Without
// this the window came 4.7 ms later (52.0 against 47.3 ms) with 0.5 MB more
// RSS: medians of 21 starts each under Xvfb, on a 15-core Debian 12 machine under load.
class ApplicationStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                     const QWidget* widget) const override;
};

// Ampersands that mark an access key ("&&" is a literal ampersand).
int accessKeyMarks(const QString& caption);

}  // namespace porteno
