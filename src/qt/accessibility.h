// What a screen reader learns of the game: names for every control, the
// board's blocks as children, menu items without their access-key markers.
#pragma once

#include <QAccessibleWidget>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

#include "forms/texts.h"
#include "game/form1.h"
#include "play/speech.h"

namespace game {
class CutCursor;
}  // namespace game
namespace play {
class Play;
}  // namespace play

namespace porteno {

class CongratsDialog;
class MainWindow;

// A text of the table with %1, %2... filled in.
QString accessibleText(const forms::TextTable& texts, const char* key, const QStringList& args = {});

// The board: a canvas whose first children are the blocks in slot order,
// then the controls on it, then its line of news.
class BoardAccessible : public QAccessibleWidget {
 public:
  BoardAccessible(QWidget* view, const game::Form1& form, const forms::TextTable& texts);
  ~BoardAccessible() override;

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  QAccessibleInterface* focusChild() const override;

  int blockCount() const;
  // The block interface of `slot`, made on first use.
  QAccessibleInterface* block(int slot) const;
  // Says `text` at once: the focus moves to a new line of news holding it.
  // Qt 6.4 sends name and description changes with the object in place of
  // the text, which Orca cannot speak; a focus move it reads in full. Each
  // piece of news is an object of its own: Orca says nothing when the focus
  // moves to the object it last spoke, which a reused line may still be.
  void tell(const QString& text);
  // The latest news, in focus while the board has it.
  bool isNewsInFocus(const QAccessibleInterface* line) const;
  const game::Form1& form() const { return form_; }
  const forms::TextTable& texts() const { return texts_; }

 private:
  const game::Form1& form_;
  const forms::TextTable& texts_;
  QAccessibleInterface* newsLine() const;

  mutable std::vector<QAccessible::Id> blocks_;
  // The latest line of news and the one before, which a reader may still be
  // asking about; older ones are gone.
  QAccessible::Id news_ = 0;
  QAccessible::Id previousNews_ = 0;
  QString told_;
};

// Keeps the names in step with the game and tells the screen reader what
// changed; the words are the play layer's.
class Accessibility : public QAccessible::ActivationObserver {
 public:
  Accessibility(MainWindow& window, play::Play& play, const forms::TextTable& texts);
  ~Accessibility() override;
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;
  // After every handler.
  void refresh();
  void accessibilityActiveChanged(bool active) override;

  // What a reader says at once. Qt 6.4 sends a description change with the
  // object in place of the text, which Orca cannot speak, while it speaks a
  // name change of the object in focus: the board's name carries the news.
  void announce(QString text);
  void say(const std::string& words);
  // The block under the cursor, where on it the cursor is and how a cut there
  // would go, once the cursor rests.
  void sayCursor(const game::CutCursor& cursor);
  // How long the cursor rests before it is told, in milliseconds.
  static constexpr int kCursorPause = 150;
  // The key help goes from the board's description once the player has pressed a key.
  void keyPressed();
  // The board has the keys again: news that came while it had not is told now.
  void focusReturned();
  // What the par's follower knows of the position in play; `settled` when
  // nothing more will come. A cut's news waits for it.
  void parChanged(const play::ParResult& result, bool settled);

 private:
  struct BlockText {
    QString name;
    QString description;
  };
  void nameStaticParts();
  void prime();
  void setBoardDescription();
  void sayCursorNow();

  MainWindow& window_;
  play::Play& play_;
  const forms::TextTable& texts_;
  play::Speech speech_;
  // The key of this window's board among the boards' text tables.
  const QObject* board_;
  std::array<QPointer<QWidget>, 6> figures_{};
  std::array<QPointer<QWidget>, 6> swatches_{};
  std::vector<BlockText> blocks_;
  bool primed_ = false;
  QString boardKeys_;
  QString boardDescription_;
  bool keysHeard_ = false;
  QString pending_;
  QTimer cursorNews_;
  QPoint cursorAt_;
  // A cut's news waits for the par this long at most.
  QTimer parWait_;
  play::ParResult par_;
  // What the widgets' names were last made from.
  struct Seen {
    bool valid = false;
    std::array<std::string, 6> figures;
    std::array<bool, 6> inBand{};
    bool hidden = false;
    std::array<const QWidget*, 6> figureWidgets{};
    std::array<const QWidget*, 6> swatchWidgets{};
    int next = -1;
    int blocks = -1;
    std::string status;
  } seen_;
};

// The dialog's caption and the words of its picture.
void nameDialog(CongratsDialog* dialog, const forms::TextTable& texts);

// Installs the interfaces above for every window; once per program.
void installAccessibleFactory();

}  // namespace porteno
