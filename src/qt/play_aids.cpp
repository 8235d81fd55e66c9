// The aids added on top of the game: keyboard play, colour marks and the
// screen reader's view. Hidden until used; they never draw into the board.
#include "qt/play_aids.h"

#include "qt/accessibility.h"
#include "qt/colour_marks.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/keyboard_play.h"
#include "qt/main_window.h"
#include "qt/surface_view.h"

namespace porteno {

PlayAids::PlayAids(MainWindow& window, const forms::TextTable& texts, Settings settings)
    : QObject(&window), settings_(std::move(settings)) {
  installAccessibleFactory();
  marks_ = new ColourMarks(window.form(), window.view());
  marks_->stackUnder(window.titlePicture());
  keyboard_ = new KeyboardPlay(window);
  // Goes with the aids, before the window's widgets it filters.
  keyboard_->setParent(this);
  keyboard_->toggleMarks = [this] { toggleMarks(); };
  accessibility_ = std::make_unique<Accessibility>(window, texts);
  marks_->setOn(settings_.marks());
}

PlayAids::~PlayAids() = default;

void PlayAids::refresh() {
  marks_->refresh();
  accessibility_->refresh();
}

void PlayAids::toggleMarks() {
  marks_->setOn(!marks_->on());
  settings_.setMarks(marks_->on());
}

void installDialogAids(CongratsDialog* dialog) {
  installDialogKeys(dialog);
  nameDialog(dialog, forms::TextTable::builtIn());
}

}  // namespace porteno
