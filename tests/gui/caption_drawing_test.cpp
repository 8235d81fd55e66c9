// Captions are drawn from glyphs looked up once: every caption the game can
// show must come out exactly as QLabel itself draws the same text.
#include <QLabel>

#include <vector>

#include "gui_support.h"

namespace gui_testing {
namespace {

class CaptionDrawing : public WindowTest {};

QImage asQLabelDraws(const QLabel& label, const QString& text) {
  QLabel plain;
  plain.setFont(label.font());
  plain.setTextFormat(Qt::PlainText);
  plain.setAlignment(label.alignment());
  plain.setAutoFillBackground(true);
  plain.setPalette(label.palette());
  plain.setContentsMargins(label.contentsMargins());
  plain.resize(label.size());
  plain.setText(text);
  return grabbed(&plain);
}

QStringList gameCaptions() {
  QStringList captions;
  for (int figure = -1300; figure <= 1300; figure += 7) captions << QString::number(figure);
  for (const int figure : {-1200, -200, -1, 0, 1, 200, 1000, 1200}) captions << QString::number(figure);
  for (int count = 0; count <= 120; ++count) {
    captions << QStringLiteral(" %1_click").arg(count) << QStringLiteral(" %1 Areas").arg(count);
  }
  captions << QStringLiteral("-2_click") << QStringLiteral("Limit!! ");
  // Past the glyph table: QLabel's own drawing takes these.
  captions << QStringLiteral("ゲーム") << QStringLiteral("12\t3") << QStringLiteral("é") << QString();
  return captions;
}

TEST_F(CaptionDrawing, EveryCaptionLooksAsQLabelDrawsIt) {
  const QStringList captions = gameCaptions();
  // A figure (right-aligned, with air on its right) and the status box (left-aligned).
  for (const char* name : {"Label1_0", "Label1_5", "Label2"}) {
    SCOPED_TRACE(name);
    auto* label = qobject_cast<QLabel*>(control(name));
    ASSERT_NE(label, nullptr);
    for (const QColor& ink : {QColor(0, 0, 255), QColor(255, 85, 85)}) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, ink);
      label->setPalette(palette);
      int differing = 0;
      for (const QString& caption : captions) {
        label->setText(caption);
        const QImage drawn = grabbed(label);
        if (drawn != asQLabelDraws(*label, caption)) {
          ++differing;
          ADD_FAILURE() << "caption '" << caption.toStdString() << "' in " << ink.name().toStdString();
        }
        if (differing > 5) return;
      }
    }
  }
}

}  // namespace
}  // namespace gui_testing
