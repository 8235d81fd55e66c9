// The results window and the keeper that feeds it and the records.
#include "qt/results_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QTimer>

#include "forms/null_host.h"
#include "game/form1.h"
#include "play/layout_number.h"
#include "qt/main_window.h"
#include "qt/par_follower.h"
#include "qt/play_aids.h"
#include "qt/settings.h"
#include "qt/surface_view.h"

namespace porteno {

namespace {

// Follows the game in play, keeps its records and shows its standing, with a replay of the par
// beside it. Results::refresh gives the form's state to the tracker, saves attempts and solved
// games through keep() and sets the follower on the position, whose answers come back through
// parChanged(). ResultsWindow shows the values it is handed and passes keys back through a
// callback. The replay has a form and a random source of its own, so its clicks do not touch the
// game being played.
QString text(const forms::TextTable& texts, const std::string& key) {
  return QString::fromStdString(texts.get(key));
}

QString filled(const forms::TextTable& texts, const std::string& key, const std::string& value) {
  return QString::fromStdString(play::filledText(texts, key, {value}));
}

}  // namespace

ResultsWindow::ResultsWindow(const forms::TextTable& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), texts_(texts) {
  setObjectName(QStringLiteral("results"));
  setWindowTitle(text(texts, "score.window"));
  auto* rows = new QFormLayout;
  // The caption doubles as the value's accessible name, so that a screen reader can tell which row
  // a bare number belongs to.
  const auto row = [&](const char* key, const char* name) {
    auto* value = new QLabel(this);
    value->setObjectName(QLatin1String(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString caption = text(texts, key);
    value->setAccessibleName(caption);
    rows->addRow(caption, value);
    return value;
  };
  layout_ = row("score.row_layout", "results_layout");
  par_ = row("score.row_par", "results_par");
  cuts_ = row("score.row_cuts", "results_cuts");
  attempts_ = row("score.row_attempts", "results_attempts");
  best_ = row("score.row_best", "results_best");
  streak_ = row("score.row_streak", "results_streak");

  laps_ = new QLabel(this);
  laps_->setObjectName(QStringLiteral("results_laps"));
  laps_->setTextFormat(Qt::PlainText);
  laps_->setWordWrap(true);
  laps_->hide();
  share_ = new QLabel(this);
  share_->setObjectName(QStringLiteral("results_share"));
  share_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  share_->setTextFormat(Qt::PlainText);
  // A long game's line would stretch the window past the screen; it wraps at
  // its spaces, as wide as the replay's board, and is copied whole.
  share_->setWordWrap(true);
  share_->setFixedWidth(game::Form1::kClientWidth);
  copy_ = new QPushButton(text(texts, "score.copy"), this);
  copy_->setObjectName(QStringLiteral("results_copy"));
  copied_ = new QLabel(this);
  copied_->setObjectName(QStringLiteral("results_copied"));
  replay_ = new QPushButton(text(texts, "score.replay"), this);
  replay_->setObjectName(QStringLiteral("results_replay"));
  replayArea_ = new QWidget(this);
  replayArea_->setObjectName(QStringLiteral("results_replay_area"));
  auto* replayLayout = new QVBoxLayout(replayArea_);
  replayLayout->setContentsMargins(0, 0, 0, 0);
  replayArea_->hide();

  auto* column = new QVBoxLayout(this);
  column->addLayout(rows);
  column->addWidget(laps_);
  column->addWidget(share_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_);
  buttons->addWidget(copied_, 1);
  buttons->addWidget(replay_);
  column->addLayout(buttons);
  column->addWidget(replayArea_);
  // The window keeps to the size its contents ask for, so it grows and shrinks as the laps, the
  // share line and the replay area are shown or hidden.
  column->setSizeConstraint(QLayout::SetFixedSize);

  connect(copy_, &QPushButton::clicked, this, [this] {
    QGuiApplication::clipboard()->setText(share_->text());
    copied_->setText(text(texts_, "score.copied"));
  });
}

void ResultsWindow::showResults(const Shown& shown) {
  const play::GameRecord& game = shown.game;
  const QString none = text(texts_, "score.none");
  layout_->setText(QString::fromStdString(play::layoutNameText(game.layout, texts_)));
  par_->setText(QString::fromStdString(play::parText(game.par, texts_)));
  cuts_->setText(filled(texts_, "score.count", std::to_string(game.cuts())));
  // Zero stands for no value, as when the layout has no record, and shows as the "none" text
  // instead of a count of 0.
  attempts_->setText(shown.attempts > 0 ? filled(texts_, "score.count", std::to_string(shown.attempts))
                                        : none);
  best_->setText(shown.best > 0 ? filled(texts_, "score.count", std::to_string(shown.best)) : none);
  streak_->setText(filled(texts_, "score.days", std::to_string(shown.streak)));
  // What the finished game lost, once it is over.
  const QString laps = game.solved ? QString::fromStdString(play::lapsText(game, texts_)) : QString();
  laps_->setText(laps);
  laps_->setVisible(!laps.isEmpty());
  // The "copied" note belongs to the line that was copied. It is compared before the new text is
  // set, so a refresh with the same line keeps the note and a different line clears it.
  if (share_->text() != shown.shareLine) copied_->clear();
  share_->setText(shown.shareLine);
  share_->setVisible(!shown.shareLine.isEmpty());
  copy_->setEnabled(!shown.shareLine.isEmpty());
}

// A plain Escape closes the window here. Other keys go to the owner's callback first, and those it
// does not take go on to QWidget.
void ResultsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  if (keyPressed && keyPressed(event)) return;
  QWidget::keyPressEvent(event);
}

// Only a ClockRandom can name its layout and deal a chosen one. Any other source gives two empty
// functions, which is why callers test number and dealNext before calling them. The lambdas hold a
// bare pointer, so `random` must outlive the result.
LayoutSource layoutSource(forms::RandomSource& random) {
  auto* own = dynamic_cast<forms::ClockRandom*>(&random);
  if (!own) return {};
  return {[own] { return own->layoutNumber(); }, [own](std::uint64_t number) { own->dealNext(number); }};
}

// The par replay: a second game core with a window system of its own that
// shows nothing, dealt the same layout, its board drawn in the results window.
struct Results::Replay {
  forms::NullHost host;
  forms::ClockRandom random;
  // Built from host and random, so it must stay declared after them: members are made in this
  // order and destroyed in reverse.
  game::Form1 form{host, random};
  std::vector<play::ParClick> clicks;
  std::size_t next = 0;
  QTimer timer;
  // The view's parent is in the results window, which may delete it first; the guarded pointer
  // then reads null.
  QPointer<SurfaceView> view;
};

Results::Results(MainWindow& window, const forms::TextTable& texts, RecordsStore store, LayoutSource source)
    : main_(window),
      texts_(texts),
      store_(std::move(store)),
      source_(std::move(source)),
      context_(new QObject),
      par_(std::make_unique<ParFollower>(window.form())) {
  // context_ is the receiver on behalf of Results, so resetting it in the destructor cuts this
  // connection and the replay timer's.
  QObject::connect(par_.get(), &ParFollower::changed, context_.get(),
                   [this](const play::ParResult& result) { parChanged(result); });
  if (!store_.readProblem().isEmpty()) {
    sayOnStderr(QStringLiteral("ignoring the records file '%1' (%2): what could not be read starts afresh")
                    .arg(store_.path(), store_.readProblem()));
  }
  window_ = new ResultsWindow(texts, &main_);
  window_->keyPressed = [this](QKeyEvent* event) { return keyPressed(event); };
  refresh();
}

Results::~Results() {
  // The search first: its answers must find no one.
  par_.reset();
  context_.reset();
  // The view draws the replay's surface: it goes before the replay does.
  if (replay_) delete replay_->view.data();
}

// Puts P, R and D to the play layer as if pressed at the board, and carries out the command it
// answers with. True means the key was taken and the window must not handle it further.
bool Results::keyPressed(QKeyEvent* event) {
  play::KeyPress press;
  switch (event->key()) {
    case Qt::Key_P:
      press.key = play::Key::P;
      break;
    case Qt::Key_R:
      press.key = play::Key::R;
      break;
    case Qt::Key_D:
      press.key = play::Key::D;
      break;
    default:
      return false;
  }
  if (!main_.playAids()) return false;
  const Qt::KeyboardModifiers mods = event->modifiers();
  press.shift = (mods & Qt::ShiftModifier) != 0;
  press.ctrl = (mods & Qt::ControlModifier) != 0;
  press.alt = (mods & (Qt::AltModifier | Qt::MetaModifier)) != 0;
  press.autoRepeat = event->isAutoRepeat();
  press.text = event->text().toStdString();
  const play::Reply reply = main_.playAids()->layer().key(press, play::Situation::Board);
  if (reply.taken) command(reply.command);
  return reply.taken;
}

void Results::command(play::Command c) {
  switch (c) {
    case play::Command::ShowResults:
      toggleWindow();
      break;
    case play::Command::SameLayoutAgain:
      sameLayoutAgain();
      break;
    case play::Command::TodaysLayout:
      todaysLayout();
      break;
    case play::Command::ReplayPar:
      replayPar();
      break;
    default:
      break;
  }
}

// The day's number is also the number of today's layout: todaysLayout() deals it, and the records
// use it to date a solved game and count the streak.
std::uint64_t Results::todayNumber() const {
  const QDate date = today();
  return play::dayNumber({date.year(), date.month(), date.day()});
}

// Changes to the store go through here so that a failed save is told once. A success returns at
// once, and so does any failure after the first.
void Results::keep(const std::function<void(play::Records&)>& change) {
  if (store_.change(change) || !store_.firstFailure()) return;
  sayOnStderr(QStringLiteral("cannot save the records in '%1' (%2): they last until the game ends")
                  .arg(store_.path(), store_.saveError()));
  if (main_.playAids()) main_.playAids()->announce(text(texts_, "score.records_unsaved"));
}

void Results::refresh() {
  const std::optional<std::uint64_t> number = source_.number ? source_.number() : std::nullopt;
  // Without a layout number no game can be tracked or recorded, but the follower still gets to see
  // the position.
  if (!number) {
    par_->follow();
    return;
  }
  const play::GameTracker::Change change = tracker_.observe(main_.form(), play::layoutNamed(*number));
  // A new game drops the old par clicks before follow() runs, since an answer given at once
  // refills them through parChanged().
  if (change.started) {
    startKept_ = false;
    clicks_.clear();
  }
  // After the tracker, so what the follower tells at once finds the game in play.
  par_->follow();
  // A layout dealt and left uncut is no attempt: nothing is written for it.
  if (change.cut && !startKept_) {
    // One attempt for each game, however many cuts: the first cut writes it and later ones find
    // the flag set.
    startKept_ = true;
    keep([&](play::Records& r) { r.started(*number); });
  }
  if (change.solved) {
    // The clicks are put aside with the finished game, because the next start clears clicks_ while
    // the finished game may still be the one shown.
    finishedClicks_ = clicks_;
    const int cuts = tracker_.current().cuts();
    const std::uint64_t on = todayNumber();
    keep([&](play::Records& r) { r.solved(*number, cuts, on); });
  }
  if (window_ && window_->isVisible()) showInWindow();
}

// The window, the spoken words and the replay all choose their game here, so they agree. The
// reference points into the tracker and must not be kept across a change to it.
const play::GameRecord& Results::shownGame() const {
  return tracker_.finished() ? *tracker_.finished() : tracker_.current();
}

void Results::showInWindow() {
  ResultsWindow::Shown shown;
  shown.game = shownGame();
  if (const play::LayoutRecord* record = store_.records().find(shown.game.layout.number)) {
    shown.attempts = record->attempts;
    shown.best = record->best;
  }
  shown.streak = store_.records().streak(todayNumber());
  // An unsolved game leaves the share line empty, which hides its label and disables the copy
  // button.
  if (shown.game.solved) {
    shown.shareLine = QString::fromStdString(play::shareLine(shown.game, texts_.get("score.site"), texts_));
  }
  window_->showResults(shown);
}

void Results::toggleWindow() {
  if (!window_) return;
  if (window_->isVisible()) {
    window_->close();
    // Back to the game, which goes on as it was.
    main_.activateWindow();
    return;
  }
  // Filled here because refresh() skips a hidden window, so its values may be out of date.
  showInWindow();
  window_->show();
  window_->raise();
  window_->activateWindow();
  const QString said = QString::fromStdString(spoken());
  window_->setAccessibleDescription(said);
  if (main_.playAids()) main_.playAids()->announce(said);
}

void Results::sameLayoutAgain() {
  const std::optional<std::uint64_t> number = source_.number ? source_.number() : std::nullopt;
  if (!number || !source_.dealNext) return;
  // The number has to be in place before the start click deals.
  source_.dealNext(*number);
  main_.form().z_start_Click();
  // Nothing on the board need show a restart before the first cut: the tracker is told.
  const play::ParRange par = tracker_.current().par;
  // The par was copied out above because the restart begins a new game record.
  tracker_.restarted(main_.form(), play::layoutNamed(*number));
  // The same board: its par, once known, holds again.
  tracker_.setPar(play::layoutNamed(*number), par);
  // A repeat is written as an attempt at once, without waiting for a cut. The flag then keeps
  // refresh() from writing it again at the first cut.
  startKept_ = true;
  keep([&](play::Records& r) { r.started(*number); });
  main_.syncSurface();
}

void Results::todaysLayout() {
  if (!source_.dealNext) return;
  const std::optional<std::uint64_t> number = source_.number ? source_.number() : std::nullopt;
  // With today's layout already on the board this is a repeat, which counts at once and keeps the
  // par found so far. Otherwise the deal is a new game, and refresh() records it at its first cut.
  if (number && *number == todayNumber()) {
    sameLayoutAgain();
    return;
  }
  source_.dealNext(todayNumber());
  main_.form().z_start_Click();
  main_.syncSurface();
}

void Results::parChanged(const play::ParResult& result) {
  // Only a proven par found before any cut has clicks that start from the fresh board, where the
  // replay starts. Answers for later positions would not fit it.
  if (par_->cuts() == 0 && result.state == play::ParResult::State::Proven) clicks_ = result.clicks;
  tracker_.parFound(par_->cuts(), result);
  if (main_.playAids()) {
    // The layer gets the par of the whole game, so this must follow parFound(), which takes the
    // new result into the tracker.
    main_.playAids()->layer().setPar(tracker_.current().par);
    main_.playAids()->parChanged(result, par_->settled());
  }
  if (window_ && window_->isVisible()) showInWindow();
}

void Results::replayPar() {
  const bool finished = tracker_.finished().has_value();
  const play::GameRecord& game = shownGame();
  // Chosen by the same test as in shownGame(), so the clicks belong to the layout that is dealt
  // below.
  const std::vector<play::ParClick>& clicks = finished ? finishedClicks_ : clicks_;
  if (!window_ || clicks.empty()) {
    QApplication::beep();
    return;
  }
  // Made at the first replay and kept; later replays load the same form again.
  if (!replay_) {
    replay_ = std::make_unique<Replay>();
    replay_->view = new SurfaceView(replay_->form.surface, window_->replayArea());
    replay_->view->setObjectName(QStringLiteral("results_replay_board"));
    replay_->view->setFixedSize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    window_->replayArea()->layout()->addWidget(replay_->view);
    replay_->timer.setInterval(600);
    QObject::connect(&replay_->timer, &QTimer::timeout, context_.get(), [this] { replayStep(); });
  }
  Replay& r = *replay_;
  r.form.Form_Load();
  // The number goes in before Form_Resize, the last form call ahead of the clicks.
  r.random.dealNext(game.layout.number);
  r.form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  r.clicks = clicks;
  r.next = 0;
  r.view->sync();
  window_->replayArea()->show();
  // toggleWindow() would close a visible window, so it is called only for a hidden one.
  if (!window_->isVisible()) toggleWindow();
  // Starting a running timer restarts it, so a second press during a replay begins again from the
  // first click after a full interval.
  r.timer.start();
}

void Results::replayStep() {
  Replay& r = *replay_;
  // With three clicks, ticks one to three play them and the fourth stops the timer, leaving the
  // last board on view.
  if (r.next >= r.clicks.size()) {
    r.timer.stop();
    return;
  }
  const play::ParClick click = r.clicks[r.next++];
  r.form.Form_MouseDown(game::kLeftButton, 0, click.x, click.y);
  r.view->sync();
}

// Null until the first replay has been asked for.
const game::Form1* Results::replayGame() const { return replay_ ? &replay_->form : nullptr; }

// Gathers the same figures as showInWindow(), so what is heard matches what is seen; a layout
// without a record keeps the defaults of Standing.
std::string Results::spoken() const {
  play::Standing standing;
  standing.game = shownGame();
  if (const play::LayoutRecord* record = store_.records().find(standing.game.layout.number)) {
    standing.attempts = record->attempts;
    standing.best = record->best;
  }
  standing.streak = store_.records().streak(todayNumber());
  return play::spokenStanding(standing, texts_);
}

}  // namespace porteno
