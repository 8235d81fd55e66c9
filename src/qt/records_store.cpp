// The player's records kept in a file beside the settings file.
#include "qt/records_store.h"

#include <QFile>
#include <QFileInfo>

#include <string>

#include "qt/settings.h"
#include "qt/small_file.h"

namespace porteno {

// Derives the records' path from the settings' path, loads the file into records_ and rewrites it
// whole at each change. A failed read or save becomes text for the caller to report; nothing is
// printed here.
QString RecordsStore::defaultPath() {
  const QString settings = Settings::defaultPath();
  if (settings.isEmpty()) return QString();
  return QFileInfo(settings).absolutePath() + QStringLiteral("/records");
}

RecordsStore::RecordsStore(QString path) : path_(std::move(path)) {
  if (path_.isEmpty()) return;
  const SmallFile file = readSmallFile(path_, kLimit);
  if (!file.problem.isEmpty()) {
    readProblem_ = file.problem;
    return;
  }
  const play::Records::Reading reading = play::Records::parse(
      std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
  if (reading.garbled) {
    readProblem_ = QStringLiteral("garbled");
  } else if (reading.badLines > 0) {
    readProblem_ = reading.badLines == 1 ? QStringLiteral("a line garbled")
                                         : QStringLiteral("%1 lines garbled").arg(reading.badLines);
  }
  records_ = reading.records;
}

bool RecordsStore::change(const std::function<void(play::Records&)>& apply) {
  firstFailure_ = false;
  if (!path_.isEmpty()) {
    // What another game running meanwhile saved is kept; a file that cannot be
    // read leaves this run's records as the base.
    const SmallFile file = readSmallFile(path_, kLimit);
    // An empty file is passed over like an unreadable one, so the records in memory stay as the
    // base.
    if (file.problem.isEmpty() && !file.bytes.isEmpty()) {
      play::Records::Reading reading = play::Records::parse(
          std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
      if (!reading.garbled) records_ = std::move(reading.records);
    }
  }
  apply(records_);
  const std::string text = records_.serialise();
  saveError_ = saveWholeFile(path_, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  if (saveError_.isEmpty()) return true;
  // failedBefore_ is never set back, so only one failure counts as the first: after a save, a
  // failure and another failure, firstFailure_ has been false, true and false.
  firstFailure_ = !failedBefore_;
  failedBefore_ = true;
  return false;
}

}  // namespace porteno
