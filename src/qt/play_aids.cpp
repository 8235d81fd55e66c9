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
  keyboard_->toggleCues = [this] { toggleCues(); };
  accessibility_ = std::make_unique<Accessibility>(window, texts);
  keyboard_->cursorMoved = [this] { accessibility_->sayCursor(keyboard_->cursor()); };
  keyboard_->refused = [this](game::Refusal why) { accessibility_->sayRefusal(why); };
  keyboard_->helpAsked = [this] { accessibility_->sayKeys(); };
  keyboard_->guideToggled = [this](bool on) { accessibility_->say(on ? "a11y_guide_on" : "a11y_guide_off"); };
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

void PlayAids::toggleMarks() { accessibility_->announce(keepMarks(!marks_->on())); }

void PlayAids::startWithMarks() {
  if (!marks_->on()) (void)keepMarks(true);
}

QString PlayAids::keepMarks(bool on) {
  marks_->setOn(on);
  const bool saved = settings_.setMarks(on);
  QString said = accessibleText(texts_, on ? "a11y_marks_on" : "a11y_marks_off");
  // Once a run: the next presses would fail the same way.
  if (!saved && !saveFailureTold_) {
    saveFailureTold_ = true;
    sayOnStderr(
        QStringLiteral("cannot save the colour marks in '%1' (%2): the choice lasts until the game ends")
            .arg(settings_.path(), settings_.saveError()));
    said += accessibleText(texts_, "a11y_marks_unsaved");
  }
  return said;
}

void PlayAids::toggleCues() {
  const bool on = !marks_->cuesOn();
  marks_->setCuesOn(on);
  // Cues are shown with the marks: turning them on brings the marks.
  if (on && !marks_->on()) {
    toggleMarks();
    return;
  }
  accessibility_->say(on ? "a11y_cues_on" : "a11y_cues_off");
}

void installDialogAids(CongratsDialog* dialog) {
  installDialogKeys(dialog);
  nameDialog(dialog, forms::TextTable::builtIn());
}

}  // namespace porteno
