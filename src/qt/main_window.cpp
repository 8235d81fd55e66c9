// Form1's window: the menu bar, the drawing surface and the controls on it.
#include "qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QWindowStateChangeEvent>

#include <string>

#include "qt/controls.h"
#include "qt/menu_style.h"
#include "qt/pictures.h"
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

// Half-width katakana access keys, and the full-width forms an input method
// types for them, mapped to the Latin key they stand beside.
QChar latinForKana(const QString& typed) {
  static const struct {
    const char16_t* kana;
    char latin;
  } kKeys[] = {{u"ｹケ", 'G'}, {u"ｽス", 'S'}, {u"ｴエ", 'X'}, {u"ｵオ", 'O'}, {u"ｱア", 'A'}};
  if (typed.size() != 1) return {};
  for (const auto& key : kKeys) {
    if (QStringView(key.kana).contains(typed.at(0))) return QChar(key.latin);
  }
  return {};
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

MainWindow::MainWindow(forms::RandomSource& random, const forms::TextTable& texts)
    : host_(this, text(texts, "form2_caption")), form_(std::make_unique<game::Form1>(host_, random, texts)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(text(texts, "caption"));
  setWindowIcon(QIcon(QPixmap::fromImage(picture(forms::Picture::Icon))));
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
  host_.aboutToShowDialog = [this] { syncSurface(); };
  host_.activatedInside = [this] { form_->Form_Activate(); syncSurface(); };
  view_->pressed = [this](int button, int shift, double x, double y) {
    run([&] { form_->Form_MouseDown(button, shift, x, y); });
  };
  view_->resized = [this](int, int) { notifyResize(); };

  // Start-up runs before the window first shows; the first resize then lays out the puzzle.
  resize(sizeHint());
  form_->Form_Load();
}

MainWindow::~MainWindow() {
  // The widgets on the view refer to the game's control models: they go
  // first, while the game still exists.
  delete view_;
}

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

  // The game owns the check mark: Qt's own toggle is undone and the game decides.
  form_->z_numeric.changed = [this] { numeric_->setChecked(form_->z_numeric.checked()); };
  connect(start_, &QAction::triggered, this, [this] { run([&] { form_->z_start_Click(); }); });
  connect(end_, &QAction::triggered, this, [this] { run([&] { form_->z_end_Click(); }); });
  connect(numeric_, &QAction::triggered, this, [this] {
    numeric_->setChecked(form_->z_numeric.checked());
    run([&] { form_->z_numeric_Click(); });
  });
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
  for (int i = 0; i < 2; ++i) new PictureWidget(f.Image1[static_cast<std::size_t>(i)], view_);
  for (int i = 0; i < 6; ++i) {
    auto* label = new LabelWidget(f.Label1[static_cast<std::size_t>(i)], Qt::AlignRight | Qt::AlignVCenter, view_);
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

void MainWindow::syncSurface() { view_->sync(); }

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
    const QChar latin = latinForKana(event->text());
    if (latin == QLatin1Char('G')) {
      menuBar()->setActiveAction(gameMenu_->menuAction());
      return;
    }
    if (latin == QLatin1Char('O')) {
      menuBar()->setActiveAction(optionMenu_->menuAction());
      return;
    }
    if (latin == QLatin1Char('A')) {
      about_->trigger();
      return;
    }
  }
  QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gameMenu_ && event->type() == QEvent::KeyPress) {
    const QChar latin = latinForKana(static_cast<QKeyEvent*>(event)->text());
    QAction* chosen = latin == QLatin1Char('S') ? start_ : latin == QLatin1Char('X') ? end_ : nullptr;
    if (chosen) {
      gameMenu_->close();
      chosen->trigger();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace porteno
