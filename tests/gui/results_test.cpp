// The records file as a hostile or unlucky user leaves it, and the results window over a real
// game: P, R, D and Shift+P, the par, the finished game kept, the share line copied.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "gui_support.h"
#include "play/par.h"
#include "play/share_line.h"
#include "qt/congrats_dialog.h"
#include "qt/main_window.h"
#include "qt/par_follower.h"
#include "qt/records_store.h"
#include "qt/results_window.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A good records file padded with comments to exactly `size` bytes.
QByteArray goodFileOf(qsizetype size) {
  QByteArray bytes = "porteno-records 1\nlayout 5 2 7\n#";
  bytes += QByteArray(size - bytes.size() - 1, 'x');
  bytes += '\n';
  return bytes;
}

TEST(RecordsFile, WhatIsNotASmallRegularFileIsNeverReadAndAChangeReplacesIt) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("records"));
  const QByteArray name = QFile::encodeName(path);
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* problem;  // empty: read whole
    std::size_t layouts;
  };
  const Case cases[] = {
      // Opened for reading, a FIFO would wait for a writer for good: this test would hang.
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }, "not a regular file", 0},
      {"a link to a FIFO",
       [&] {
         const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
         ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
         ASSERT_EQ(::symlink(fifo.constData(), name.constData()), 0);
       },
       "not a regular file", 0},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, "not a regular file", 0},
      // Read whole, this one would take 3 GiB (and under the sanitizer, fail to).
      {"a sparse 3 GiB file",
       [&] {
         writeFile(path, "");
         ASSERT_TRUE(QFile::resize(path, qint64{3} << 30));
       },
       "larger than 65536 bytes", 0},
      {"one byte past the limit", [&] { writeFile(path, goodFileOf(65537)); }, "larger than 65536 bytes", 0},
      {"just at the limit", [&] { writeFile(path, goodFileOf(65536)); }, "", 1},
      {"binary junk", [&] { writeFile(path, QByteArray("porteno-records 1\nlayout 1 1 1\n\0\xff", 33)); },
       "garbled", 0},
      {"another program's file", [&] { writeFile(path, "[General]\nmarks=true\n"); }, "garbled", 0},
      {"one line garbled",
       [&] { writeFile(path, "porteno-records 1\nlayout 1 1 1\nlayout x\nlayout 2 1 0\n"); },
       "a line garbled", 2},
      {"nothing there", [] {}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(path).removeRecursively();
    QFile::remove(path);
    QFile::remove(dir.filePath(QStringLiteral("fifo")));
    ASSERT_NO_FATAL_FAILURE(c.make());
    porteno::RecordsStore store(path);
    EXPECT_EQ(store.readProblem().toStdString(), c.problem);
    EXPECT_EQ(store.records().layouts().size(), c.layouts);
    if (std::string(c.name) == "a folder") {
      // Nothing replaces a folder: the change holds for the run, and the save says why.
      EXPECT_FALSE(store.change([](play::Records& r) { r.started(9); }));
      EXPECT_FALSE(store.saveError().isEmpty());
      EXPECT_NE(store.records().find(9), nullptr);
      continue;
    }
    ASSERT_TRUE(store.change([](play::Records& r) { r.started(9); })) << store.saveError().toStdString();
    const QFileInfo saved(path);
    EXPECT_TRUE(saved.isFile());
    EXPECT_LT(saved.size(), 200);
    const porteno::RecordsStore again(path);
    EXPECT_TRUE(again.readProblem().isEmpty()) << again.readProblem().toStdString();
    ASSERT_NE(again.records().find(9), nullptr);
    EXPECT_EQ(again.records().find(9)->attempts, 1);
    // The lines that could be read are kept.
    EXPECT_EQ(again.records().layouts().size(), c.layouts + 1);
  }
}

TEST(RecordsFile, AFailedSaveIsToldOnceAndLeavesTheOldFileWhole) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A file where the folder should be.
  writeFile(dir.filePath(QStringLiteral("blocker")), "not a folder\n");
  porteno::RecordsStore blocked(dir.filePath(QStringLiteral("blocker/porteno/records")));
  EXPECT_FALSE(blocked.change([](play::Records& r) { r.started(1); }));
  EXPECT_TRUE(blocked.saveError().contains(QLatin1String("cannot make the folder")))
      << blocked.saveError().toStdString();
  EXPECT_TRUE(blocked.firstFailure());
  EXPECT_FALSE(blocked.change([](play::Records& r) { r.started(1); }));
  EXPECT_FALSE(blocked.firstFailure());
  EXPECT_EQ(blocked.records().find(1)->attempts, 2);

  // A disk that fills up during the save: the file stays as it was, and no half-written file is left.
  const QString path = dir.filePath(QStringLiteral("records"));
  porteno::RecordsStore store(path);
  ASSERT_TRUE(store.change([](play::Records& r) { r.started(1); }));
  const QByteArray before = readAll(path);
  struct rlimit old = {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  tiny.rlim_cur = 40;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const bool saved = store.change([](play::Records& r) {
    for (std::uint64_t n = 100; n < 110; ++n) r.started(n);
  });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(store.saveError().isEmpty());
  EXPECT_EQ(readAll(path), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("blocker"), QStringLiteral("records")}));
  // The run keeps what the save could not.
  EXPECT_NE(store.records().find(105), nullptr);
}

TEST(RecordsFile, TwoGamesRunningAtOnceKeepBothTheirRecords) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("records"));
  porteno::RecordsStore first(path);
  porteno::RecordsStore second(path);
  ASSERT_TRUE(first.change([](play::Records& r) { r.solved(1, 7, 20270101); }));
  ASSERT_TRUE(second.change([](play::Records& r) { r.solved(20270101, 5, 20270101); }));
  ASSERT_TRUE(first.change([](play::Records& r) { r.started(3); }));
  const porteno::RecordsStore later(path);
  EXPECT_NE(later.records().find(1), nullptr);
  EXPECT_NE(later.records().find(20270101), nullptr);
  EXPECT_NE(later.records().find(3), nullptr);
  EXPECT_EQ(later.records().streak(20270101), 1);
}

// The real window on the program's own generator, its records in a folder of the test's own.
class ResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    random_.fixSeed(123);
    window_ = std::make_unique<porteno::MainWindow>(random_);
    auto results = std::make_unique<porteno::Results>(*window_, forms::TextTable::builtIn(),
                                                      porteno::RecordsStore(recordsPath()),
                                                      porteno::layoutSource(random_));
    results->today = [] { return QDate(2027, 1, 1); };
    window_->setResults(std::move(results));
    window_->host().dialogShown = [this](porteno::CongratsDialog* up) {
      ++dialogs_;
      up->form().Form_Click();
    };
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QApplication::processEvents();
  }
  void TearDown() override {
    window_.reset();
    QApplication::processEvents();
  }

  QString recordsPath() const { return dir_.filePath(QStringLiteral("records")); }
  porteno::Results& results() { return *window_->results(); }
  porteno::ResultsWindow* shown() { return results().window(); }
  game::Form1& form() { return window_->form(); }
  void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(to, k, mods);
    QApplication::processEvents();
  }
  // The keys go where the player's do: to the focused widget of the active window.
  QWidget* focused(QWidget* window) { return window->focusWidget() ? window->focusWidget() : window; }
  // Waits for the par of the layout in play to be proven.
  ::testing::AssertionResult parProven() {
    for (int i = 0; i < 600 && !results().tracker().current().par.proven(); ++i) QTest::qWait(50);
    if (results().tracker().current().par.proven()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no proven par after 30 s";
  }
  std::vector<game::Block> board() {
    std::vector<game::Block> blocks;
    for (int slot = 1; slot <= form().BlocksInUse(); ++slot) blocks.push_back(form().BlockTable(slot));
    return blocks;
  }
  void clickAt(int x, int y) {
    QTest::mouseClick(window_->view(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QApplication::processEvents();
  }

  QTemporaryDir dir_;
  forms::ClockRandom random_;
  std::unique_ptr<porteno::MainWindow> window_;
  int dialogs_ = 0;
};

TEST_F(ResultsTest, PShowsTheLayoutAndItsParAndGoingBackKeepsTheGame) {
  key(focused(window_.get()), Qt::Key_P);
  ASSERT_TRUE(shown()->isVisible());
  EXPECT_EQ(shown()->layoutValue()->text(), QStringLiteral("No.123"));
  // Dealt and not yet cut, it is no attempt yet.
  EXPECT_EQ(shown()->attemptsValue()->text(), QStringLiteral("―"));
  EXPECT_EQ(shown()->cutsValue()->text(), QStringLiteral("0回"));
  EXPECT_FALSE(QFileInfo::exists(recordsPath()));
  EXPECT_EQ(shown()->bestValue()->text(), QStringLiteral("―"));
  EXPECT_FALSE(shown()->copyButton()->isEnabled());
  ASSERT_TRUE(parProven());
  const play::ParResult expected = play::solvePar(play::positionOf(form()));
  ASSERT_TRUE(expected.proven());
  EXPECT_EQ(shown()->parValue()->text(), QString::number(expected.low));

  // A cut in the main window; the window follows.
  const std::vector<game::Block> before = board();
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  clickAt(point->x(), point->y());
  EXPECT_EQ(shown()->cutsValue()->text(), QStringLiteral("1回"));
  EXPECT_EQ(shown()->attemptsValue()->text(), QStringLiteral("1回"));
  const std::vector<game::Block> cut = board();
  ASSERT_NE(cut, before);

  // P in the results window closes it; back in the main window the game is the one in play.
  shown()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(shown()));
  key(focused(shown()), Qt::Key_P);
  EXPECT_FALSE(shown()->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QApplication::processEvents();
  EXPECT_EQ(board(), cut);
  EXPECT_EQ(results().tracker().current().cuts(), 1);
  // The window's own close is the same.
  key(focused(window_.get()), Qt::Key_P);
  ASSERT_TRUE(shown()->isVisible());
  shown()->close();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QApplication::processEvents();
  EXPECT_EQ(board(), cut);
}

TEST_F(ResultsTest, RDealsTheSameBoardAgainAndCountsTheAttempt) {
  const std::vector<game::Block> dealt = board();
  ASSERT_TRUE(parProven());
  const play::ParRange par = results().tracker().current().par;
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  clickAt(point->x(), point->y());
  ASSERT_NE(board(), dealt);
  key(focused(window_.get()), Qt::Key_R);
  EXPECT_EQ(board(), dealt);
  // The start proven before has its par at once, with no search; the cut's
  // search, still being stopped, tells nothing of it when it ends.
  EXPECT_TRUE(results().par().settled());
  EXPECT_EQ(results().par().current().state, play::ParResult::State::Proven);
  EXPECT_EQ(results().tracker().current().par, par);
  const QDeadlineTimer deadline(60000);
  while (results().par().searching() && !deadline.hasExpired())
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(results().par().searching());
  QApplication::processEvents();
  EXPECT_TRUE(results().par().settled());
  EXPECT_EQ(results().tracker().current().par, par);
  EXPECT_EQ(random_.layoutNumber(), std::optional<std::uint64_t>(123));
  // Again before any cut: nothing on the board shows it, and it still counts.
  key(focused(window_.get()), Qt::Key_R);
  EXPECT_EQ(board(), dealt);
  ASSERT_NE(results().store().records().find(123), nullptr);
  EXPECT_EQ(results().store().records().find(123)->attempts, 3);
  const porteno::RecordsStore onDisk(recordsPath());
  ASSERT_NE(onDisk.records().find(123), nullptr);
  EXPECT_EQ(onDisk.records().find(123)->attempts, 3);
}

TEST_F(ResultsTest, TheDaysLayoutSolvedKeepsItsResultShareLineAndStreak) {
  key(focused(window_.get()), Qt::Key_D);
  EXPECT_EQ(random_.layoutNumber(), std::optional<std::uint64_t>(20270101));
  EXPECT_EQ(results().tracker().current().layout, (play::LayoutName{20270101, true}));
  ASSERT_TRUE(parProven());
  const play::ParResult par = play::solvePar(play::positionOf(form()));
  ASSERT_TRUE(par.proven());
  ASSERT_EQ(static_cast<int>(par.clicks.size()), par.low);
  for (const play::ParClick& click : par.clicks) clickAt(click.x, click.y);
  ASSERT_EQ(dialogs_, 1);
  // The dialog's closing dealt the next game, a fresh random one.
  EXPECT_NE(random_.layoutNumber(), std::optional<std::uint64_t>(20270101));

  key(focused(window_.get()), Qt::Key_P);
  ASSERT_TRUE(shown()->isVisible());
  EXPECT_EQ(shown()->layoutValue()->text(), QStringLiteral("2027-01-01"));
  EXPECT_EQ(shown()->cutsValue()->text(), QStringLiteral("%1回").arg(par.low));
  EXPECT_EQ(shown()->bestValue()->text(), QStringLiteral("%1回").arg(par.low));
  EXPECT_EQ(shown()->streakValue()->text(), QStringLiteral("1日"));
  const QString line = shown()->shareValue()->text();
  EXPECT_TRUE(line.startsWith(QStringLiteral("ポルテノ 2027-01-01 %1回／パー%1 ").arg(par.low)))
      << line.toStdString();
  EXPECT_TRUE(line.endsWith(QStringLiteral("?day=2027-01-01"))) << line.toStdString();
  EXPECT_EQ(line.count(QStringLiteral("■■■■■■")), 1);
  EXPECT_TRUE(shown()->lapsValue()->isHidden()) << "along the par, no lap lost";
  ASSERT_TRUE(shown()->copyButton()->isEnabled());
  QTest::mouseClick(shown()->copyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), line);

  // Played on, the next game leaves the finished one shown; a restart lets it go.
  const std::optional<QPoint> point = cuttablePoint(form());
  ASSERT_TRUE(point);
  clickAt(point->x(), point->y());
  EXPECT_EQ(shown()->layoutValue()->text(), QStringLiteral("2027-01-01"));
  key(focused(shown()), Qt::Key_R);
  EXPECT_NE(shown()->layoutValue()->text(), QStringLiteral("2027-01-01"));
  EXPECT_EQ(shown()->cutsValue()->text(), QStringLiteral("0回"));
  EXPECT_FALSE(shown()->copyButton()->isEnabled());

  const porteno::RecordsStore onDisk(recordsPath());
  ASSERT_NE(onDisk.records().find(20270101), nullptr);
  EXPECT_EQ(onDisk.records().find(20270101)->best, par.low);
  EXPECT_EQ(onDisk.records().streak(20270101), 1);
}

// Along the par to one cut from the end, then a cut that lets the last
// colour's turn pass: six cuts more, a lap, named once the game is solved.
TEST_F(ResultsTest, ASolvedGameThatLostALapNamesTheCut) {
  ASSERT_TRUE(parProven());
  const play::ParResult par = play::solvePar(play::positionOf(form()));
  ASSERT_EQ(par.state, play::ParResult::State::Proven);
  ASSERT_EQ(par.low, 6);
  const auto settled = [this] {
    return QTest::qWaitFor([this] { return results().par().settled(); }, 30000);
  };
  for (int i = 0; i + 1 < par.low; ++i) {
    clickAt(par.clicks[static_cast<std::size_t>(i)].x, par.clicks[static_cast<std::size_t>(i)].y);
    ASSERT_TRUE(settled()) << "cut " << i + 1;
  }
  ASSERT_EQ(results().tracker().current().left.back(), (play::ParRange{1, 1}));
  clickAt(49, 182);
  ASSERT_EQ(form().BlocksInUse(), 6 + par.low);
  ASSERT_EQ(dialogs_, 0);
  ASSERT_TRUE(settled());
  const play::ParResult rest = play::solvePar(play::positionOf(form()));
  ASSERT_EQ(rest.state, play::ParResult::State::Proven);
  ASSERT_EQ(rest.low, 6) << "the cut this test makes must lose a lap";
  EXPECT_EQ(results().tracker().current().left.back(), (play::ParRange{6, 6}));

  // Not while the game is played.
  key(focused(window_.get()), Qt::Key_P);
  ASSERT_TRUE(shown()->isVisible());
  EXPECT_TRUE(shown()->lapsValue()->isHidden());
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  for (const play::ParClick& c : rest.clicks) {
    clickAt(c.x, c.y);
    ASSERT_TRUE(settled());
  }
  ASSERT_EQ(dialogs_, 1);
  ASSERT_TRUE(results().tracker().finished().has_value());
  EXPECT_EQ(results().tracker().finished()->cuts(), par.low + rest.low);
  // The window open beside the game follows it to the end.
  EXPECT_EQ(shown()->cutsValue()->text(), QStringLiteral("%1回").arg(par.low + rest.low));
  EXPECT_FALSE(shown()->lapsValue()->isHidden());
  EXPECT_EQ(shown()->lapsValue()->text(), QStringLiteral("%1回目の分割で1周遅れました。").arg(par.low));

  // A long game's line wraps within the board's width instead of widening the
  // window past the screen, and is still copied whole, link and all.
  QApplication::processEvents();
  const QString line = shown()->shareValue()->text();
  ASSERT_TRUE(line.endsWith(QStringLiteral("?seed=123"))) << line.toStdString();
  EXPECT_FALSE(line.contains(QLatin1Char('\n')));
  const QMargins margins = shown()->layout()->contentsMargins();
  EXPECT_LE(shown()->width(), game::Form1::kClientWidth + margins.left() + margins.right());
  EXPECT_GT(shown()->shareValue()->height(), 2 * shown()->shareValue()->fontMetrics().height());
  QTest::mouseClick(shown()->findChild<QPushButton*>(QStringLiteral("results_copy")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), line);
}

TEST_F(ResultsTest, ShiftPReplaysAParSolutionInItsOwnCoreAndNeverOnTheMainBoard) {
  ASSERT_TRUE(parProven());
  const std::vector<game::Block> dealt = board();
  key(focused(window_.get()), Qt::Key_P, Qt::ShiftModifier);
  ASSERT_TRUE(shown()->isVisible());
  ASSERT_TRUE(shown()->replayArea()->isVisible());
  const game::Form1* replay = results().replayGame();
  ASSERT_NE(replay, nullptr);
  const int par = results().tracker().current().par.low;
  for (int i = 0; i < 200 && replay->BlocksInUse() < 6 + par; ++i) QTest::qWait(50);
  EXPECT_EQ(replay->BlocksInUse(), 6 + par);
  EXPECT_EQ(play::coloursInBand(*replay), 6);
  // The replay's board is drawn in the results window, from the replay's own surface.
  auto* view = shown()->findChild<QWidget*>(QStringLiteral("results_replay_board"));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(board(), dealt);
  EXPECT_EQ(results().tracker().current().cuts(), 0);
  EXPECT_EQ(dialogs_, 0);
}

}  // namespace
}  // namespace gui_testing
