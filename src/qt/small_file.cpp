// Reading and saving the small files kept in the settings folder.
#include "qt/small_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace porteno {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

SmallFile readSmallFile(const QString& path, qint64 limit) {
  SmallFile result;
  const QByteArray name = QFile::encodeName(path);
  struct stat info = {};
  if (::stat(name.constData(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) result.problem = systemError(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.problem = QStringLiteral("not a regular file");
    return result;
  }
  if (info.st_size > limit) {
    result.problem = QStringLiteral("larger than %1 bytes").arg(limit);
    return result;
  }
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.problem = systemError(errno);
    return result;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.problem = QStringLiteral("not a regular file");
  } else {
    // A file that grows while it is read still stops one byte past the limit.
    result.bytes.resize(limit + 1);
    qsizetype got = 0;
    while (got < result.bytes.size()) {
      const ssize_t n = ::read(fd, result.bytes.data() + got, static_cast<size_t>(result.bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) result.problem = systemError(errno);
      if (n <= 0) break;
      got += n;
    }
    result.bytes.truncate(got);
    if (got > limit) result.problem = QStringLiteral("larger than %1 bytes").arg(limit);
  }
  ::close(fd);
  if (!result.problem.isEmpty()) result.bytes.clear();
  return result;
}

QString saveWholeFile(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return QStringLiteral("no home folder to keep it in");
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return QStringLiteral("cannot make the folder '%1'").arg(folder);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // The write lands in a buffer: a full disk shows only at the flush, which
  // commit() would do without telling before renaming a short file over the good one.
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    // Qt's text for a failed flush can be "Unknown error"; the system's says why.
    const QString why = errno != 0 ? systemError(errno) : file.errorString();
    file.cancelWriting();
    return why;
  }
  if (!file.commit()) return file.errorString();
  return QString();
}

}  // namespace porteno
