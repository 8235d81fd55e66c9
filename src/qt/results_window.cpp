// The results window and the keeper that feeds it and the records.
#include "qt/results_window.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/main_window.h"
#include "qt/settings.h"

namespace porteno {

namespace {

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

  share_ = new QLabel(this);
  share_->setObjectName(QStringLiteral("results_share"));
  share_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  share_->setTextFormat(Qt::PlainText);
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
  column->addWidget(share_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_);
  buttons->addWidget(copied_, 1);
  buttons->addWidget(replay_);
  column->addLayout(buttons);
  column->addWidget(replayArea_);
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
  attempts_->setText(shown.attempts > 0 ? filled(texts_, "score.count", std::to_string(shown.attempts))
                                        : none);
  best_->setText(shown.best > 0 ? filled(texts_, "score.count", std::to_string(shown.best)) : none);
  streak_->setText(filled(texts_, "score.days", std::to_string(shown.streak)));
  if (share_->text() != shown.shareLine) copied_->clear();
  share_->setText(shown.shareLine);
  share_->setVisible(!shown.shareLine.isEmpty());
  copy_->setEnabled(!shown.shareLine.isEmpty());
}

void ResultsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  if (keyPressed && keyPressed(event)) return;
  QWidget::keyPressEvent(event);
}

Results::Results(MainWindow& window, const forms::TextTable& texts, RecordsStore store, LayoutSource source)
    : main_(window), texts_(texts), store_(std::move(store)), source_(std::move(source)) {
  if (!store_.readProblem().isEmpty()) {
    sayOnStderr(QStringLiteral("ignoring the records file '%1' (%2): what could not be read starts afresh")
                    .arg(store_.path(), store_.readProblem()));
  }
  window_ = new ResultsWindow(texts, &main_);
  window_->keyPressed = [this](QKeyEvent* event) { return keyPressed(event); };
  refresh();
}

Results::~Results() = default;

bool Results::keyPressed(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods != Qt::NoModifier || event->isAutoRepeat()) return false;
  switch (event->key()) {
    case Qt::Key_P:
      toggleWindow();
      return true;
    case Qt::Key_R:
      sameLayoutAgain();
      return true;
    case Qt::Key_D:
      todaysLayout();
      return true;
    default:
      return false;
  }
}

std::uint64_t Results::todayNumber() const {
  const QDate date = today();
  return static_cast<std::uint64_t>(date.year()) * 10000 + static_cast<std::uint64_t>(date.month()) * 100 +
         static_cast<std::uint64_t>(date.day());
}

void Results::keep(const std::function<void(play::Records&)>& change) {
  if (store_.change(change) || !store_.firstFailure()) return;
  sayOnStderr(QStringLiteral("cannot save the records in '%1' (%2): they last until the game ends")
                  .arg(store_.path(), store_.saveError()));
}

void Results::refresh() {
  const std::optional<std::uint64_t> number = source_.number ? source_.number() : std::nullopt;
  if (!number) return;
  const play::GameTracker::Change change = tracker_.observe(main_.form(), play::layoutNamed(*number));
  if (change.started) keep([&](play::Records& r) { r.started(*number); });
  if (change.solved) {
    const int cuts = tracker_.current().cuts();
    const std::uint64_t on = todayNumber();
    keep([&](play::Records& r) { r.solved(*number, cuts, on); });
  }
  if (window_ && window_->isVisible()) showInWindow();
}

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
  showInWindow();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void Results::sameLayoutAgain() {
  const std::optional<std::uint64_t> number = source_.number ? source_.number() : std::nullopt;
  if (!number || !source_.dealNext) return;
  source_.dealNext(*number);
  main_.form().z_start_Click();
  // Nothing on the board need show a restart before the first cut: the tracker is told.
  tracker_.restarted(main_.form(), play::layoutNamed(*number));
  keep([&](play::Records& r) { r.started(*number); });
  main_.syncSurface();
}

void Results::todaysLayout() {
  if (!source_.dealNext) return;
  const std::optional<std::uint64_t> number = source_.number ? source_.number() : std::nullopt;
  if (number && *number == todayNumber()) {
    sameLayoutAgain();
    return;
  }
  source_.dealNext(todayNumber());
  main_.form().z_start_Click();
  main_.syncSurface();
}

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
