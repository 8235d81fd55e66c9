// The player's choices kept between runs.
#pragma once

#include <QString>

namespace porteno {

// One INI file: the user's config folder's porteno/porteno.conf unless a
// path is given. A missing, unreadable or garbled file reads as the defaults.
// The file is never opened in a way that can block (a FIFO in its place) and
// never read past a small size, and it is written whole or not at all.
class Settings {
 public:
  Settings();
  explicit Settings(QString path);

  // $XDG_CONFIG_HOME/porteno/porteno.conf, or ~/.config/porteno/porteno.conf
  // where that variable is unset, empty or not an absolute path; ~ is $HOME, or the
  // password database's home folder where HOME is unset or relative. Empty when
  // there is no home folder at all: nothing is read, and a save fails.
  static QString defaultPath();

  struct Reading {
    bool marks = false;
    // Why a file that is there was not used: empty when it read well or is missing.
    QString problem;
  };
  Reading read() const;
  bool marks() const { return read().marks; }
  // False when the file could not be written; the choice then lasts this run only,
  // and saveError() says why.
  bool setMarks(bool on);
  const QString& saveError() const { return saveError_; }

  const QString& path() const { return path_; }

 private:
  QString path_;
  QString saveError_;
};

// "porteno: TEXT" on stderr.
void sayOnStderr(const QString& text);

}  // namespace porteno
