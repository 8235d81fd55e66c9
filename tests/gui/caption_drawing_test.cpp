// Every caption the game can show must come out exactly as a plain QLabel
// draws the same text, in whatever face this machine's fonts give the labels.
// ctest runs these once with the build machines' fonts and once more under a
// font set-up of its own (FONTCONFIG_FILE); PORTENO_CAPTION_FACE then names
// the face the labels must have been given.
#include <QFontInfo>
#include <QLabel>

#include <cstdlib>
#include <vector>

#include "gui_support.h"
#include "qt/surface_view.h"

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
  // Kerned pairs, a tab, text outside ASCII and none at all.
  captions << QStringLiteral("AV To") << QStringLiteral("ゲーム") << QStringLiteral("12\t3")
           << QStringLiteral("é") << QString();
  return captions;
}

const char* const kCaptionLabels[] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3",
                                      "Label1_4", "Label1_5", "Label2"};

TEST_F(CaptionDrawing, TheLabelsHaveTheFaceOfTheFontSetUp) {
  const char* const face = std::getenv("PORTENO_CAPTION_FACE");
  if (face == nullptr) GTEST_SKIP() << "the build machines' fonts: the window's own tests name the face";
  for (const char* name : kCaptionLabels) {
    SCOPED_TRACE(name);
    QWidget* label = control(name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(QFontInfo(label->font()).family(), QString::fromUtf8(face));
  }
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

// In the window itself, where the labels overlap by a row and lie on the
// board's view: each shows what a plain QLabel with its caption and colours
// shows, at the start and after cuts have moved the figures.
TEST_F(CaptionDrawing, TheWindowShowsEachCaptionAsQLabelDrawsIt) {
  for (int cut = 0; cut <= 3; ++cut) {
    SCOPED_TRACE(cut);
    if (cut > 0) cutSomewhere();
    const QImage view = grabbed(window().view());
    for (const char* name : kCaptionLabels) {
      SCOPED_TRACE(name);
      auto* label = qobject_cast<QLabel*>(control(name));
      ASSERT_NE(label, nullptr);
      // The rows no later label covers.
      const QRect shown = label->visibleRegion().boundingRect();
      ASSERT_FALSE(shown.isEmpty());
      EXPECT_TRUE(SamePixels(view.copy(shown.translated(label->pos())),
                             asQLabelDraws(*label, label->text()).copy(shown)))
          << "'" << label->text().toStdString() << "'";
    }
  }
}

}  // namespace
}  // namespace gui_testing
