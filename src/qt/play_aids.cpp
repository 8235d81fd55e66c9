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
    : QObject(&window), window_(window), texts_(texts), settings_(std::move(settings)) {
  installAccessibleFactory();
  marks_ = new ColourMarks(window.form(), window.view());
  marks_->stackUnder(window.titlePicture());
  keyboard_ = new KeyboardPlay(window);
  // Goes with the aids, before the window's widgets it filters.
  keyboard_->setParent(this);
  keyboard_->toggleMarks = [this] { toggleMarks(); };
  accessibility_ = std::make_unique<Accessibility>(window, texts);
  const Settings::Reading reading = settings_.read();
  if (!reading.problem.isEmpty())
    sayOnStderr(QStringLiteral("ignoring the settings file '%1' (%2): the colour marks start off")
                    .arg(settings_.path(), reading.problem));
  marks_->setOn(reading.marks);
}

PlayAids::~PlayAids() = default;

void PlayAids::refresh() {
  marks_->refresh();
  accessibility_->refresh();
}

void PlayAids::toggleMarks() {
  marks_->setOn(!marks_->on());
  if (settings_.setMarks(marks_->on()) || saveFailureTold_) return;
  // Once a run: the next presses would fail the same way.
  saveFailureTold_ = true;
  sayOnStderr(
      QStringLiteral("cannot save the colour marks in '%1' (%2): the choice lasts until the game ends")
          .arg(settings_.path(), settings_.saveError()));
  // On the board, which has the keyboard focus: the reader gets it as the focus's new description.
  QWidget* board = window_.view();
  const QString notice = accessibleText(texts_, "a11y_marks_unsaved");
  if (!board->accessibleDescription().endsWith(notice))
    board->setAccessibleDescription(board->accessibleDescription() + notice);
}

void installDialogAids(CongratsDialog* dialog) {
  installDialogKeys(dialog);
  nameDialog(dialog, forms::TextTable::builtIn());
}

}  // namespace porteno
