// The player's choices kept between runs.
#include "qt/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace porteno {

namespace {

constexpr qint64 kLimit = 1 << 16;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// At most kLimit + 1 bytes of a regular file; a FIFO, a device or a folder in
// the file's place is never opened, and the open itself cannot wait for a
// writer should one be swapped in after the look. Empty `problem` and no
// bytes: there is no file.
struct Bytes {
  QByteArray bytes;
  QString problem;
};

Bytes readSmallFile(const QString& path) {
  Bytes result;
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
  if (info.st_size > kLimit) {
    result.problem = QStringLiteral("larger than %1 bytes").arg(kLimit);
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
    result.bytes.resize(kLimit + 1);
    qsizetype got = 0;
    while (got < result.bytes.size()) {
      const ssize_t n = ::read(fd, result.bytes.data() + got, static_cast<size_t>(result.bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) result.problem = systemError(errno);
      if (n <= 0) break;
      got += n;
    }
    result.bytes.truncate(got);
    if (got > kLimit) result.problem = QStringLiteral("larger than %1 bytes").arg(kLimit);
  }
  ::close(fd);
  if (!result.problem.isEmpty()) result.bytes.clear();
  return result;
}

// The lines of an INI file as this program writes them. A broken section,
// a line without '=' or binary junk makes the whole file garbled, whatever
// part of it still parses; keys before any section are [General]'s.
bool parse(const QByteArray& bytes, bool& marks) {
  if (bytes.contains('\0')) return false;
  QByteArray section = "General";
  QByteArray value;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      if (!line.endsWith(']')) return false;
      section = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) return false;
    if (section == "General" && line.left(equals).trimmed() == "marks")
      value = line.mid(equals + 1).trimmed();
  }
  // Only the two words this program writes count; anything else is off.
  value = value.toLower();
  marks = value == "true" || value == "1";
  return true;
}

// $HOME when it names a folder, else the password database's entry, as GLib does: Qt's
// home path is "/" when HOME is unset. Empty when neither says.
QString homeFolder() {
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty() && !QDir::isRelativePath(home)) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  struct passwd entry = {};
  struct passwd* found = nullptr;
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1U << 20))
    buffer.resize(buffer.size() * 2);
  if (!found || !found->pw_dir || found->pw_dir[0] != '/') return QString();
  return QFile::decodeName(found->pw_dir);
}

}  // namespace

void sayOnStderr(const QString& text) {
  std::fprintf(stderr, "porteno: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

QString Settings::defaultPath() {
  // A relative folder would land wherever the game was started from.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) {
    const QString home = homeFolder();
    if (home.isEmpty()) return QString();
    base = home + QStringLiteral("/.config");
  }
  return base + QStringLiteral("/porteno/porteno.conf");
}

Settings::Settings() : path_(defaultPath()) {}

Settings::Settings(QString path) : path_(std::move(path)) {}

Settings::Reading Settings::read() const {
  Reading reading;
  const Bytes file = readSmallFile(path_);
  if (!file.problem.isEmpty()) {
    reading.problem = file.problem;
  } else if (!parse(file.bytes, reading.marks)) {
    reading.marks = false;
    reading.problem = QStringLiteral("garbled");
  }
  return reading;
}

bool Settings::setMarks(bool on) {
  saveError_.clear();
  if (path_.isEmpty()) {
    saveError_ = QStringLiteral("no home folder: neither HOME nor the password database names one");
    return false;
  }
  // Written beside the file and renamed over it: whatever stood there, garbled,
  // huge or a FIFO, is replaced without being read, and a full disk leaves it as it was.
  const QString folder = QFileInfo(path_).absolutePath();
  if (!QDir().mkpath(folder)) {
    saveError_ = QStringLiteral("cannot make the folder '%1'").arg(folder);
    return false;
  }
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) {
    saveError_ = file.errorString();
    return false;
  }
  const QByteArray text = on ? "[General]\nmarks=true\n" : "[General]\nmarks=false\n";
  // The write lands in a buffer: a full disk or a file-size limit shows only at the flush,
  // which commit() does without telling, and then renames a short file over the good one.
  errno = 0;
  if (file.write(text) != text.size() || !file.flush()) {
    // Qt's text for a failed flush can be "Unknown error"; the system's says why.
    saveError_ = errno != 0 ? systemError(errno) : file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    saveError_ = file.errorString();
    return false;
  }
  return true;
}

}  // namespace porteno
