// Form1's window: the menu bar, the drawing surface and the controls on it.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "forms/random.h"
#include "forms/texts.h"
#include "game/form1.h"
#include "qt/control_widgets.h"
#include "qt/qt_host.h"

class QAction;
class QMenu;

namespace porteno {

class LabelWidget;
class ModelSubscription;
class PlayAids;
class PictureWidget;
class Results;
class ShapeWidget;
class SurfaceView;

// The game and its host, a base of the window so that they are destroyed
// only after the window's widgets, which mirror the game's models to the end.
struct GameStorage {
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<game::Form1> form_;
};

class MainWindow : private GameStorage, public QMainWindow {
 public:
  explicit MainWindow(forms::RandomSource& random,
                      const forms::TextTable& texts = forms::TextTable::builtIn());
  ~MainWindow() override;

  game::Form1& form() { return *form_; }
  QtHost& host() { return *host_; }
  SurfaceView* view() const { return view_; }
  QMenu* gameMenu() const { return gameMenu_; }
  QMenu* optionMenu() const { return optionMenu_; }
  QAction* startAction() const { return start_; }
  QAction* endAction() const { return end_; }
  QAction* numericAction() const { return numeric_; }
  QAction* aboutAction() const { return about_; }
  LabelWidget* statusLabel() const { return label2_; }
  PictureWidget* titlePicture() const { return image2_; }
  PlayAids* playAids() const { return aids_.get(); }
  // The results and records, fed after every handler; replaced by a test's own.
  Results* results() const { return results_.get(); }
  void setResults(std::unique_ptr<Results> results);

  // Copies what the last handler drew to the screen.
  void syncSurface();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus(const forms::TextTable& texts);
  void buildControls();
  // Resize, minimize and restore all reach the game as one notification;
  // repeats of the same size and state are dropped.
  void notifyResize();
  template <typename Handler>
  void run(Handler handler);

  SurfaceView* view_ = nullptr;
  QMenu* gameMenu_ = nullptr;
  QMenu* optionMenu_ = nullptr;
  QAction* start_ = nullptr;
  QAction* end_ = nullptr;
  QAction* numeric_ = nullptr;
  QAction* about_ = nullptr;
  QPointer<LabelWidget> label2_;
  QPointer<PictureWidget> image2_;
  std::unique_ptr<ModelSubscription> numericMark_;
  // Its filters read the window: it goes before the widgets do.
  std::unique_ptr<PlayAids> aids_;
  std::unique_ptr<Results> results_;
  bool reported_ = false;
  QSize reportedSize_;
  bool reportedMinimized_ = false;
};

// The label face: the game's own family first, then installed Japanese Gothics.
QFont labelFont();

}  // namespace porteno
