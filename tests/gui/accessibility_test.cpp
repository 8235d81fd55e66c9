// What a screen reader finds through QAccessible: names, roles, a child per
// block, no access-key markers, and the events after each change.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>

#include <functional>
#include <set>

#include "aids_support.h"
#include "auto_player.h"
#include "qt/accessibility.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/par_follower.h"
#include "qt/results_window.h"
#include "qt/settings.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

// Indexed by a block's colour number, by the figure and swatch controls' suffix and by
// NextColourIndex(), so the order must stay 0 = 青 to 5 = 黄色.
const QStringList kColours = {"青", "緑", "水色", "赤", "紫", "黄色"};

QAccessibleInterface* iface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0) {
  // The depth limit ends the walk even if a faulty tree lists a node among its own descendants. A
  // null child is skipped.
  if (!node || depth > 12) return;
  visit(node);
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), visit, depth + 1);
}

// Every event the reader would hear, by the interface it names.
struct Heard {
  QAccessible::Event type;
  // Kept for comparing identity with the interface a test holds.
  QAccessibleInterface* target;
  // Copied when the event arrives, since the target's name may have changed again by the time a
  // test looks.
  QString name;
};
// Qt takes a plain function as update handler, which can't carry a fixture pointer, so the running
// test's list is reached through this global. While it is null, record() drops events.
std::vector<Heard>* heard = nullptr;
void record(QAccessibleEvent* event) {
  if (!heard) return;
  QAccessibleInterface* target = event->accessibleInterface();
  heard->push_back({event->type(), target, target ? target->text(QAccessible::Name) : QString()});
}

class Reader : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    heard = &events_;
    previous_ = QAccessible::installUpdateHandler(record);
    // As when a screen reader is listening: Qt sends events only then.
    QAccessible::setActive(true);
  }
  void TearDown() override {
    QAccessible::setActive(false);
    QAccessible::installUpdateHandler(previous_);
    heard = nullptr;
    WindowTest::TearDown();
  }
  QAccessibleInterface* board() { return iface(window().view()); }
  // True if at least one event of this type named exactly this interface. Order and repeats don't
  // count.
  bool heardFor(QAccessible::Event type, QAccessibleInterface* target) const {
    return std::any_of(events_.begin(), events_.end(),
                       [&](const Heard& h) { return h.type == type && h.target == target; });
  }
  // The parameter hides the method of the same name, hence this->control.
  QString name(const char* control) { return iface(this->control(control))->text(QAccessible::Name); }
  // Whether a reader's bus is there; the bridge joins it a moment after start-up.
  static bool readerListens() {
    // Waits up to ten seconds only where the environment asks for accessibility. Elsewhere the
    // answer comes at once and the calling test is skipped without delay.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
      (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    }
    return QAccessible::isActive();
  }

  // The line of news on the board that has the focus, "" when none has.
  QString news() {
    QAccessibleInterface* n = board()->focusChild();
    return n && n->role() == QAccessible::Client ? n->text(QAccessible::Name) : QString();
  }
  // A cut's news waits for the par of the position it left: a bounded poll
  // until it is told, then what was told.
  QString cutNews() {
    (void)QTest::qWaitFor(
        [this] {
          return !window().playAids()->layer().newsHeld() &&
                 news().startsWith(QStringLiteral("分割しました。"));
        },
        5000);
    return news();
  }

  std::vector<Heard> events_;
  QAccessible::UpdateHandler previous_ = nullptr;
};

// The fewest cuts still needed, as the cut's news ends.
const QRegularExpression kCutsLeft(
    QStringLiteral("(あと[0-9]+回で解けます。|あと[0-9]+～[0-9]+回で解けます。|あと[0-9]+回以上かかります。|"
                   "もう解けません。)$"));

TEST_F(Reader, BoardHasOneChildPerBlockWithColourPlaceSizeAndCut) {
  QAccessibleInterface* b = board();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->role(), QAccessible::Canvas);
  EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("盤面"));
  // A new game begins with colour 0, so the board names 青 as the next colour.
  EXPECT_TRUE(b->text(QAccessible::Description).contains(QStringLiteral("次の色は青")))
      << b->text(QAccessible::Description).toStdString();
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  ASSERT_NO_FATAL_FAILURE(cutSomewhere());
  const int blocks = form().blockCount;
  // At least, not exactly: the controls that lie on the board follow the blocks as further
  // children.
  ASSERT_GE(b->childCount(), blocks);
  for (int slot = 1; slot <= blocks; ++slot) {
    SCOPED_TRACE(slot);
    // Slots count from 1 and children from 0, so slot n is child n - 1.
    QAccessibleInterface* c = b->child(slot - 1);
    ASSERT_TRUE(c && c->isValid());
    const game::Block& block = form().BlockTable(slot);
    EXPECT_EQ(c->role(), QAccessible::Graphic);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(b->indexOfChild(c), slot - 1);
    // The name gives left, top, width and height, so the last two are differences of edges. A
    // block from 10 to 110 across reads 幅100.
    const QString want = QStringLiteral("%1のブロック 左%2 上%3 幅%4 高さ%5")
                             .arg(kColours[static_cast<int>(block.colour)])
                             .arg(block.left)
                             .arg(block.top)
                             .arg(block.right - block.left)
                             .arg(block.bottom - block.top);
    EXPECT_EQ(c->text(QAccessible::Name), want);
    // nextColour runs from 9, so subtracting 9 gives the colour number: at 10 the next colour is
    // 1, 緑, and green blocks can't be cut. Such a block must say so in its description and also be
    // reported as disabled.
    const bool cuttable = static_cast<int>(block.colour) != form().nextColour - 9;
    EXPECT_EQ(c->text(QAccessible::Description),
              cuttable ? QStringLiteral("次の色で分割できます") : QStringLiteral("分割できません"));
    EXPECT_EQ(c->state().disabled, !cuttable);
    // Accessible rectangles are in screen coordinates, so the block's centre is mapped from the
    // view before the comparison.
    const QPoint centre = window().view()->mapToGlobal(QPoint(
        static_cast<int>(block.left + block.right) / 2, static_cast<int>(block.top + block.bottom) / 2));
    EXPECT_TRUE(c->rect().contains(centre));
  }
  // The controls on the board follow the blocks, then, once there is news, its
  // line of news; a point on a block finds it.
  auto* board = dynamic_cast<porteno::BoardAccessible*>(b);
  ASSERT_TRUE(board);
  board->tell(QStringLiteral("知らせ"));
  // Taken after tell(), when the news has become the last child. The controls fill the indexes
  // from blocks up to last - 1.
  const int last = b->childCount() - 1;
  for (int i = blocks; i < last; ++i) {
    ASSERT_TRUE(b->child(i)->object()) << "a control on the board, child " << i;
    EXPECT_EQ(b->child(i)->object()->parent(), window().view());
  }
  EXPECT_EQ(b->child(last)->role(), QAccessible::Client);
  EXPECT_EQ(b->child(last)->text(QAccessible::Name), QStringLiteral("知らせ"));
  EXPECT_EQ(b->indexOfChild(b->child(last)), last);
  EXPECT_EQ(b->child(last)->parent(), b);
  // A second message must replace the first, not add a child, so the count stays at last + 1.
  board->tell(QStringLiteral("次の知らせ"));
  EXPECT_EQ(b->childCount(), last + 1) << "one line of news, the latest";
  EXPECT_EQ(b->child(last)->text(QAccessible::Name), QStringLiteral("次の知らせ"));
  // The index one past the end gives null, not a stale or repeated child.
  EXPECT_EQ(b->child(b->childCount()), nullptr);
  const game::Block& first = form().BlockTable(1);
  // Five pixels in from the left and bottom edges, so the point lies within the block and not on
  // its border.
  const QPoint inFirst = window().view()->mapToGlobal(
      QPoint(static_cast<int>(first.left) + 5, static_cast<int>(first.bottom) - 5));
  EXPECT_EQ(b->childAt(inFirst.x(), inFirst.y()), b->child(0));
}

TEST_F(Reader, EveryControlIsNamedInJapaneseAndNoNameHasAnAmpersand) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string figure = "Label1_" + std::to_string(i);
    const forms::Label& shown = form().Label1[static_cast<std::size_t>(i)];
    EXPECT_EQ(name(figure.c_str()), kColours[i] + " " + QString::fromStdString(shown.caption()) +
                                        (game::Form1::FigureInBand(shown) ? " 範囲内" : " 範囲外"));
    const std::string swatch = "Shape1_" + std::to_string(i);
    EXPECT_EQ(name(swatch.c_str()), kColours[i] + (i == 0 ? "の色見本、次の色" : "の色見本"));
  }
  EXPECT_EQ(name("Label2"), QStringLiteral("状況 0回分割")) << "in Japanese, no underscore read out";
  QAccessibleInterface* title = iface(window().titlePicture());
  EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("ポルテノ"));
  EXPECT_TRUE(title->text(QAccessible::Description).contains(QStringLiteral("同色での分割はできません")));
  // The picture's nine lines of rules as one text; the sentence broken after
  // "わかれ" reads whole again.
  EXPECT_EQ(
      title->text(QAccessible::Description),
      QStringLiteral(
          "［ルール］６種類の色のブロックを分割していきます。分割することで、各色の占める面積が変化します。"
          "最終的に各色の面積の差がある範囲(10%以内)になれば終了です。なお同色での分割はできません。"
          "縦長のブロックは横に、横長のブロックは縦にわかれます。ゲージや数値を参考にしてゴールを目指しましょ"
          "う。"));
  // The gauge's two marks, each by its own name.
  EXPECT_EQ(name("Image1_0"), QStringLiteral("ゲージの下限"));
  EXPECT_EQ(name("Image1_1"), QStringLiteral("ゲージの上限"));

  // The menus as a reader lists them: bar items, then each menu's items.
  QAccessibleInterface* bar = iface(window().menuBar());
  ASSERT_TRUE(bar);
  QStringList names;
  for (int i = 0; i < bar->childCount(); ++i) {
    names << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(bar->child(i)->role(), QAccessible::MenuItem);
    EXPECT_EQ(bar->child(i)->parent(), bar);
  }
  EXPECT_EQ(names, QStringList({"ゲーム", "オプション", "ポルテノについて"}));
  QAccessibleInterface* gameMenu = iface(window().gameMenu());
  QStringList items;
  for (int i = 0; i < gameMenu->childCount(); ++i) items << gameMenu->child(i)->text(QAccessible::Name);
  EXPECT_EQ(items, QStringList({"始めから", "", "ゲーム終了"}));
  QAccessibleInterface* numeric = iface(window().optionMenu())->child(0);
  EXPECT_EQ(numeric->text(QAccessible::Name), QStringLiteral("数値表示"));
  EXPECT_TRUE(numeric->state().checkable);
  EXPECT_TRUE(numeric->state().checked);
  // The bar's item opens its menu as its child.
  EXPECT_EQ(bar->child(0)->child(0), gameMenu);

  // Nothing anywhere in the window's tree carries an '&'.
  int named = 0;
  walk(iface(&window()), [&](QAccessibleInterface* node) {
    const QString n = node->text(QAccessible::Name);
    EXPECT_FALSE(n.contains(QLatin1Char('&'))) << n.toStdString();
    named += n.isEmpty() ? 0 : 1;
  });
  walk(gameMenu,
       [&](QAccessibleInterface* node) { EXPECT_FALSE(node->text(QAccessible::Name).contains('&')); });
  EXPECT_GT(named, 20);

  // The about item does as its menu command does.
  QAccessibleActionInterface* press = bar->child(2)->actionInterface();
  ASSERT_TRUE(press);
  press->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(window().titlePicture()->isVisible());
}

// Qt sends accessibility events only while a reader listens: the offscreen
// platform has none, so this runs on X with a real bus (ctest a11y_events).
TEST_F(Reader, ACutARegionCountAndANewGameAreHeard) {
  // The bridge joins the bus a moment after start-up.
  if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
    (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
  }
  if (!QAccessible::isActive()) GTEST_SKIP() << "no accessibility bus; run by the a11y_events test";
  QAccessibleInterface* b = board();
  const int before = form().blockCount;
  const auto cut = testing_support::nextCut(form());
  ASSERT_TRUE(cut);
  // Which block the press will cut, by what the board already reports.
  int cutSlot = 0;
  for (int s = 1; s <= before && cutSlot == 0; ++s) {
    const game::Block& bl = form().BlockTable(s);
    if (bl.left < cut->first && cut->first < bl.right && bl.top < cut->second && cut->second < bl.bottom)
      cutSlot = s;
  }
  ASSERT_NE(cutSlot, 0);
  QAccessibleInterface* cutBlock = b->child(cutSlot - 1);
  events_.clear();
  ASSERT_TRUE(moveCursorTo(window(), QPoint(cut->first, cut->second)));
  events_.clear();
  key(window(), Qt::Key_Space);
  ASSERT_EQ(form().blockCount, before + 1);
  const QString said = cutNews();

  EXPECT_TRUE(heardFor(QAccessible::ObjectCreated, b->child(before)))
      << "the new block; heard " << events_.size();
  EXPECT_TRUE(heardFor(QAccessible::NameChanged, cutBlock)) << "the block that was cut";
  EXPECT_TRUE(heardFor(QAccessible::NameChanged, iface(control("Label2"))));
  EXPECT_TRUE(heardFor(QAccessible::NameChanged, iface(control("Shape1_0")))) << "no longer next";
  EXPECT_TRUE(heardFor(QAccessible::NameChanged, iface(control("Shape1_1")))) << "next now";
  ASSERT_TRUE(b->focusChild());
  EXPECT_TRUE(heardFor(QAccessible::Focus, b->focusChild())) << "the news of the cut";
  EXPECT_TRUE(said.startsWith(QStringLiteral("分割しました。"))) << said.toStdString();
  EXPECT_TRUE(kCutsLeft.match(said).hasMatch()) << "with the cuts still needed: " << said.toStdString();
  // The walk's own news, still to come when the key cut, is overtaken by the cut's.
  EXPECT_FALSE(said.contains(QStringLiteral("左から"))) << said.toStdString();
  EXPECT_FALSE(heardFor(QAccessible::DescriptionChanged, b)) << "Qt 6.4 sends it without its text";
  int figures = 0;
  for (int i = 0; i < 6; ++i) {
    figures +=
        heardFor(QAccessible::NameChanged, iface(control(("Label1_" + std::to_string(i)).c_str()))) ? 1 : 0;
  }
  EXPECT_GE(figures, 1) << "a figure whose value changed";
  EXPECT_EQ(b->child(before)->text(QAccessible::Name).left(kColours[0].size() + 1), kColours[0] + "の");

  events_.clear();
  key(window(), Qt::Key_C);
  EXPECT_TRUE(heardFor(QAccessible::NameChanged, iface(control("Label2"))));
  EXPECT_TRUE(name("Label2").startsWith("状況 領域")) << name("Label2").toStdString();

  events_.clear();
  key(window(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(form().blockCount, 6);
  EXPECT_TRUE(heardFor(QAccessible::ObjectReorder, b)) << "fewer blocks";
  EXPECT_TRUE(heardFor(QAccessible::NameChanged, b->child(0))) << "a new layout";
  EXPECT_EQ(b->child(5)->role(), QAccessible::Graphic);
  EXPECT_NE(b->child(6)->role(), QAccessible::Graphic) << "six blocks again, then the controls";
}

// A save of the marks that fails is told with the marks' own news, on the first press only.
TEST_F(Reader, AFailedSaveOfTheMarksIsToldOnce) {
  if (!readerListens()) GTEST_SKIP() << "no accessibility bus; run by the a11y_screen_reader test";
  // A file where the settings' folder should be: nothing can be saved there.
  const QString folder = QFileInfo(porteno::Settings::defaultPath()).path();
  // The folder has to go first, since a file can't be created under a name a folder still holds.
  QDir(folder).removeRecursively();
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QAccessibleInterface* b = board();
  const forms::TextTable& texts = forms::TextTable::builtIn();
  const QString notice = porteno::accessibleText(texts, "a11y_marks_unsaved");
  // An empty notice would make the counting below meaningless.
  ASSERT_FALSE(notice.isEmpty());
  bool first = true;
  // Three presses switch the marks on, off and on again. The notice must appear 1, 0 and 0 times,
  // though the marks' own news comes each time.
  for (const char* said : {"a11y_marks_on", "a11y_marks_off", "a11y_marks_on"}) {
    key(window(), Qt::Key_M);
    QAccessibleInterface* news = b->focusChild();
    const QString told = news ? news->text(QAccessible::Name) : QString();
    EXPECT_TRUE(told.startsWith(porteno::accessibleText(texts, said))) << told.toStdString();
    EXPECT_EQ(told.count(notice), first ? 1 : 0) << told.toStdString();
    first = false;
  }
  // Removes the blocking file, so that later tests can create the settings folder.
  QFile::remove(folder);
}

// What each key did is a line of news on the board that takes the focus: a
// reader reads the object that takes the focus in full.
TEST_F(Reader, TheNewsOfEachKeyTakesTheFocus) {
  if (!readerListens()) GTEST_SKIP() << "no accessibility bus; run by the a11y_screen_reader test";
  QAccessibleInterface* b = board();
  const auto said = [this] { return news(); };
  const QString help = QStringLiteral("Hでこの説明");
  EXPECT_TRUE(b->text(QAccessible::Description).contains(help)) << "the key help, with the board first";
  EXPECT_TRUE(b->text(QAccessible::Description).startsWith(QStringLiteral("ブロック6個、次の色は青。")));

  key(window(), Qt::Key_Down);
  // Told once the cursor rests.
  EXPECT_TRUE(QTest::qWaitFor([&] { return said().startsWith(QStringLiteral("左から")); }, 5000))
      << said().toStdString();
  EXPECT_TRUE(said().contains(QStringLiteral("のブロック 幅"))) << said().toStdString();
  EXPECT_FALSE(b->text(QAccessible::Description).contains(help)) << "once, not at every return";

  struct Step {
    std::function<void()> keys;
    QString starts;
  };
  const auto press = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [this, k, m] { key(window(), k, m); };
  };
  const auto cut = testing_support::nextCut(form());
  ASSERT_TRUE(cut);
  ASSERT_TRUE(moveCursorTo(window(), QPoint(cut->first, cut->second)));
  const Step steps[] = {
      // Told once the par of the new position settles.
      {[this, press] {
         press(Qt::Key_Space)();
         (void)cutNews();
       },
       QStringLiteral("分割しました。新しい青のブロック")},
      // The cursor now lies on the new edge.
      {press(Qt::Key_Space), QStringLiteral("縁に近くて分割できません")},
      {press(Qt::Key_C), QStringLiteral("状況 ")},
      {press(Qt::Key_F1), QStringLiteral("ポルテノ。［ルール］６種類の色のブロックを分割していきます。")},
      {press(Qt::Key_Escape), QStringLiteral("ルールを閉じました。ブロック7個、次の色は緑。")},
      {press(Qt::Key_M), QStringLiteral("色の記号を表示します。")},
      {press(Qt::Key_M), QStringLiteral("色の記号を消します。")},
      {press(Qt::Key_H), QStringLiteral("矢印キーでカーソルを動かし")},
      {press(Qt::Key_H), QStringLiteral("矢印キーでカーソルを動かし")},
      {[this] { window().numericAction()->trigger(); }, QStringLiteral("数値を隠します。")},
      {[this] { window().numericAction()->trigger(); }, QStringLiteral("数値を表示します。")},
      {press(Qt::Key_N, Qt::ControlModifier), QStringLiteral("新しいゲームです。")},
  };
  // Each piece of news is an object never in focus before, a repeat too: a
  // reader that missed the news in between stays silent when the focus moves
  // to the object it last spoke.
  std::set<QAccessible::Id> told{QAccessible::uniqueId(b->focusChild())};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.starts.toStdString());
    events_.clear();
    step.keys();
    EXPECT_TRUE(said().startsWith(step.starts)) << said().toStdString();
    EXPECT_TRUE(heardFor(QAccessible::Focus, b->focusChild())) << "a repeat is told again too";
    EXPECT_TRUE(b->focusChild()->state().focused);
    EXPECT_TRUE(told.insert(QAccessible::uniqueId(b->focusChild())).second)
        << "an old line took the focus again";
  }
  EXPECT_TRUE(said().endsWith(QStringLiteral("ブロック6個、次の色は青。"))) << said().toStdString();
  EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("盤面")) << "the board keeps its name";
}

// After each cut: the two blocks, each figure it changed with its value and
// band (and whether it crossed the band's edge), the count and the next colour.
TEST_F(Reader, ACutTellsEachFigureItChangedWithItsValueAndBand) {
  if (!readerListens()) GTEST_SKIP() << "no accessibility bus; run by the a11y_screen_reader test";
  int crossings = 0;
  for (int move = 0; move < 40 && crossings < 2; ++move) {
    const auto cut = testing_support::nextCut(form());
    ASSERT_TRUE(cut);
    std::array<bool, 6> before{};
    std::array<std::string, 6> valueBefore;
    for (std::size_t k = 0; k < 6; ++k) {
      before[k] = game::Form1::FigureInBand(form().Label1[k]);
      valueBefore[k] = form().Label1[k].caption();
    }
    bool solved = false;
    window().host().dialogShown = [&](porteno::CongratsDialog* up) {
      solved = true;
      up->form().Form_Click();
    };
    ASSERT_TRUE(moveCursorTo(window(), QPoint(cut->first, cut->second)));
    key(window(), Qt::Key_Space);
    if (solved) break;
    const QString said = cutNews();
    ASSERT_TRUE(said.startsWith(QStringLiteral("分割しました。"))) << said.toStdString();
    // One piece: the cut, then what it leaves to do.
    EXPECT_TRUE(kCutsLeft.match(said).hasMatch()) << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("分割しました。")), 1) << said.toStdString();
    int changed = 0;
    for (std::size_t k = 0; k < 6; ++k) {
      const bool now = game::Form1::FigureInBand(form().Label1[k]);
      const std::string& value = form().Label1[k].caption();
      const QString figure = kColours[static_cast<int>(k)] + " " + QString::fromStdString(value) + "、";
      const QString band = now != before[k] ? (now ? "範囲内に入りました。" : "範囲外に出ました。")
                                            : (now ? "範囲内。" : "範囲外。");
      const bool moved = value != valueBefore[k] || now != before[k];
      EXPECT_EQ(said.contains(figure + band), moved) << said.toStdString();
      if (!moved) {
        EXPECT_FALSE(said.contains(figure)) << said.toStdString();
      }
      crossings += now != before[k] ? 1 : 0;
      changed += moved ? 1 : 0;
    }
    EXPECT_LE(changed, 2) << "a cut moves area between two colours";
    EXPECT_TRUE(said.contains(QStringLiteral("ブロック%1個、次の色は%2。")
                                  .arg(form().BlocksInUse())
                                  .arg(kColours[form().NextColourIndex()])))
        << said.toStdString();
  }
  EXPECT_GE(crossings, 1);
  window().host().dialogShown = nullptr;
}

// A whole game by clicks along a par solution, with a reader listening: each
// cut's news says how many cuts are still needed, and the solved game its par.
TEST_F(Reader, AGameAlongItsParSaysTheCutsLeftAndThenThePar) {
  if (!readerListens()) GTEST_SKIP() << "no accessibility bus; run by the a11y_screen_reader test";
  const porteno::ParFollower& follower = window().results()->par();
  ASSERT_TRUE(QTest::qWaitFor([&] { return follower.cuts() == 0 && follower.settled(); }, 60000));
  const play::ParResult start = follower.current();
  ASSERT_EQ(start.state, play::ParResult::State::Proven);
  const int par = start.low;
  ASSERT_GE(par, 2);
  ASSERT_EQ(start.clicks.size(), static_cast<std::size_t>(par));

  QString dialogWords;
  window().host().dialogShown = [&](porteno::CongratsDialog* up) {
    dialogWords = iface(up)->text(QAccessible::Description);
    up->form().Form_Click();
  };
  // Told with what is known when the search takes longer than the news waits:
  // never fewer cuts than are needed, never a number not proven.
  const QRegularExpression left(QStringLiteral("あと([0-9]+)(～([0-9]+))?回(で解けます|以上かかります)。$"));
  for (int made = 1; made <= par; ++made) {
    SCOPED_TRACE(made);
    const play::ParClick c = start.clicks[static_cast<std::size_t>(made - 1)];
    window().view()->pressed(1, 0, c.x, c.y);
    if (made == par) break;
    const QString said = cutNews();
    const QRegularExpressionMatch m = left.match(said);
    ASSERT_TRUE(m.hasMatch()) << said.toStdString();
    const int needed = par - made;
    const int low = m.captured(1).toInt();
    if (m.captured(4) == QStringLiteral("以上かかります")) {
      EXPECT_LE(low, needed) << said.toStdString();
    } else if (m.captured(3).isEmpty()) {
      EXPECT_EQ(low, needed) << said.toStdString();
    } else {
      EXPECT_LE(low, needed) << said.toStdString();
      EXPECT_GE(m.captured(3).toInt(), needed) << said.toStdString();
    }
  }
  ASSERT_FALSE(dialogWords.isEmpty()) << "the dialog came up";
  EXPECT_TRUE(dialogWords.contains(QStringLiteral("%1回で解きました。パーは%1です。").arg(par)))
      << dialogWords.toStdString();
  window().host().dialogShown = nullptr;
}

TEST_F(Reader, TheDialogIsNamedWithItsCaptionAndWords) {
  // The par of the layout, proven before the first cut.
  const porteno::ParFollower& follower = window().results()->par();
  ASSERT_TRUE(QTest::qWaitFor([&] { return follower.cuts() == 0 && follower.settled(); }, 60000));
  ASSERT_EQ(follower.current().state, play::ParResult::State::Proven);
  const int par = follower.current().low;
  int shown = 0;
  window().host().dialogShown = [&](porteno::CongratsDialog* up) {
    ++shown;
    QAccessibleInterface* d = iface(up);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("たいへんよくできました"));
    // The congratulations, the cuts the game took and the layout's par.
    EXPECT_EQ(d->text(QAccessible::Description),
              QStringLiteral(
                  "おめでとうございます。%1回で解きました。パーは%2です。スペースかEnterかEscで閉じます。")
                  .arg(form().BlocksInUse() - 6)
                  .arg(par));
    EXPECT_EQ(d->role(), QAccessible::Dialog);
    up->form().Form_Click();
  };
  for (int move = 0; move < 200 && shown == 0; ++move) {
    const auto cut = testing_support::nextCut(form());
    ASSERT_TRUE(cut);
    window().view()->pressed(1, 0, cut->first, cut->second);
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace gui_testing
