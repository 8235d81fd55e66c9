// The main window as it comes up: size, caption, icon, controls, fonts, menus.
#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <map>

#include "gui_support.h"
#include "qt/control_widgets.h"
#include "qt/pictures.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

using MakeUp = WindowTest;

// Checks the main window just after start-up against fixed expected values. The tests look
// controls up by name through control(), then either read widget properties or grab the widget
// into an image and judge its pixels, so that a right palette with wrong drawing still fails.
// Several also compare the widget with the game's model behind form(). For the menus,
// expectCaptionNotElided() measures drawn text with inkColumns() and compares it with the same
// caption painted whole. That last test unchecks the numeric action for its duration and has to
// check it again.
TEST_F(MakeUp, WindowHasTheFixedClientAreaCaptionAndIcon) {
  porteno::MainWindow& w = window();
  EXPECT_EQ(w.objectName(), "Form1");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("ポルテノ"));
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);

  // The client area is the central view, right below the menu bar.
  ASSERT_EQ(w.centralWidget(), w.view());
  EXPECT_EQ(w.view()->objectName(), "surface");
  EXPECT_EQ(w.view()->size(), QSize(451, 353));
  // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
  // the bar. A gap or an overlap of one pixel fails.
  EXPECT_EQ(w.view()->geometry().top(), w.menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(w.size(), QSize(451, w.menuBar()->height() + 353));
  EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the user cannot resize the window";
  // The game's surface model holds its own size, apart from the widget's, and the two must agree.
  EXPECT_EQ(form().surface.width(), 451);
  EXPECT_EQ(form().surface.height(), 353);
}

TEST_F(MakeUp, IconShowsTheBuiltInPicture) {
  // QImage equality requires equal formats, so both sides are brought to RGB32, which also leaves
  // alpha out of the comparison.
  const QImage icon = porteno::picture(forms::Picture::Icon).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(icon.size(), QSize(32, 32));
  const QImage shown =
      window().windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32);
  // QIcon::pixmap() may hand back another size than the one asked for, so the size is settled
  // before the pixels are compared.
  ASSERT_EQ(shown.size(), QSize(32, 32));
  EXPECT_EQ(shown, icon);
}

// One expected control: the name to look it up by, and its place relative to its parent widget.
struct ControlCase {
  const char* name;
  // Given as x, y, width and height, not as two corners: Label2 at {352, 16, 89, 18} covers
  // columns 352 to 440.
  QRect geometry;
};

TEST_F(MakeUp, EveryControlHasItsKindPlaceAndState) {
  const std::vector<ControlCase> labels = {
      {"Label2", {352, 16, 89, 18}},    {"Label1_0", {384, 240, 41, 17}}, {"Label1_1", {384, 256, 41, 17}},
      {"Label1_2", {384, 272, 41, 17}}, {"Label1_3", {384, 288, 41, 17}}, {"Label1_4", {384, 304, 41, 17}},
      {"Label1_5", {384, 320, 41, 17}},
  };
  for (const ControlCase& c : labels) {
    SCOPED_TRACE(c.name);
    QWidget* widget = control(c.name);
    // A missing control ends the test here, because the lines below dereference the pointer.
    ASSERT_NE(widget, nullptr);
    // The cast gives null for any other widget class, which is how the kind of control is tested.
    EXPECT_NE(dynamic_cast<porteno::LabelWidget*>(widget), nullptr);
    EXPECT_EQ(widget->geometry(), c.geometry);
    EXPECT_TRUE(widget->isVisible());
  }

  // The first swatch is 25 wide and starts 8 further left than the others, yet all of them end at
  // the same right edge, column 384.
  const std::vector<ControlCase> swatches = {
      {"Shape1_0", {360, 240, 25, 17}}, {"Shape1_1", {368, 256, 17, 17}}, {"Shape1_2", {368, 272, 17, 17}},
      {"Shape1_3", {368, 288, 17, 17}}, {"Shape1_4", {368, 304, 17, 17}}, {"Shape1_5", {368, 320, 17, 17}},
  };
  // The index is needed as well as the entry, since it also selects the expected colour: swatch 0
  // must show colour 9 and swatch 5 colour 14.
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    SCOPED_TRACE(swatches[i].name);
    QWidget* widget = control(swatches[i].name);
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(dynamic_cast<porteno::ShapeWidget*>(widget), nullptr);
    EXPECT_EQ(widget->geometry(), swatches[i].geometry);
    EXPECT_TRUE(widget->isVisible());
    // Swatch i shows the face colour of colour index i.
    const QImage shown = grabbed(widget);
    // The middle pixel, (8, 8) in a 17 x 17 image, keeps clear of any border. Comparing hex
    // strings makes a failure readable as a colour.
    EXPECT_EQ(hex(shown.pixel(shown.width() / 2, shown.height() / 2)), hex(rgbOf(9 + static_cast<int>(i))));
  }

  QWidget* title = control("Image2");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title, window().titlePicture());
  EXPECT_NE(dynamic_cast<porteno::PictureWidget*>(title), nullptr);
  // The title picture exists from the start but stays hidden; its geometry must be right all the
  // same.
  EXPECT_FALSE(title->isVisible());
  EXPECT_EQ(title->geometry(), QRect(7, 7, 332, 339));

  const std::vector<ControlCase> marks = {{"Under", {376, 200, 48, 16}}, {"Over", {376, 80, 48, 16}}};
  // Runs parallel to `marks`: index i picks the name, the place, the picture and the gaugeMark()
  // widget together, so the order must match.
  const forms::Picture pictures[] = {forms::Picture::Under, forms::Picture::Over};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(marks[static_cast<std::size_t>(i)].name);
    QWidget* mark = gaugeMark(i);
    ASSERT_NE(mark, nullptr);
    EXPECT_NE(dynamic_cast<porteno::PictureWidget*>(mark), nullptr);
    EXPECT_EQ(mark->geometry(), marks[static_cast<std::size_t>(i)].geometry);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(SamePixels(grabbed(mark), porteno::picture(pictures[i])));
  }
}

// Background and text colours as they reach the screen, not just the palette.
TEST_F(MakeUp, LabelsShowTheirColoursAndStartUpCaptions) {
  auto* status = dynamic_cast<QLabel*>(control("Label2"));
  ASSERT_NE(status, nullptr);
  // The leading space is part of the caption.
  EXPECT_EQ(status->text(), " 0_click");
  const QImage statusShown = grabbed(status);
  // The right end of the top row stands for the background, which relies on no glyph reaching that
  // corner.
  EXPECT_EQ(hex(statusShown.pixel(statusShown.width() - 1, 0)), "FFFF80");
  EXPECT_TRUE(hasInk(statusShown, qRgb(0xFF, 0xFF, 0x80), rgbOf(9)))
      << "the click counter is written in light blue";

  // Only the form of a figure is fixed here: an optional minus and at least one digit, so an empty
  // caption fails. The value itself is compared with the model's caption below.
  const QRegularExpression figure(QStringLiteral("^-?[0-9]+$"));
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the control() call.
    auto* label = dynamic_cast<QLabel*>(control(QStringLiteral("Label1_%1").arg(i).toLatin1().constData()));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(figure.match(label->text()).hasMatch()) << label->text().toStdString();
    EXPECT_EQ(label->text().toStdString(), form().Label1[static_cast<std::size_t>(i)].caption());
    const QImage shown = grabbed(label);
    EXPECT_EQ(hex(shown.pixel(0, 0)), "FFFFFF");
    // Figures are dark grey, or light red inside the band.
    const QRgb ink = rgbOf(form().Label1[static_cast<std::size_t>(i)].textColour());
    // The model may pick either of two inks, so the test first confirms the choice is one of them
    // and then looks for that very ink in the image.
    EXPECT_TRUE(ink == rgbOf(8) || ink == rgbOf(12));
    EXPECT_TRUE(hasInk(shown, rgbOf(15), ink)) << "no figure drawn in " << hex(ink).toStdString();
  }
}

TEST_F(MakeUp, LabelsUseAJapaneseGothicThatFitsTheirBoxes) {
  const QStringList names = {"Label2",   "Label1_0", "Label1_1", "Label1_2",
                             "Label1_3", "Label1_4", "Label1_5"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QWidget* label = control(name.toLatin1().constData());
    ASSERT_NE(label, nullptr);
    // QFontInfo describes the font really used for drawing, whereas label->font() only holds the
    // request.
    const QFontInfo info(label->font());
    EXPECT_EQ(info.pixelSize(), 16);
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese))
        << info.family().toStdString();
    // Mincho is the serif style. A family may be reported under its romanised or its Japanese
    // name, so both spellings are ruled out.
    EXPECT_FALSE(info.family().contains("Mincho") || info.family().contains(QStringLiteral("明朝")));
    EXPECT_TRUE(label->font().families().contains(info.family()))
        << info.family().toStdString() << " is a fallback the label did not ask for";
  }
  // The font installed on the build machines.
  EXPECT_EQ(QFontInfo(control("Label2")->font()).family(), "IPAGothic");

  // The widest texts each label can be given.
  const QFontMetrics metrics(control("Label2")->font());
  // 89 is the width of Label2's box, so a wider text would be cut off.
  for (const char* text : {" 193_click", " 194_click", " 199 Areas", "-99 Areas", "Limit!! ", "999 click"}) {
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(text)), 89) << text;
  }
  // 41 is the width of the Label1 boxes. Label2's metrics serve here too, the loop above having
  // held every label to the same pixel size.
  for (const char* text : {"-200", "1000", "9999", "-11"}) {
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(text)), 41) << text;
  }
  // 17 is the height of the Label1 boxes, the tighter limit, as Label2 has 18.
  EXPECT_LE(metrics.height(), 17);
}

TEST_F(MakeUp, MenuTreeAndCaptionsAreExact) {
  QMenuBar* bar = window().menuBar();
  const QList<QAction*> top = bar->actions();
  // The exact count is asserted before indexing: it guards top[0] to top[2] and also rejects an
  // extra entry.
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0], window().gameMenu()->menuAction());
  EXPECT_EQ(top[1], window().optionMenu()->menuAction());
  EXPECT_EQ(top[2], window().aboutAction());
  EXPECT_EQ(window().gameMenu()->objectName(), "z_game");
  EXPECT_EQ(window().optionMenu()->objectName(), "z_opt");
  // Each caption holds two access-key marks, a Latin letter and a half-width kana.
  // AccessKeysAreTheLatinLetters checks which one counts.
  EXPECT_EQ(window().gameMenu()->title(), QStringLiteral("ゲーム(&G&ｹ)"));
  EXPECT_EQ(window().optionMenu()->title(), QStringLiteral("オプション(&O&ｵ)"));
  EXPECT_EQ(window().aboutAction()->text(), QStringLiteral("ポルテノについて(&A&ｱ)"));
  EXPECT_EQ(window().aboutAction()->objectName(), "z_about");
  EXPECT_EQ(window().aboutAction()->menu(), nullptr) << "a command directly on the bar";

  const QList<QAction*> game = window().gameMenu()->actions();
  ASSERT_EQ(game.size(), 3);
  EXPECT_EQ(game[0], window().startAction());
  EXPECT_EQ(game[0]->objectName(), "z_start");
  EXPECT_EQ(game[0]->text(), QStringLiteral("始めから(&S&ｽ)"));
  // A separator is an action too, so it takes one of the three places counted above.
  EXPECT_TRUE(game[1]->isSeparator());
  EXPECT_EQ(game[1]->objectName(), "z_bar");
  EXPECT_EQ(game[2], window().endAction());
  EXPECT_EQ(game[2]->objectName(), "z_end");
  EXPECT_EQ(game[2]->text(), QStringLiteral("ゲーム終了(&X&ｴ)"));

  const QList<QAction*> option = window().optionMenu()->actions();
  ASSERT_EQ(option.size(), 1);
  EXPECT_EQ(option[0], window().numericAction());
  EXPECT_EQ(option[0]->objectName(), "z_numeric");
  EXPECT_EQ(option[0]->text(), QStringLiteral("数値表示"));
  EXPECT_TRUE(option[0]->isCheckable());
  EXPECT_TRUE(option[0]->isChecked());
  EXPECT_FALSE(window().startAction()->isCheckable());

  for (QAction* action :
       {window().startAction(), window().endAction(), window().numericAction(), window().aboutAction()}) {
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // A shortcut would work without opening the menu; access keys come from the & marks in the
    // captions and do not appear in this list.
    EXPECT_TRUE(action->shortcuts().isEmpty()) << "only access keys: " << action->objectName().toStdString();
  }
}

TEST_F(MakeUp, AccessKeysAreTheLatinLetters) {
  // The numeric caption has no & mark, so its expected sequence is empty. The others carry two
  // marks, and mnemonic() must give the Latin one, as "(&G&ｹ)" gives Alt+G.
  const std::vector<std::pair<QString, QKeySequence>> cases = {
      {window().gameMenu()->title(), QKeySequence(Qt::ALT | Qt::Key_G)},
      {window().optionMenu()->title(), QKeySequence(Qt::ALT | Qt::Key_O)},
      {window().aboutAction()->text(), QKeySequence(Qt::ALT | Qt::Key_A)},
      {window().startAction()->text(), QKeySequence(Qt::ALT | Qt::Key_S)},
      {window().endAction()->text(), QKeySequence(Qt::ALT | Qt::Key_X)},
      {window().numericAction()->text(), QKeySequence()},
  };
  for (const auto& [caption, key] : cases) {
    EXPECT_EQ(QKeySequence::mnemonic(caption), key) << caption.toStdString();
  }
}

// The caption as shown: access-key marks dropped.
QString shownCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

// Columns of `area` holding dark text on the area's commonest colour; a light
// grey frame does not count.
std::pair<int, int> inkColumns(const QImage& image, QRect area) {
  // Counts how often each colour occurs. The area must be non-empty and lie within the image, or
  // there is no commonest colour to dereference.
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  }
  const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                            return a.second < b.second;
                          })->first;
  // A column has ink if one of its pixels differs from the background by more than 160 grey
  // levels: black on white differs by 255 and counts, a grey of 160 on white differs by 95 and
  // does not.
  auto inked = [&](int x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 160) return true;
    }
    return false;
  };
  // The two scans close in from both sides. With no ink at all, left ends at area.right() + 1
  // while right stays at area.right(), so left > right tells the caller that nothing was drawn.
  int left = area.left();
  while (left <= area.right() && !inked(left)) ++left;
  int right = area.right();
  while (right >= left && !inked(right)) --right;
  return {left, right};
}

// Compares the ink width of a caption on screen with the same caption painted without a width
// limit. `entry` must be in the coordinates of `shown`. A failed ASSERT leaves only this helper,
// so the caller's loop goes on to the next caption.
void expectCaptionNotElided(const QImage& shown, QRect entry, const QString& caption, const QFont& font) {
  SCOPED_TRACE(caption.toStdString());
  ASSERT_TRUE(shown.rect().contains(entry));
  const auto [left, right] = inkColumns(shown, entry);
  ASSERT_LE(left, right) << "no text drawn";
  // At least two columns at the right edge must be free of ink, since text reaching them may have
  // been cut.
  EXPECT_LT(right, entry.right() - 1) << "the text runs into the entry's edge";

  // The same caption drawn whole, for its width in ink.
  const QFontMetrics metrics(font);
  // The & marks are dropped before measuring because they take no room when drawn. The extra 20
  // and 4 pixels keep the centred text from being clipped.
  QImage whole(metrics.horizontalAdvance(shownCaption(caption)) + 20, metrics.height() + 4,
               QImage::Format_RGB32);
  // A new QImage has undefined pixels, which would spoil the background count.
  whole.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read.
    QPainter painter(&whole);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // With TextShowMnemonic a & underlines the next character, as in a menu, and is not drawn
    // itself.
    painter.drawText(whole.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  }
  const auto [wholeLeft, wholeRight] = inkColumns(whole, whole.rect());
  // Widths are compared, not positions, because the two images place the text differently. Two
  // columns of difference are tolerated.
  EXPECT_NEAR(right - left, wholeRight - wholeLeft, 2) << "ink from x " << left << " to " << right;
}

// Qt elides a caption it thinks too wide in the middle ("ゲーム終…Xｴ)"), so
// the ink of each entry must be as wide as the caption drawn whole.
TEST_F(MakeUp, NoMenuCaptionIsElided) {
  QMenuBar* bar = window().menuBar();
  const QImage barShown = grabbed(bar);
  for (QAction* action : bar->actions()) {
    // actionGeometry() is relative to the bar, and so is the grabbed image.
    expectCaptionNotElided(barShown, bar->actionGeometry(action), action->text(), bar->font());
  }
  // The check mark would count as ink: the item is drawn unchecked for this
  // look only, without the game hearing of it.
  window().numericAction()->setChecked(false);
  for (QMenu* menu : {window().gameMenu(), window().optionMenu()}) {
    // popup() returns at once, unlike exec(), so the test can go on to look at the open menu.
    menu->popup(window().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shown = grabbed(menu);
    for (QAction* action : menu->actions()) {
      // A separator has no caption, so the ink check would fail on it.
      if (action->isSeparator()) continue;
      expectCaptionNotElided(shown, menu->actionGeometry(action), action->text(), menu->font());
    }
    menu->close();
  }
  // Puts the check mark back the way it was taken off: setChecked() emits toggled() but not
  // triggered().
  window().numericAction()->setChecked(true);
}

}  // namespace
}  // namespace gui_testing
