// The player's records kept in a file beside the settings file.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "play/records.h"
#include "qt/small_file.h"

namespace porteno {

// The records file: read once at the start, then before each change again, so
// that two games running at once both keep what they add. A file that is not
// a small regular file, or is garbled, reads as no records and is replaced at
// the next change; a line that cannot be read is dropped, the others kept.
class RecordsStore {
 public:
  // Well above the largest file the records' bound allows (under 45 kB).
  static constexpr qint64 kLimit = 1 << 16;

  // The settings folder's "records"; empty when there is no home folder.
  static QString defaultPath();

  // Reads the file now. An empty path keeps the records for this run only.
  explicit RecordsStore(QString path);

  const play::Records& records() const { return records_; }
  const QString& path() const { return path_; }
  // Why the file at the start was not read whole, for one line on stderr; empty when it was.
  const QString& readProblem() const { return readProblem_; }

  // Applies `change` to the records as the file now holds them and saves.
  // False when the save failed: the change then holds for this run only,
  // and saveError() says why; firstFailure() is true only the first time.
  bool change(const std::function<void(play::Records&)>& change);
  const QString& saveError() const { return saveError_; }
  bool firstFailure() const { return firstFailure_; }

 private:
  QString path_;
  play::Records records_;
  QString readProblem_;
  QString saveError_;
  bool failedBefore_ = false;
  bool firstFailure_ = false;
};

}  // namespace porteno
