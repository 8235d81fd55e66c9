// The player's choices kept between runs.
#pragma once

#include <QString>

namespace porteno {

// One INI file: the user's config folder's porteno/porteno.conf unless a
// path is given. A missing, unreadable or garbled file reads as the defaults.
class Settings {
 public:
  Settings();
  explicit Settings(QString path);

  bool marks() const;
  // False when the file could not be written; the choice then lasts this run only.
  bool setMarks(bool on);

  const QString& path() const { return path_; }

 private:
  QString path_;
};

}  // namespace porteno
