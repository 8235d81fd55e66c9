// The player's choices kept between runs.
#include "qt/settings.h"

#include <QSettings>

namespace porteno {

namespace {

constexpr const char* kMarksKey = "marks";

}  // namespace

// Explicit names, so the file is the same whoever set up the application object.
Settings::Settings()
    : path_(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("porteno"), QStringLiteral("porteno"))
                .fileName()) {}

Settings::Settings(QString path) : path_(std::move(path)) {}

bool Settings::marks() const {
  const QSettings settings(path_, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return false;
  // Only the two words this program writes count; anything else is off.
  const QString value = settings.value(QString::fromLatin1(kMarksKey)).toString().trimmed().toLower();
  return value == QLatin1String("true") || value == QLatin1String("1");
}

bool Settings::setMarks(bool on) {
  QSettings settings(path_, QSettings::IniFormat);
  // A garbled file is replaced rather than kept half-read.
  if (settings.status() == QSettings::FormatError) settings.clear();
  settings.setValue(QString::fromLatin1(kMarksKey), on);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace porteno
