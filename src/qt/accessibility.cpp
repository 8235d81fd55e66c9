// What a screen reader learns of the game: names for every control, the
// board's blocks as children, menu items without their access-key markers.
#include "qt/accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <map>
#include <utility>

#include "game/cut_cursor.h"
#include "game/form1.h"
#include "play/play.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/main_window.h"
#include "qt/play_aids.h"
#include "qt/surface_view.h"

namespace porteno {

namespace {

constexpr const char* kNameProperty = "porteno_accessibleName";
// The board's description, read by its interface: a property sends no event.
constexpr const char* kDescriptionProperty = "porteno_accessibleDescription";

QString q(const std::string& text) { return QString::fromStdString(text); }

QString blockName(const game::Form1& form, const forms::TextTable& texts, int slot) {
  return q(play::Speech(texts).blockName(form, slot));
}

QString blockDescription(const game::Form1& form, const forms::TextTable& texts, int slot) {
  return q(play::Speech(texts).blockDescription(form, slot));
}

// The text table of each window's board, for the factory that makes the
// board's interface; an Accessibility enters its own while it lives.
std::map<const QObject*, const forms::TextTable*>& boardTexts() {
  static std::map<const QObject*, const forms::TextTable*> texts;
  return texts;
}

// The rules as the title picture shows them, read as one text.
QString rulesText(const forms::TextTable& texts) { return q(play::Speech(texts).rules()); }

// The board's interface, once its view is there.
const BoardAccessible* boardOf(QWidget* view) {
  if (!view) return nullptr;
  return dynamic_cast<const BoardAccessible*>(QAccessible::queryAccessibleInterface(view));
}

// An item on the board with no children of its own: a block or a line of news.
class OnBoardAccessible : public QAccessibleInterface {
 public:
  explicit OnBoardAccessible(QWidget* view) : view_(view) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  const BoardAccessible* board() const { return boardOf(view_); }

  QPointer<QWidget> view_;
};

// One block of the board; it reads the live block table, so it never goes stale.
class BlockAccessible : public OnBoardAccessible {
 public:
  BlockAccessible(QWidget* view, int slot) : OnBoardAccessible(view), slot_(slot) {}

  bool isValid() const override { return board() && slot_ <= board()->blockCount(); }
  QString text(QAccessible::Text t) const override {
    const BoardAccessible* b = board();
    if (!b || !isValid()) return {};
    if (t == QAccessible::Name) return blockName(b->form(), b->texts(), slot_);
    if (t == QAccessible::Description) return blockDescription(b->form(), b->texts(), slot_);
    return {};
  }
  QRect rect() const override {
    const BoardAccessible* b = board();
    if (!b || !isValid()) return {};
    const game::Block& block = b->form().BlockTable(slot_);
    const QPoint topLeft(static_cast<int>(block.left), static_cast<int>(block.top));
    const QPoint bottomRight(static_cast<int>(block.right), static_cast<int>(block.bottom));
    return QRect(view_->mapToGlobal(topLeft), view_->mapToGlobal(bottomRight));
  }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const BoardAccessible* b = board();
    s.disabled = !b || !isValid() || !game::mayBeCut(b->form(), slot_);
    s.invisible = !view_ || !view_->isVisible();
    return s;
  }

 private:
  int slot_;
};

// A line of news on the board: what the last key did, read when it takes the focus.
class NewsAccessible : public OnBoardAccessible {
 public:
  NewsAccessible(QWidget* view, QString text) : OnBoardAccessible(view), text_(std::move(text)) {}

  bool isValid() const override { return board() != nullptr; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  // The board's top edge, where a review of the window finds it first.
  QRect rect() const override {
    if (!view_) return {};
    return QRect(view_->mapToGlobal(QPoint(0, 0)), QSize(view_->width(), 1));
  }
  // A filler, whose role a reader does not read out after the news.
  QAccessible::Role role() const override { return QAccessible::Client; }
  QAccessible::State state() const override {
    QAccessible::State s;
    const BoardAccessible* b = board();
    s.focusable = true;
    s.focused = b && b->isNewsInFocus(this);
    s.invisible = !view_ || !view_->isVisible();
    return s;
  }

 private:
  QString text_;
};

// A menu-bar or menu item named by its caption without the access keys.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit MenuItemAccessible(QAction* action) : action_(action) {}

  bool isValid() const override { return action_ && owner(); }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    QWidget* o = owner();
    return o ? o->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    QWidget* o = owner();
    return o ? QAccessible::queryAccessibleInterface(o) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    if (index == 0 && action_ && action_->menu())
      return QAccessible::queryAccessibleInterface(action_->menu());
    return nullptr;
  }
  int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && action_ && action_->menu() && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    if (t == QAccessible::Name) return action_->property(kNameProperty).toString();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QWidget* o = owner();
    if (!o || !action_) return {};
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(o)) r = bar->actionGeometry(action_);
    if (auto* menu = qobject_cast<QMenu*>(o)) r = menu->actionGeometry(action_);
    return QRect(o->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!action_) return s;
    QWidget* o = owner();
    s.disabled = !action_->isEnabled();
    s.invisible = !action_->isVisible() || !o || !o->isVisible();
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    s.focusable = true;
    s.hasPopup = action_->menu() != nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(o)) s.focused = bar->activeAction() == action_;
    if (auto* menu = qobject_cast<QMenu*>(o)) s.focused = menu->activeAction() == action_;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (!action_ || name != pressAction()) return;
    if (action_->menu()) {
      if (auto* bar = qobject_cast<QMenuBar*>(owner())) bar->setActiveAction(action_);
      return;
    }
    action_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QWidget* owner() const {
    if (!action_) return nullptr;
    for (QObject* o : action_->associatedObjects()) {
      if (qobject_cast<QMenuBar*>(o) || qobject_cast<QMenu*>(o)) return static_cast<QWidget*>(o);
    }
    return nullptr;
  }

  QPointer<QAction> action_;
};

QAccessibleInterface* factory(const QString& /*key*/, QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    if (action->property(kNameProperty).isValid()) return new MenuItemAccessible(action);
    return nullptr;
  }
  if (!object->isWidgetType() || object->objectName() != QLatin1String("surface")) return nullptr;
  auto* view = static_cast<QWidget*>(object);
  auto* window = dynamic_cast<MainWindow*>(view->window());
  if (!window || window->view() != view) return nullptr;
  const auto texts = boardTexts().find(view);
  return new BoardAccessible(view, window->form(),
                             texts != boardTexts().end() ? *texts->second : forms::TextTable::builtIn());
}

void nameAction(QAction* action, const forms::TextTable& texts, const std::string& key) {
  action->setProperty(kNameProperty, q(play::withoutAccessKeys(texts.get(key))));
}

void setName(QWidget* widget, const QString& name) {
  if (widget && widget->accessibleName() != name) widget->setAccessibleName(name);
}

void setDescription(QWidget* widget, const QString& description) {
  if (widget && widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

}  // namespace

QString accessibleText(const forms::TextTable& texts, const char* key, const QStringList& args) {
  std::vector<std::string> values;
  for (const QString& a : args) values.push_back(a.toStdString());
  std::vector<std::string_view> views(values.begin(), values.end());
  const auto arg = [&](std::size_t i) { return i < views.size() ? views[i] : std::string_view(); };
  return q(play::filledIn(texts.get(key),
                          {arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8)}));
}

BoardAccessible::BoardAccessible(QWidget* view, const game::Form1& form, const forms::TextTable& texts)
    : QAccessibleWidget(view, QAccessible::Canvas), form_(form), texts_(texts) {}

BoardAccessible::~BoardAccessible() {
  for (QAccessible::Id id : blocks_) {
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }
  for (QAccessible::Id id : {news_, previousNews_}) {
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }
}

QAccessibleInterface* BoardAccessible::newsLine() const {
  return news_ != 0 ? QAccessible::accessibleInterface(news_) : nullptr;
}

bool BoardAccessible::isNewsInFocus(const QAccessibleInterface* line) const {
  return line && line == newsLine() && widget()->hasFocus();
}

QAccessibleInterface* BoardAccessible::focusChild() const {
  if (QAccessibleInterface* line = newsLine(); line && isNewsInFocus(line)) return line;
  return QAccessibleWidget::focusChild();
}

void BoardAccessible::tell(const QString& text) {
  // A reader also takes two objects of one name, role and parent for one: the
  // same news twice differs by a space.
  told_ = told_ == text ? text + QLatin1Char(' ') : text;
  if (previousNews_ != 0) QAccessible::deleteAccessibleInterface(previousNews_);
  previousNews_ = news_;
  news_ = QAccessible::registerAccessibleInterface(new NewsAccessible(widget(), told_));
  QAccessibleEvent focus(newsLine(), QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

QString BoardAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Description) return widget()->property(kDescriptionProperty).toString();
  return QAccessibleWidget::text(t);
}

int BoardAccessible::blockCount() const { return form_.BlocksInUse(); }

QAccessibleInterface* BoardAccessible::block(int slot) const {
  if (slot < 1 || slot > blockCount()) return nullptr;
  if (blocks_.size() < static_cast<std::size_t>(slot)) blocks_.resize(static_cast<std::size_t>(slot), 0);
  QAccessible::Id& id = blocks_[static_cast<std::size_t>(slot - 1)];
  if (id == 0) id = QAccessible::registerAccessibleInterface(new BlockAccessible(widget(), slot));
  return QAccessible::accessibleInterface(id);
}

int BoardAccessible::childCount() const {
  return blockCount() + QAccessibleWidget::childCount() + (news_ != 0 ? 1 : 0);
}

QAccessibleInterface* BoardAccessible::child(int index) const {
  if (index < 0) return nullptr;
  if (index < blockCount()) return block(index + 1);
  const int widgets = QAccessibleWidget::childCount();
  if (index < blockCount() + widgets) return QAccessibleWidget::child(index - blockCount());
  return index == blockCount() + widgets ? newsLine() : nullptr;
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  for (std::size_t i = 0; i < blocks_.size() && static_cast<int>(i) < blockCount(); ++i) {
    if (blocks_[i] != 0 && QAccessible::accessibleInterface(blocks_[i]) == child) return static_cast<int>(i);
  }
  if (child == newsLine()) return blockCount() + QAccessibleWidget::childCount();
  const int widgetIndex = QAccessibleWidget::indexOfChild(child);
  return widgetIndex < 0 ? -1 : widgetIndex + blockCount();
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
  // Controls lie above the board: they answer first.
  if (QAccessibleInterface* control = QAccessibleWidget::childAt(x, y)) return control;
  const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
  for (int slot = 1; slot <= blockCount(); ++slot) {
    const game::Block& b = form_.BlockTable(slot);
    if (local.x() >= b.left && local.x() <= b.right && local.y() >= b.top && local.y() <= b.bottom)
      return block(slot);
  }
  return nullptr;
}

Accessibility::Accessibility(MainWindow& window, play::Play& play, const forms::TextTable& texts)
    : window_(window), play_(play), texts_(texts), speech_(texts), board_(window.view()) {
  boardTexts()[board_] = &texts;
  for (std::size_t i = 0; i < 6; ++i) {
    figures_[i] =
        window.view()->findChild<QWidget*>(QStringLiteral("Label1_%1").arg(i), Qt::FindDirectChildrenOnly);
    swatches_[i] =
        window.view()->findChild<QWidget*>(QStringLiteral("Shape1_%1").arg(i), Qt::FindDirectChildrenOnly);
  }
  boardKeys_ = q(speech_.keys());
  cursorNews_.setSingleShot(true);
  cursorNews_.setInterval(kCursorPause);
  QObject::connect(&cursorNews_, &QTimer::timeout, window.view(), [this] { sayCursorNow(); });
  parWait_.setSingleShot(true);
  parWait_.setInterval(play::kParNewsWaitMs);
  QObject::connect(&parWait_, &QTimer::timeout, window.view(), [this] { announce({}); });
  play_.tellCutsLeft(true);
  nameStaticParts();
  QAccessible::installActivationObserver(this);
  refresh();
}

void Accessibility::nameStaticParts() {
  MainWindow& w = window_;
  setName(&w, QString::fromStdString(texts_.get("caption")));
  setName(w.view(), accessibleText(texts_, "a11y_board"));
  nameAction(w.gameMenu()->menuAction(), texts_, "z_game");
  nameAction(w.optionMenu()->menuAction(), texts_, "z_opt");
  nameAction(w.startAction(), texts_, "z_start");
  nameAction(w.endAction(), texts_, "z_end");
  nameAction(w.numericAction(), texts_, "z_numeric");
  nameAction(w.aboutAction(), texts_, "z_about");
  setName(w.gameMenu(), q(play::withoutAccessKeys(texts_.get("z_game"))));
  setName(w.optionMenu(), q(play::withoutAccessKeys(texts_.get("z_opt"))));
  setName(w.titlePicture(), QString::fromStdString(texts_.get("caption")));
  setDescription(w.titlePicture(), rulesText(texts_));
  setDescription(w.statusLabel(), accessibleText(texts_, "a11y_status_desc"));
  setName(w.view()->findChild<QWidget*>(QStringLiteral("cutCursor")), accessibleText(texts_, "a11y_cursor"));
  setName(w.view()->findChild<QWidget*>(QStringLiteral("colourMarks")), accessibleText(texts_, "a11y_marks"));
  setName(w.view()->findChild<QWidget*>(QStringLiteral("Image1_0"), Qt::FindDirectChildrenOnly),
          accessibleText(texts_, "a11y_under"));
  setName(w.view()->findChild<QWidget*>(QStringLiteral("Image1_1"), Qt::FindDirectChildrenOnly),
          accessibleText(texts_, "a11y_over"));
}

void Accessibility::refresh() {
  MainWindow& w = window_;
  const game::Form1& form = w.form();
  SurfaceView* view = w.view();
  // A cut changes two figures at most: only the names whose inputs changed are
  // made again, since making one costs more than the rest of the click.
  const int next = form.NextColourIndex();
  const bool hidden = form.figuresHidden != 0;
  for (int i = 0; i < 6; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool inBand = game::Form1::FigureInBand(form.Label1[k]);
    const std::string& caption = form.Label1[k].caption();
    QWidget* figure = figures_[k];
    if (!seen_.valid || seen_.figures[k] != caption || seen_.inBand[k] != inBand || seen_.hidden != hidden ||
        !figure || seen_.figureWidgets[k] != figure) {
      // The band in the name, where a reader's review finds it; a hidden figure keeps its value to itself.
      setName(figure, q(speech_.figureName(form, i)));
      seen_.figures[k] = caption;
      seen_.inBand[k] = inBand;
      seen_.figureWidgets[k] = figure;
    }
    QWidget* swatch = swatches_[k];
    if (!seen_.valid || seen_.next != next || !swatch || seen_.swatchWidgets[k] != swatch) {
      setName(swatch, q(speech_.swatchName(form, i)));
      seen_.swatchWidgets[k] = swatch;
    }
  }
  seen_.hidden = hidden;
  if (!seen_.valid || seen_.status != form.Label2.caption()) {
    setName(w.statusLabel(), q(speech_.statusName(form)));
    seen_.status = form.Label2.caption();
  }

  if (!seen_.valid || seen_.next != next || seen_.blocks != form.BlocksInUse()) {
    const QString boardDescription = q(speech_.boardState(form));
    if (boardDescription != boardDescription_) {
      boardDescription_ = boardDescription;
      setBoardDescription();
    }
    seen_.blocks = form.BlocksInUse();
  }
  seen_.next = next;
  seen_.valid = true;

  // What changed, said while a reader listens; worked out only then.
  if (QAccessible::isActive()) {
    const QString said = q(play_.news(window_.host().dialogExists()));
    if (!said.isEmpty()) announce(said);
    if (play_.newsHeld()) {
      // The cut's news overtakes the cursor's still to come, as when it is
      // told at once; left to run, it would cut the wait for the par short.
      cursorNews_.stop();
      if (!parWait_.isActive()) parWait_.start();
    }
  } else {
    parWait_.stop();
    play_.forgetNews();
  }

  // The blocks have no widget of their own: their events go out from here,
  // and only while a reader listens, since Qt drops them otherwise.
  if (!QAccessible::isActive()) {
    primed_ = false;
    return;
  }
  auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(view));
  if (!board) return;
  const int count = board->blockCount();
  if (!primed_) {
    prime();
    return;
  }
  if (static_cast<int>(blocks_.size()) > count) {
    blocks_.resize(static_cast<std::size_t>(count));
    QAccessibleEvent reorder(view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  }
  for (int slot = 1; slot <= count; ++slot) {
    BlockText now{blockName(form, texts_, slot), blockDescription(form, texts_, slot)};
    QAccessibleInterface* block = board->block(slot);
    if (static_cast<int>(blocks_.size()) < slot) {
      blocks_.push_back(now);
      QAccessibleEvent created(block, QAccessible::ObjectCreated);
      QAccessible::updateAccessibility(&created);
      continue;
    }
    BlockText& before = blocks_[static_cast<std::size_t>(slot - 1)];
    if (before.name != now.name) {
      QAccessibleEvent changed(block, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
    // A change of the cut state goes out as a state change: Qt 6.4 sends a
    // description change without its text.
    if (before.description != now.description) {
      QAccessible::State disabled;
      disabled.disabled = true;
      QAccessibleStateChangeEvent changed(block, disabled);
      QAccessible::updateAccessibility(&changed);
    }
    before = std::move(now);
  }
}

Accessibility::~Accessibility() {
  QAccessible::removeActivationObserver(this);
  boardTexts().erase(board_);
}

void Accessibility::accessibilityActiveChanged(bool active) {
  if (active) {
    prime();
    // The game as the reader finds it, so that the first handler's news is told.
    play_.forgetNews();
    (void)play_.news(window_.host().dialogExists());
  } else {
    primed_ = false;
  }
}

void Accessibility::prime() {
  // The first look after a reader arrived: what is there now, and no news.
  blocks_.clear();
  const game::Form1& form = window_.form();
  for (int slot = 1; slot <= form.BlocksInUse(); ++slot) {
    blocks_.push_back({blockName(form, texts_, slot), blockDescription(form, texts_, slot)});
  }
  primed_ = true;
}

void Accessibility::setBoardDescription() {
  // The key help is read with the board when it first takes the focus, and on demand after.
  window_.view()->setProperty(kDescriptionProperty,
                              keysHeard_ ? boardDescription_ : boardDescription_ + boardKeys_);
}

void Accessibility::keyPressed() {
  if (keysHeard_) return;
  keysHeard_ = true;
  setBoardDescription();
}

void Accessibility::parChanged(const play::ParResult& result, bool settled) {
  par_ = result;
  if (settled && play_.newsHeld()) announce({});
}

void Accessibility::announce(QString text) {
  // A cut's news waiting for the par goes first, with what is known of it now,
  // in the same piece: a reader drops a piece that a newer one overtakes.
  if (play_.newsHeld()) {
    parWait_.stop();
    text = q(play_.parSettled(par_)) + text;
  }
  if (text.isEmpty() || !QAccessible::isActive()) return;
  // News must not pull a reader's focus from a menu or the dialog: it waits
  // for the board to have the keys again.
  if (!window_.view()->hasFocus()) {
    pending_ = std::move(text);
    return;
  }
  pending_.clear();
  cursorNews_.stop();
  if (auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(window_.view())))
    board->tell(text);
}

void Accessibility::focusReturned() {
  // Back with the title up, the rules are told again: a reader drops the
  // news of a focus that moved on before it was read, as Alt+A's may.
  if (pending_.isEmpty() && window_.form().Image2.visible()) pending_ = q(speech_.titleShown());
  if (pending_.isEmpty()) return;
  // After the reader has heard of the board's own focus: it drops news whose
  // focus event it reads only once the focus has moved again, so give it the pause
  // it is given for the cursor.
  QTimer::singleShot(kCursorPause, window_.view(), [this] {
    if (!pending_.isEmpty()) announce(pending_);
  });
}

void Accessibility::say(const std::string& words) { announce(q(words)); }

void Accessibility::sayCursor(const game::CutCursor& cursor) {
  if (!QAccessible::isActive()) return;
  // A held arrow or a quick run of them is told once, where it stopped: a
  // reader queues each piece of news and would lag far behind the cursor.
  cursorAt_ = {cursor.x(), cursor.y()};
  cursorNews_.start();
}

void Accessibility::sayCursorNow() {
  announce(q(speech_.cursorAt(window_.form(), cursorAt_.x(), cursorAt_.y())));
}

void nameDialog(CongratsDialog* dialog, const forms::TextTable& texts) {
  setName(dialog, dialog->windowTitle());
  // The words, the cuts the game took and its par, from the window whose game
  // it crowns: its play layer's speech is the one that knows the par.
  auto* window = dynamic_cast<MainWindow*>(dialog->parentWidget());
  if (!window) {
    setDescription(dialog, accessibleText(texts, "a11y_dialog_words"));
    return;
  }
  const PlayAids* aids = window->playAids();
  setDescription(dialog, q(aids ? aids->layer().speech().dialogWords(window->form())
                                : play::Speech(texts).dialogWords(window->form())));
}

void installAccessibleFactory() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(factory);
}

}  // namespace porteno
