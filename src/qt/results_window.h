// The results: a small window of its own beside the game, showing the layout
// in play or the game just solved, its par, cuts, attempts, best and the day's
// streak, with the line to share; and the keeper that feeds it and the records.
#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/random.h"
#include "forms/texts.h"
#include "play/keys.h"
#include "play/par.h"
#include "play/records_tracker.h"
#include "qt/records_store.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace porteno {

class MainWindow;
class ParFollower;

// The window. It shows what it is given and hands its keys and buttons back.
class ResultsWindow : public QWidget {
 public:
  ResultsWindow(const forms::TextTable& texts, QWidget* parent);

  struct Shown {
    play::GameRecord game;
    int attempts = 0;
    int best = 0;
    int streak = 0;
    QString shareLine;  // empty until a game is finished
  };
  void showResults(const Shown& shown);

  QLabel* layoutValue() const { return layout_; }
  QLabel* parValue() const { return par_; }
  QLabel* cutsValue() const { return cuts_; }
  QLabel* attemptsValue() const { return attempts_; }
  QLabel* bestValue() const { return best_; }
  QLabel* streakValue() const { return streak_; }
  QLabel* shareValue() const { return share_; }
  // The cuts of a finished game that put it a whole lap behind.
  QLabel* lapsValue() const { return laps_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* replayButton() const { return replay_; }
  // Where the par replay's board is drawn.
  QWidget* replayArea() const { return replayArea_; }

  // Its keys that act on the game: P (closes it), R, D, Shift+P.
  std::function<bool(QKeyEvent*)> keyPressed;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const forms::TextTable& texts_;
  QLabel* layout_ = nullptr;
  QLabel* par_ = nullptr;
  QLabel* cuts_ = nullptr;
  QLabel* attempts_ = nullptr;
  QLabel* best_ = nullptr;
  QLabel* streak_ = nullptr;
  QLabel* share_ = nullptr;
  QLabel* laps_ = nullptr;
  QLabel* copied_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* replay_ = nullptr;
  QWidget* replayArea_ = nullptr;
};

// Where the layout in play comes from, and how the next one is chosen.
struct LayoutSource {
  // The number of the layout in play; nothing before the first deal.
  std::function<std::optional<std::uint64_t>()> number;
  // The next layout dealt is this one.
  std::function<void(std::uint64_t)> dealNext;
};

// The program's own generator names its layouts and deals any again; another
// source (a test's) gives no numbers, and the records stay as they are.
LayoutSource layoutSource(forms::RandomSource& random);

// Feeds the records and the window from the game in play.
class Results {
 public:
  Results(MainWindow& window, const forms::TextTable& texts, RecordsStore store, LayoutSource source);
  ~Results();
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  // After every handler of the game, and just before the dialog shows.
  void refresh();

  // P: opens the window, or closes it; the main window keeps its game either way.
  void toggleWindow();
  // R: the same layout again, one attempt more. A game counts as an attempt
  // from its first cut, or from R.
  void sameLayoutAgain();
  // D: today's layout.
  void todaysLayout();

  // The play layer's commands for the results: P, R, D and Shift+P.
  void command(play::Command command);
  // A key in the results window, given its meaning by the play layer; true when taken.
  bool keyPressed(QKeyEvent* event);

  // Shift+P: a par solution of the game shown, played in a core of its own
  // and drawn in the results window, which opens for it.
  void replayPar();
  // The replay's game, while one is shown.
  const game::Form1* replayGame() const;

  // What P speaks: the layout, its par, the cuts so far, the attempt, the best and the streak.
  std::string spoken() const;
  // The game the window shows: the one just solved while it is kept, else the one in play.
  const play::GameRecord& shownGame() const;

  ResultsWindow* window() const { return window_; }
  const RecordsStore& store() const { return store_; }
  // The par of the position in play, followed after every handler.
  const ParFollower& par() const { return *par_; }
  const play::GameTracker& tracker() const { return tracker_; }
  // The local date, for the streak; a test sets its own.
  std::function<QDate()> today = [] { return QDate::currentDate(); };

 private:
  void keep(const std::function<void(play::Records&)>& change);
  // What the follower learnt of the position in play.
  void parChanged(const play::ParResult& result);
  void replayStep();
  void showInWindow();
  std::uint64_t todayNumber() const;

  MainWindow& main_;
  const forms::TextTable& texts_;
  RecordsStore store_;
  LayoutSource source_;
  play::GameTracker tracker_;
  QPointer<ResultsWindow> window_;

  // The replay's timer answers through this, which goes first when the
  // keeper does, so a late tick finds no one.
  std::unique_ptr<QObject> context_;
  std::unique_ptr<ParFollower> par_;
  // The game in play counted as an attempt: at its first cut, or when R dealt it.
  bool startKept_ = false;
  std::vector<play::ParClick> clicks_;          // a par solution of the layout in play, once proven
  std::vector<play::ParClick> finishedClicks_;  // and of the finished game's
  struct Replay;
  std::unique_ptr<Replay> replay_;
};

}  // namespace porteno
