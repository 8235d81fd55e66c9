// The aids added on top of the game: keyboard play, colour marks and the
// screen reader's view. Hidden until used; they never draw into the board.
#pragma once

#include <QObject>

#include <memory>

#include "forms/texts.h"
#include "play/play.h"
#include "qt/settings.h"

namespace porteno {

class Accessibility;
class ColourMarks;
class CongratsDialog;
class KeyboardPlay;
class MainWindow;

class PlayAids : public QObject {
 public:
  PlayAids(MainWindow& window, const forms::TextTable& texts, Settings settings = Settings());
  ~PlayAids() override;

  // After every handler, so the marks and names follow at once.
  void refresh();
  // The marks on from the start, and kept on for later runs, as M would keep them.
  void startWithMarks();
  // Said at once by a screen reader.
  void announce(const QString& text);
  // What the par's follower knows of the position in play, for the news.
  void parChanged(const play::ParResult& result, bool settled);

  play::Play& layer() const { return *play_; }
  KeyboardPlay& keyboard() const { return *keyboard_; }
  ColourMarks& marks() const { return *marks_; }
  const Settings& settings() const { return settings_; }

 private:
  MainWindow& window_;
  const forms::TextTable& texts_;
  Settings settings_;
  bool saveFailureTold_ = false;
  // Shows and saves the marks; returns what a reader is told of it beyond the layer's words.
  QString keepMarks(bool on);
  // The marks, the cues and the words of a key's reply.
  void replied(const play::Reply& reply);
  std::unique_ptr<play::Play> play_;
  KeyboardPlay* keyboard_ = nullptr;
  ColourMarks* marks_ = nullptr;
  std::unique_ptr<Accessibility> accessibility_;
};

// The dialog's keys and names.
void installDialogAids(CongratsDialog* dialog);

}  // namespace porteno
