// The player's choices kept between runs.
#include "qt/settings.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "qt/small_file.h"

namespace porteno {

namespace {

constexpr qint64 kLimit = 1 << 16;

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
  const SmallFile file = readSmallFile(path_, kLimit);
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
  saveError_ = saveWholeFile(path_, on ? "[General]\nmarks=true\n" : "[General]\nmarks=false\n");
  return saveError_.isEmpty();
}

}  // namespace porteno
