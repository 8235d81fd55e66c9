// Reading and saving the small files kept in the settings folder, with the
// care a file anyone could have replaced needs.
#pragma once

#include <QByteArray>
#include <QString>

namespace porteno {

// At most `limit` + 1 bytes of a regular file. A FIFO, a device or a folder
// in its place is never opened, and the open cannot wait for a writer should
// one be swapped in after the look. No bytes and an empty `problem`: there is
// no file.
struct SmallFile {
  QByteArray bytes;
  QString problem;
};
SmallFile readSmallFile(const QString& path, qint64 limit);

// Writes `bytes` beside `path` and renames it over: whatever stood there is
// replaced without being read, and a full disk or a size limit leaves the old
// file as it was. Empty when it worked, else why not.
QString saveWholeFile(const QString& path, const QByteArray& bytes);

// The C library's words for an error number.
QString systemError(int error);

}  // namespace porteno
