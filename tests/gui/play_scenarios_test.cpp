// The play scenarios of tests/scenarios on the desktop: the same keys,
// clicks and pointer moves as real events, and the desktop carrying out what
// the layer gave back (cursor, guide, pixels, beeps, title, dialog, game).
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <map>

#include <sstream>

#include "aids_support.h"
#include "auto_player.h"
#include "forms/colours.h"
#include "qt/colour_marks.h"
#include "qt/congrats_dialog.h"
#include "qt/control_widgets.h"
#include "qt/surface_view.h"
#include "scenario.h"

namespace gui_testing {
namespace {

using testing_support::Scenario;
using testing_support::ScenarioStep;

// Keys without a case of their own all arrive as A. Enter becomes Key_Return, the main keyboard's
// key, not the keypad's Key_Enter.
Qt::Key qtKey(play::Key key) {
  switch (key) {
    case play::Key::Left:
      return Qt::Key_Left;
    case play::Key::Right:
      return Qt::Key_Right;
    case play::Key::Up:
      return Qt::Key_Up;
    case play::Key::Down:
      return Qt::Key_Down;
    case play::Key::Space:
      return Qt::Key_Space;
    case play::Key::Enter:
      return Qt::Key_Return;
    case play::Key::Escape:
      return Qt::Key_Escape;
    case play::Key::Home:
      return Qt::Key_Home;
    case play::Key::F1:
      return Qt::Key_F1;
    case play::Key::C:
      return Qt::Key_C;
    case play::Key::F:
      return Qt::Key_F;
    case play::Key::G:
      return Qt::Key_G;
    case play::Key::H:
      return Qt::Key_H;
    case play::Key::M:
      return Qt::Key_M;
    case play::Key::N:
      return Qt::Key_N;
    case play::Key::Q:
      return Qt::Key_Q;
    case play::Key::P:
      return Qt::Key_P;
    case play::Key::R:
      return Qt::Key_R;
    case play::Key::D:
      return Qt::Key_D;
    default:
      return Qt::Key_A;
  }
}

// The marks are a saved setting: each scenario starts, and leaves, with none saved.
void forgetSettings() {
  // A missing file only makes the remove return false, which is ignored, so a run that saved
  // nothing needs no special case.
  QFile::remove(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/porteno/porteno.conf"));
}

// Replays one scenario against a real main window. The steps run from a single loop that can be
// entered twice: a step that brings up the modal dialog does not return until the dialog closes,
// so the dialogShown hook runs the following steps from inside it. Both levels advance the same
// next_. If step 2 opens the dialog and step 4 closes it, the inner loop runs 3 and 4, and the
// outer one resumes at 5.
class DesktopRun {
 public:
  // The settings go before the window is built, so it cannot pick up what an earlier run saved.
  // The hooks are set once the window is active, so only beeps from then on are counted.
  DesktopRun(std::uint64_t seed, const Scenario& scenario) : random_(seed), scenario_(scenario) {
    forgetSettings();
    window_ = std::make_unique<porteno::MainWindow>(random_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->host().beeped = [this] { ++beeps_; };
    window_->host().dialogShown = [this](porteno::CongratsDialog* up) {
      // The dialog is modal: the steps after the one that brought it go on
      // inside its loop until one closes it; the rest once its loop returned.
      dialog_ = up;
      // dialogSeen_ stays set for the rest of the run and ends the loop in solve(), while inside_
      // holds only as long as the steps run nested.
      dialogSeen_ = inside_ = true;
      runFrom(next_);
      inside_ = false;
      // Reached with the dialog still up when the steps ran out. The failure is recorded and the
      // form clicked, since the modal loop would otherwise go on waiting.
      if (dialogUp()) {
        ADD_FAILURE() << scenario_.name << ": the scenario left the dialog up";
        up->form().Form_Click();
      }
    };
  }
  ~DesktopRun() {
    // The hooks capture this object, so they are cleared before the window goes down. The settings
    // are removed last, to catch anything written while it closes.
    window_->host().dialogShown = nullptr;
    window_->host().beeped = nullptr;
    window_.reset();
    forgetSettings();
  }

  void run() { runFrom(0); }

 private:
  // The QPointer turns null when the dialog is destroyed, so this can still be asked afterwards.
  bool dialogUp() const { return dialog_ && dialog_->isVisible(); }

  void runFrom(std::size_t first) {
    for (next_ = first; next_ < scenario_.steps.size();) {
      // next_ moves on before the step runs, because the step may open the dialog and the nested
      // loop must start at the step after it.
      const ScenarioStep& s = scenario_.steps[next_++];
      const std::string failed = step(s);
      EXPECT_EQ(failed, "") << scenario_.file << ":" << s.line << ": " << s.verb << " " << s.rest;
      // Only the nested loop leaves here: returning to the hook lets the dialog's own loop end. By
      // the time the outer loop gets here, inside_ is false again.
      if (inside_ && !dialogUp()) return;
    }
  }

  porteno::MainWindow& w() { return *window_; }
  game::Form1& form() { return window_->form(); }
  // Scenario positions are relative to the view, but the mouse events go to the top-level window,
  // so they are mapped first.
  QPoint top(QPoint view) { return w().view()->mapTo(&w(), view); }

  void keyEvent(const play::KeyPress& p) {
    Qt::KeyboardModifiers mods;
    if (p.shift) mods |= Qt::ShiftModifier;
    if (p.ctrl) mods |= Qt::ControlModifier;
    if (p.alt) mods |= Qt::AltModifier;
    QWidget* target = dialogUp() ? static_cast<QWidget*>(dialog_.data()) : QApplication::focusWidget();
    if (!target) target = w().view();
    // QTest::keyClick makes a press and a release without the auto-repeat flag, so a held key is
    // built by hand as a lone press.
    if (p.autoRepeat) {
      QKeyEvent held(QEvent::KeyPress, qtKey(p.key), mods, QString::fromStdString(p.text), true);
      QApplication::sendEvent(target, &held);
      return;
    }
    // The target only picks the window here; Qt then routes the key within it as it would a real
    // one.
    QTest::keyClick(target->window()->windowHandle(), qtKey(p.key), mods);
  }

  // Returns an empty string when the step went well, otherwise the reason, which runFrom reports
  // with the scenario's file and line.
  std::string step(const ScenarioStep& s) {
    const std::vector<std::string>& a = s.args;
    if (s.verb == "key") {
      const std::optional<play::KeyPress> press = testing_support::keyOf(s);
      if (!press) return "unreadable key";
      // Only keys and clicks renew this baseline, so "expect beeps" counts from the last of them,
      // even with moves in between. With 3 beeps before a key and 4 after it, the count is 1.
      beepsBefore_ = beeps_;
      keyEvent(*press);
    } else if (s.verb == "click") {
      beepsBefore_ = beeps_;
      const QPoint at(std::stoi(a.at(0)), std::stoi(a.at(1)));
      const Qt::MouseButton button = a.size() > 2 && a[2] == "right" ? Qt::RightButton : Qt::LeftButton;
      QTest::mouseClick(w().windowHandle(), button, {}, top(at));
    } else if (s.verb == "move") {
      const QPoint at(std::stoi(a.at(0)), std::stoi(a.at(1)));
      if (a.size() > 2 && a[2] == "still") {
        // A move the window system makes up: the pointer has not moved on the screen.
        QMouseEvent still(QEvent::MouseMove, QPointF(at), QPointF(w().view()->mapToGlobal(at)),
                          QPointF(QCursor::pos()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent straight to the view, which leaves QCursor::pos() as it was; a QTest move would
        // shift the pointer.
        QApplication::sendEvent(w().view(), &still);
      } else {
        QTest::mouseMove(w().windowHandle(), top(at));
        // Lets the move be delivered before the next step looks at its effect.
        QApplication::processEvents();
      }
    } else if (s.verb == "leave") {
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(w().view(), &leave);
    } else if (s.verb == "status") {
      clickOn(w().statusLabel());
    } else if (s.verb == "numeric") {
      w().numericAction()->trigger();
    } else if (s.verb == "solve") {
      return solve();
    } else if (s.verb == "expect") {
      return expect(s);
    } else {
      return "unknown step " + s.verb;
    }
    return {};
  }

  void clickOn(QWidget* widget) {
    QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {}, widget->mapTo(&w(), widget->rect().center()));
  }

  // Plays cut by cut until the dialog has been seen. The last Return key comes back only after the
  // dialog has closed, by which time the nested loop has already run the steps in between.
  std::string solve() {
    for (int cut = 0; cut < 190 && !dialogSeen_; ++cut) {
      const auto at = testing_support::nextCut(form());
      if (!at) return "the auto player is stuck";
      QTest::mouseMove(w().windowHandle(), top(QPoint(at->first, at->second)));
      QApplication::processEvents();
      QTest::keyClick(w().windowHandle(), Qt::Key_Space);
      // The winning cut opens the dialog, whose loop runs the steps after this one.
      QTest::keyClick(w().windowHandle(), Qt::Key_Return);
    }
    return dialogSeen_ ? std::string() : "not solved";
  }

  std::string expect(const ScenarioStep& s) {
    const std::vector<std::string>& a = s.args;
    if (a.empty()) return "empty expectation";
    const std::string& what = a[0];
    // The rest of the line after the first word and its space: "cursor 120 45" gives "120 45",
    // compared as text below.
    const std::string value = s.rest.size() > what.size() ? s.rest.substr(what.size() + 1) : std::string();
    std::ostringstream out;
    const game::CutCursor& c = cursorOf(w());
    porteno::PlayAids& aids = *w().playAids();
    if (what == "cursor") {
      porteno::CursorMark* mark = aids.keyboard().cursorMark();
      if (value == "hidden") {
        // The game's cursor and the widget that draws it must both be hidden.
        if (c.visible() || mark->isVisible()) out << "cursor shows";
      } else if (!c.visible() || std::to_string(c.x()) + " " + std::to_string(c.y()) != value) {
        out << "cursor " << (c.visible() ? std::to_string(c.x()) + " " + std::to_string(c.y()) : "hidden");
      } else if (!mark->isVisible() || mark->geometry().center() != QPoint(c.x(), c.y())) {
        out << "the crosshair is not on the cursor";
      }
    } else if (what == "beeps") {
      if (beeps_ - beepsBefore_ != std::stoi(value)) out << "beeps " << beeps_ - beepsBefore_;
    } else if (what == "title") {
      // The widget is tested but the message tells the form's own flag, so "title up" where up was
      // expected means the widget did not follow the form.
      if ((value == "up") != w().titlePicture()->isVisible())
        out << "title " << (form().Image2.visible() ? "up" : "down");
    } else if (what == "dialog") {
      const bool up = dialogUp();
      if ((value == "up") != up) out << "dialog " << (up ? "up" : "down");
    } else if (what == "blocks") {
      if (form().BlocksInUse() != std::stoi(value)) out << "blocks " << form().BlocksInUse();
    } else if (what == "figures") {
      if ((value == "shown") != w().numericAction()->isChecked()) out << "figures menu mark wrong";
    } else if (what == "marks" || what == "cues") {
      const bool on = what == "marks" ? aids.marks().on() : aids.marks().cuesOn();
      if ((value == "on") != on) out << what << " " << (on ? "on" : "off");
      if (what == "marks" && aids.marks().isVisible() != on) out << "the marks' widget does not follow";
    } else if (what == "guide-on") {
      if ((value == "on") != aids.keyboard().guideOn()) out << "guide";
    } else if (what == "guide") {
      const play::Guide g = aids.layer().guide();
      porteno::CutGuide* widget = aids.keyboard().cutGuide();
      if (value == "hidden" ? widget->isVisible() : !widget->isVisible()) out << "guide widget";
      // The position is compared only while the layer shows a guide, as otherwise there is no
      // block to match.
      if (g.shown && widget->geometry() != QRect(g.block.left, g.block.top, g.block.width, g.block.height))
        out << "guide widget not on the block";
    } else if (what == "pixel") {
      // What reaches the screen there: the overlay's colour, where it has one.
      if (a.at(3) != ".") {
        const QImage shot = grabbed(w().view());
        const QRgb want = rgbOf(std::stoi(a.at(3), nullptr, 16));
        const QRgb now = shot.pixel(std::stoi(a.at(1)), std::stoi(a.at(2)));
        if (now != want) out << "pixel " << hex(now).toStdString();
      }
    } else if (what == "overlay") {
      // Every pixel of the layer's overlay reaches the screen in the fill's colour.
      const QImage shot = grabbed(w().view());
      // Keyed by x and y. A later fill overwrites an earlier one, so where two overlap only the
      // upper colour is compared with the screen.
      std::map<std::pair<int, int>, std::uint8_t> top;
      for (const play::Fill& f : aids.layer().overlay()) {
        for (int y = f.y; y < f.y + f.height; ++y)
          for (int x = f.x; x < f.x + f.width; ++x) top[{x, y}] = f.colour;
      }
      int wrong = 0;
      for (const auto& [at, colour] : top) {
        if (shot.pixel(at.first, at.second) == rgbOf(colour)) continue;
        // Names the first three differing pixels and counts the rest, which keeps the message
        // short when a whole fill is off.
        if (++wrong <= 3)
          out << "pixel " << at.first << "," << at.second << " "
              << hex(shot.pixel(at.first, at.second)).toStdString() << "; ";
      }
      // With no fills the loop above compares nothing, so an empty overlay has to count as a
      // failure of its own.
      if (top.empty()) out << "no overlay";
      if (wrong > 0) out << wrong << " of " << top.size() << " overlay pixels differ";
    }
    // The reply's command, its words and the news are the layer's: its own test checks them.
    return out.str();
  }

  // Declared before window_, which is built on it, and so destroyed after it.
  FixedRandom random_;
  // A reference: the scenario must outlive the run, as the test's list does.
  const Scenario& scenario_;
  std::unique_ptr<porteno::MainWindow> window_;
  QPointer<porteno::CongratsDialog> dialog_;
  std::size_t next_ = 0;
  bool inside_ = false;
  bool dialogSeen_ = false;
  int beeps_ = 0;
  int beepsBefore_ = 0;
};

TEST(PlayScenariosOnTheDesktop, EachScenarioIsCarriedOutAsTheLayerSays) {
  const std::vector<Scenario> scenarios = testing_support::readScenarios(testing_support::scenarioFolder());
  ASSERT_FALSE(scenarios.empty());
  int replayed = 0;
  for (const Scenario& sc : scenarios) {
    if (!sc.replayedBy("desktop")) continue;
    SCOPED_TRACE(sc.name);
    // A new run for each scenario, so window, seed and beep count start afresh.
    DesktopRun run(sc.seed, sc);
    run.run();
    ++replayed;
  }
  // Without this the test would pass if no scenario were marked for the desktop.
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace gui_testing
