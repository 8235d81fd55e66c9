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

// Joins the keyboard play, the colour marks and the screen reader's view around one shared
// play::Play. A key's reply comes in through a callback, and replied() turns it into saved marks,
// a refresh, a cursor cue and spoken words. The layer is made first because the other three are
// built from it. The marks start as the settings file has them.
PlayAids::PlayAids(MainWindow& window, const forms::TextTable& texts, Settings settings)
    : QObject(&window), window_(window), texts_(texts), settings_(std::move(settings)) {
  installAccessibleFactory();
  play_ = std::make_unique<play::Play>(window.form(), texts);
  marks_ = new ColourMarks(*play_, window.view());
  marks_->stackUnder(window.titlePicture());
  keyboard_ = new KeyboardPlay(window, *play_);
  // Goes with the aids, before the window's widgets it filters.
  keyboard_->setParent(this);
  accessibility_ = std::make_unique<Accessibility>(window, *play_, texts);
  // The callbacks reach through accessibility_, so they are set only once it exists.
  keyboard_->replied = [this](const play::Reply& reply) { replied(reply); };
  keyboard_->keyHeard = [this] { accessibility_->keyPressed(); };
  keyboard_->focusGained = [this] { accessibility_->focusReturned(); };
  const Settings::Reading reading = settings_.read();
  if (!reading.problem.isEmpty())
    sayOnStderr(QStringLiteral("ignoring the settings file '%1' (%2): the colour marks start off")
                    .arg(settings_.path(), reading.problem));
  marks_->setOn(reading.marks);
}

PlayAids::~PlayAids() = default;

void PlayAids::refresh() {
  marks_->refresh();
  keyboard_->refresh();
  accessibility_->refresh();
}

void PlayAids::announce(const QString& text) { accessibility_->announce(text); }

void PlayAids::parChanged(const play::ParResult& result, bool settled) {
  accessibility_->parChanged(result, settled);
}

void PlayAids::replied(const play::Reply& reply) {
  QString said = QString::fromStdString(reply.words);
  // The words about a failed save join the reply's own, so that both go out in one announcement.
  if (reply.marksChanged) said += keepMarks(play_->marksOn());
  if (reply.overlayChanged) marks_->refresh();
  if (reply.cursorMoved) accessibility_->sayCursor(keyboard_->cursor());
  if (!said.isEmpty()) accessibility_->announce(said);
}

void PlayAids::startWithMarks() {
  // Marks already on need no second save. The text for the reader is dropped here, while stderr
  // still gets its line.
  if (!marks_->on()) (void)keepMarks(true);
}

QString PlayAids::keepMarks(bool on) {
  marks_->setOn(on);
  // The marks change on screen before the save, so a failed save leaves the choice in force for
  // this run.
  const bool saved = settings_.setMarks(on);
  // Once a run: the next presses would fail the same way.
  if (saved || saveFailureTold_) return {};
  saveFailureTold_ = true;
  sayOnStderr(
      QStringLiteral("cannot save the colour marks in '%1' (%2): the choice lasts until the game ends")
          .arg(settings_.path(), settings_.saveError()));
  return accessibleText(texts_, "a11y_marks_unsaved");
}

void installDialogAids(CongratsDialog* dialog) {
  installDialogKeys(dialog);
  nameDialog(dialog, forms::TextTable::builtIn());
}

}  // namespace porteno
