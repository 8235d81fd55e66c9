// Form1's window: the menu bar, the drawing surface and the controls on it.
#include "qt/main_window.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "play/keys.h"
#include "qt/control_widgets.h"
#include "qt/frame_extents.h"
#include "qt/menu_style.h"
#include "qt/play_aids.h"
#include "qt/results_window.h"
#include "qt/surface_view.h"

namespace porteno {

namespace {

QString text(const forms::TextTable& texts, const std::string& key) {
  return QString::fromStdString(texts.get(key));
}

// An action mirroring the game's menu item: caption, check mark, enabled.
QAction* addItem(QWidget* parent, const forms::TextTable& texts, const forms::MenuItem& item) {
  auto* action = new QAction(text(texts, item.textKey()), parent);
  action->setObjectName(QString::fromStdString(item.textKey()));
  action->setCheckable(item.checkable());
  action->setChecked(item.checked());
  action->setEnabled(item.enabled());
  parent->addAction(action);
  return action;
}

// Whether `typed` is one of the caption's own kana access keys; Qt takes the
// Latin letter, the first one marked, itself.
bool isKanaAccessKey(const QString& caption, const QString& typed) {
  return play::isAccessKey(caption.toStdString(), typed.toStdString(), false);
}

}  // namespace

QFont labelFont() {
  // Every family Qt is given beyond the one it uses costs a fontconfig
  // fallback search per script at start-up, milliseconds: the font names
  // just the first family this machine has, or all of them if it has none.
  static const QStringList families = [] {
    const QStringList wanted{QStringLiteral("標準ゴシック"), QStringLiteral("IPAGothic"),
                             QStringLiteral("IPAゴシック"), QStringLiteral("Noto Sans CJK JP"),
                             QStringLiteral("Noto Sans JP")};
    // The installed names first: hasFamily() asks fontconfig to resolve each
    // name as an alias, a substitution run per name.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted) {
      if (installed.contains(family, Qt::CaseInsensitive)) return QStringList{family};
    }
    for (const QString& family : wanted) {
      if (QFontDatabase::hasFamily(family)) return QStringList{family};
    }
    return wanted;
  }();
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  // Pixels, not points: the captions must fit their fixed boxes at any DPI.
  font.setPixelSize(16);
  return font;
}

MainWindow::MainWindow(forms::RandomSource& random, const forms::TextTable& texts) {
  host_ = std::make_unique<QtHost>(this, text(texts, "form2_caption"));
  form_ = std::make_unique<game::Form1>(*host_, random, texts);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(text(texts, "caption"));
  // Any size change throws the game in play away, so the window keeps its size.
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);

  view_ = new SurfaceView(form_->surface, this);
  view_->setObjectName(QStringLiteral("surface"));
  view_->setFixedSize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  setCentralWidget(view_);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  buildMenus(texts);
  buildControls();

  // The winning cut and the merged regions must be on screen behind the dialog.
  host_->aboutToShowDialog = [this] { syncSurface(); };
  host_->activatedInside = [this] {
    form_->Form_Activate();
    syncSurface();
  };
  view_->pressed = [this](int button, int shift, double x, double y) {
    run([&] { form_->Form_MouseDown(button, shift, x, y); });
  };
  view_->resized = [this](int, int) { notifyResize(); };

  // Start-up runs before the window first shows; the first resize then lays out the puzzle.
  resize(sizeHint());
  // Under a window manager the formula is over the outer frame, which Qt
  // learns only once the window maps: the window manager tells it now,
  // seeing the fixed size (no resize handle) the laid-out window has.
  layout()->activate();
  if (const std::optional<QMargins> frame = requestFrameExtents(this)) host_->setFrameEstimate(*frame);
  form_->Form_Load();
  // Keyboard play, colour marks and the screen reader's names, on top of it all.
  aids_ = std::make_unique<PlayAids>(*this, texts);
  results_ = std::make_unique<Results>(*this, texts, RecordsStore(RecordsStore::defaultPath()),
                                       layoutSource(random));
}

void MainWindow::setResults(std::unique_ptr<Results> results) { results_ = std::move(results); }

// Out of line, where the subscription's type is complete.
MainWindow::~MainWindow() = default;

void MainWindow::buildMenus(const forms::TextTable& texts) {
  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  gameMenu_ = bar->addMenu(text(texts, "z_game"));
  gameMenu_->setObjectName(QStringLiteral("z_game"));
  start_ = addItem(gameMenu_, texts, form_->z_start);
  QAction* separator = gameMenu_->addSeparator();
  separator->setObjectName(QStringLiteral("z_bar"));
  end_ = addItem(gameMenu_, texts, form_->z_end);

  optionMenu_ = bar->addMenu(text(texts, "z_opt"));
  optionMenu_->setObjectName(QStringLiteral("z_opt"));
  numeric_ = addItem(optionMenu_, texts, form_->z_numeric);

  about_ = addItem(bar, texts, form_->z_about);

  // The mark shows the game's model and nothing else; the game flips the
  // model on the same trigger that makes Qt flip the mark.
  numericMark_ = std::make_unique<ModelSubscription>(
      form_->z_numeric, [this] { numeric_->setChecked(form_->z_numeric.checked()); });
  connect(start_, &QAction::triggered, this, [this] { run([&] { form_->z_start_Click(); }); });
  connect(end_, &QAction::triggered, this, [this] { run([&] { form_->z_end_Click(); }); });
  connect(numeric_, &QAction::triggered, this, [this] { run([&] { form_->z_numeric_Click(); }); });
  connect(about_, &QAction::triggered, this, [this] { run([&] { form_->z_about_Click(); }); });

  auto* style = new MenuStyle();
  style->setParent(this);
  gameMenu_->setStyle(style);
  optionMenu_->setStyle(style);
  gameMenu_->installEventFilter(this);
  optionMenu_->installEventFilter(this);
}

void MainWindow::buildControls() {
  game::Form1& f = *form_;
  const QFont font = labelFont();
  for (int i = 0; i < 2; ++i) {
    auto* mark = new PictureWidget(f.Image1[static_cast<std::size_t>(i)], view_);
    mark->setObjectName(QStringLiteral("Image1_%1").arg(i));
  }
  for (int i = 0; i < 6; ++i) {
    auto* label =
        new LabelWidget(f.Label1[static_cast<std::size_t>(i)], Qt::AlignRight | Qt::AlignVCenter, view_);
    label->setObjectName(QStringLiteral("Label1_%1").arg(i));
    label->setFont(font);
    // A little air between a right-aligned figure and the label's edge.
    label->setContentsMargins(0, 0, 3, 0);
  }
  for (int i = 0; i < 6; ++i) {
    auto* swatch = new ShapeWidget(f.Shape1[static_cast<std::size_t>(i)], view_);
    swatch->setObjectName(QStringLiteral("Shape1_%1").arg(i));
  }
  label2_ = new LabelWidget(f.Label2, Qt::AlignLeft | Qt::AlignVCenter, view_);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setFont(font);
  label2_->clicked = [this] { run([&] { form_->Label2_Click(); }); };
  image2_ = new PictureWidget(f.Image2, view_);
  image2_->setObjectName(QStringLiteral("Image2"));
  image2_->clicked = [this] { run([&] { form_->Image2_Click(); }); };
  image2_->raise();
}

template <typename Handler>
void MainWindow::run(Handler handler) {
  handler();
  syncSurface();
}

void MainWindow::syncSurface() {
  view_->sync();
  if (aids_) aids_->refresh();
  if (results_) results_->refresh();
}

void MainWindow::notifyResize() {
  const QSize size = view_->size();
  const bool minimized = (windowState() & Qt::WindowMinimized) != 0;
  if (reported_ && size == reportedSize_ && minimized == reportedMinimized_) return;
  reported_ = true;
  reportedSize_ = size;
  reportedMinimized_ = minimized;
  run([&] { form_->Form_Resize(size.width(), size.height()); });
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimizing sends no resize event; the game still has to hear of it.
  if (event->type() == QEvent::WindowStateChange && reported_) notifyResize();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::AltModifier) {
    const QString typed = event->text();
    if (isKanaAccessKey(gameMenu_->title(), typed)) {
      menuBar()->setActiveAction(gameMenu_->menuAction());
      return;
    }
    if (isKanaAccessKey(optionMenu_->title(), typed)) {
      menuBar()->setActiveAction(optionMenu_->menuAction());
      return;
    }
    if (isKanaAccessKey(about_->text(), typed)) {
      about_->trigger();
      return;
    }
  }
  QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gameMenu_ && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    QAction* chosen = nullptr;
    for (QAction* item : {start_, end_}) {
      if (isKanaAccessKey(item->text(), typed)) chosen = item;
    }
    if (chosen) {
      gameMenu_->close();
      chosen->trigger();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace porteno
