// The player's choices kept between runs.
#include "qt/settings.h"

#include <QFile>
#include <QSettings>

namespace porteno {

namespace {

constexpr const char* kMarksKey = "marks";

// QSettings reads on through a broken section or binary junk; such a file
// counts as garbled here, whatever part of it still parses.
bool garbled(const QString& path) {
  QFile file(path);
  if (!file.exists()) return false;
  if (!file.open(QIODevice::ReadOnly)) return true;
  constexpr qint64 kLimit = 1 << 16;
  const QByteArray bytes = file.read(kLimit + 1);
  if (bytes.size() > kLimit || bytes.contains('\0')) return true;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('=')) return true;
  }
  return false;
}

}  // namespace

// Explicit names, so the file is the same whoever set up the application object.
Settings::Settings()
    : path_(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("porteno"),
                      QStringLiteral("porteno"))
                .fileName()) {}

Settings::Settings(QString path) : path_(std::move(path)) {}

bool Settings::marks() const {
  if (garbled(path_)) return false;
  const QSettings settings(path_, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return false;
  // Only the two words this program writes count; anything else is off.
  const QString value = settings.value(QString::fromLatin1(kMarksKey)).toString().trimmed().toLower();
  return value == QLatin1String("true") || value == QLatin1String("1");
}

bool Settings::setMarks(bool on) {
  // A garbled file is replaced rather than kept half-read.
  if (garbled(path_)) QFile::remove(path_);
  QSettings settings(path_, QSettings::IniFormat);
  if (settings.status() == QSettings::FormatError) settings.clear();
  settings.setValue(QString::fromLatin1(kMarksKey), on);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace porteno
