// The settings file as a hostile or unlucky user leaves it: what it reads as,
// what a save does to it, where it lives, and what a failed save tells the player.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include "aids_support.h"
#include "qt/accessibility.h"
#include "qt/colour_marks.h"
#include "qt/settings.h"
#include "qt/surface_view.h"

namespace gui_testing {
namespace {

// An environment variable set (or unset, for nullopt) while it lives.
class ScopedEnv {
 public:
  // The old value is read in the initialisers, before the body changes it. name_ keeps only the
  // pointer, so the caller's string must outlive the object; a literal does.
  ScopedEnv(const char* name, std::optional<QByteArray> value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnv() {
    // had_ tells a variable that was unset from one that was set but empty. Without it, an unset
    // one would come back as an empty string.
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(SettingsPath, OnlyAnAbsoluteConfigHomeIsUsed) {
  // HOME is pinned so that the fallback path is the same on each machine, whoever runs the test.
  const ScopedEnv home("HOME", QByteArray("/home/player"));
  struct Case {
    const char* name;
    std::optional<QByteArray> configHome;
    const char* path;
  };
  const Case cases[] = {
      {"unset", std::nullopt, "/home/player/.config/porteno/porteno.conf"},
      {"empty", QByteArray(""), "/home/player/.config/porteno/porteno.conf"},
      {"relative", QByteArray("relcfg"), "/home/player/.config/porteno/porteno.conf"},
      {"dot-relative", QByteArray("./cfg"), "/home/player/.config/porteno/porteno.conf"},
      {"parent-relative", QByteArray("../cfg"), "/home/player/.config/porteno/porteno.conf"},
      {"absolute", QByteArray("/srv/cfg"), "/srv/cfg/porteno/porteno.conf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case puts the variable back before the next one sets it.
    const ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(porteno::Settings::defaultPath().toStdString(), c.path);
    EXPECT_EQ(porteno::Settings().path().toStdString(), c.path);
  }
}

// With HOME unset or not a folder's path, the home folder is the password database's, as in
// GLib; Qt's own home path would put the file under the root folder.
TEST(SettingsPath, WithoutAUsableHomeTheUsersEntryNamesTheHomeFolder) {
  const ScopedEnv configHome("XDG_CONFIG_HOME", std::nullopt);
  const struct passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  const std::string fromEntry = std::string(entry->pw_dir) + "/.config/porteno/porteno.conf";
  ASSERT_NE(fromEntry, "//.config/porteno/porteno.conf") << "this user's home folder is the root folder";
  struct Case {
    const char* name;
    std::optional<QByteArray> home;
    std::string path;
  };
  const Case cases[] = {
      {"unset", std::nullopt, fromEntry},
      {"empty", QByteArray(""), fromEntry},
      {"relative", QByteArray("player"), fromEntry},
      {"absolute", QByteArray("/home/elsewhere"), "/home/elsewhere/.config/porteno/porteno.conf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(porteno::Settings::defaultPath().toStdString(), c.path);
  }
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed ASSERT returns from this helper alone. The caller carries on unless it wraps the call
  // in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// "[General]\nmarks=true\n" padded with a comment to exactly `size` bytes.
QByteArray goodFileOf(qsizetype size) {
  // This start is 22 bytes long and the closing newline takes one more, so size must be at least
  // 23. For 65536 the padding is 65536 - 22 - 1 = 65513 bytes.
  QByteArray bytes = "[General]\nmarks=true\n;";
  bytes += QByteArray(size - bytes.size() - 1, 'x');
  bytes += '\n';
  return bytes;
}

TEST(SettingsFile, WhatIsNotASmallRegularFileIsNeverReadAndASaveReplacesIt) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("porteno.conf"));
  // The POSIX calls below take bytes, not a QString. The lambdas refer to this array, so it has to
  // stay alive until the loop has run them.
  const QByteArray name = QFile::encodeName(path);
  struct Case {
    const char* name;
    std::function<void()> make;
    bool marks;
    const char* problem;  // empty: the file reads well or is not there
  };
  // The table only stores the lambdas; each runs in the loop once the previous case's files are
  // gone. The marks and problem fields are what the first read must give, before any save.
  const Case cases[] = {
      // Opened for reading, a FIFO would wait for a writer for good: this test would hang.
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }, false, "not a regular file"},
      {"a link to a FIFO",
       [&] {
         const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
         ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
         ASSERT_EQ(::symlink(fifo.constData(), name.constData()), 0);
       },
       false, "not a regular file"},
      // A save writes through the link, as to any linked dotfile.
      {"a link to a file not there yet",
       [&] {
         const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("target")));
         ASSERT_EQ(::symlink(target.constData(), name.constData()), 0);
       },
       false, ""},
      // Read whole, this one would take 3 GiB (and under the sanitizer, fail to).
      {"a sparse 3 GiB file",
       [&] {
         writeFile(path, "");
         // Growing an empty file sets its length without writing the data. The qint64 matters: 3
         // << 30 is 3221225472, too large for a 32-bit int.
         ASSERT_TRUE(QFile::resize(path, qint64{3} << 30));
       },
       false, "larger than 65536 bytes"},
      {"one byte past the limit", [&] { writeFile(path, goodFileOf(65537)); }, false,
       "larger than 65536 bytes"},
      {"just at the limit", [&] { writeFile(path, goodFileOf(65536)); }, true, ""},
      {"binary junk", [&] { writeFile(path, QByteArray("marks=true\0\x01\xff", 13)); }, false, "garbled"},
      {"a section left open", [&] { writeFile(path, "[General\nmarks=true\n"); }, false, "garbled"},
      {"a key in another section", [&] { writeFile(path, "[Other]\nmarks=true\n"); }, false, ""},
      {"a key before any section", [&] { writeFile(path, "marks = TRUE\r\n"); }, true, ""},
      {"the last of two values", [&] { writeFile(path, "[General]\nmarks=true\nmarks=false\n"); }, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a link leaves its target, so the FIFO and the target need their own removal. A
    // leftover name would make mkfifo or symlink fail in a later case. Names that are not there
    // are no problem, as the results are ignored.
    QFile::remove(path);
    QFile::remove(dir.filePath(QStringLiteral("fifo")));
    QFile::remove(dir.filePath(QStringLiteral("target")));
    ASSERT_NO_FATAL_FAILURE(c.make());
    porteno::Settings settings(path);
    const porteno::Settings::Reading reading = settings.read();
    EXPECT_EQ(reading.marks, c.marks);
    EXPECT_EQ(reading.problem.toStdString(), c.problem);

    // Whatever stood there gives way to a small regular file, written without reading the old one.
    ASSERT_TRUE(settings.setMarks(true)) << settings.saveError().toStdString();
    EXPECT_TRUE(settings.saveError().isEmpty());
    // QFileInfo follows links, so this also holds for the case where the save went through a link
    // to its target.
    const QFileInfo saved(path);
    EXPECT_TRUE(saved.isFile());
    // The bound shows that nothing of the old content was carried over, such as the padding of the
    // 65536-byte case.
    EXPECT_LT(saved.size(), 64);
    // A new Settings object has to get its answer from the disk, not from anything the saving
    // object still holds.
    const porteno::Settings::Reading again = porteno::Settings(path).read();
    EXPECT_TRUE(again.marks);
    EXPECT_TRUE(again.problem.isEmpty()) << again.problem.toStdString();
    ASSERT_TRUE(settings.setMarks(false));
    EXPECT_FALSE(porteno::Settings(path).marks());
  }
}

// The lines a player may write by hand, read as this program means them.
TEST(SettingsFile, CommentsAndBothSpellingsOfOnReadAsWritten) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("porteno.conf"));
  struct Case {
    const char* name;
    QByteArray text;
    bool marks;
  };
  const Case cases[] = {
      {"marks=1", "[General]\nmarks=1\n", true},
      {"marks=0", "[General]\nmarks=1\nmarks=0\n", false},
      {"marks=true", "[General]\nmarks=true\n", true},
      {"another word is off", "[General]\nmarks=yes\n", false},
      {"# comments without '='", "# my settings\n[General]\n  # marks on, please\nmarks=true\n", true},
      {"; comments without '='", "; my settings\n[General]\nmarks=1\n", true},
      {"a commented-out line counts for nothing", "[General]\nmarks=true\n#marks=false\n", true},
      {"nor does a commented-out value", "[General]\n# marks=true\n", false},
      {"a commented-out section", "[General]\n#[Other]\nmarks=1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, c.text);
    const porteno::Settings::Reading reading = porteno::Settings(path).read();
    EXPECT_EQ(reading.marks, c.marks);
    EXPECT_TRUE(reading.problem.isEmpty()) << reading.problem.toStdString();
  }
}

TEST(SettingsFile, AFailedSaveSaysWhyAndLeavesNoFileBehind) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A file where the folder should be; a folder where the file should be.
  writeFile(dir.filePath(QStringLiteral("blocker")), "not a folder\n");
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder/porteno.conf"))));
  struct Case {
    const char* name;
    QString path;
    const char* why;
  };
  const Case cases[] = {
      {"a file in the folder's place", dir.filePath(QStringLiteral("blocker/porteno/porteno.conf")),
       "cannot make the folder"},
      {"a folder in the file's place", dir.filePath(QStringLiteral("folder/porteno.conf")), "director"},
  };
  // Listed after the set-up and before the first save, hidden entries included, so a temporary
  // file left by a failed save would show up as a difference.
  const QStringList before =
      QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    porteno::Settings settings(c.path);
    EXPECT_FALSE(settings.setMarks(true));
    EXPECT_TRUE(settings.saveError().contains(QLatin1String(c.why))) << settings.saveError().toStdString();
    EXPECT_FALSE(settings.marks());
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  // The listing above does not look inside subfolders, so this one is checked separately. The
  // Files filter passes over porteno.conf, which is a folder here.
  EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("folder"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A file-size limit below the new file's size, with SIGXFSZ ignored as the program ignores it:
// the write really fails, at the flush, after the buffered write has gone well.
TEST(SettingsFile, AWriteTheSystemRefusesLeavesTheOldFileAsItWas) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("porteno.conf"));
  const QByteArray good = "# kept by hand\n[General]\nmarks=true\n";
  writeFile(path, good);
  porteno::Settings settings(path);
  struct rlimit old = {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = settings.setMarks(false);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(settings.saveError().contains(QLatin1String("too large"), Qt::CaseInsensitive))
      << settings.saveError().toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), good);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("porteno.conf")});
  EXPECT_TRUE(porteno::Settings(path).marks());
}

// stderr into a file while it lives, for what the program says there.
class CapturedStderr {
 public:
  CapturedStderr() : file_(std::tmpfile()) {
    // Text still buffered belongs to the real stderr and must leave before the descriptor is
    // redirected.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    // Without a temporary file stderr stays where it was, and text() returns nothing.
    if (file_) ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~CapturedStderr() {
    restore();
    if (file_) std::fclose(file_);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;
  QByteArray text() {
    // Reading ends the capture: restore() flushes the last output into the file first, and
    // whatever is written later goes to the real stderr.
    restore();
    QByteArray bytes;
    if (!file_) return bytes;
    // The redirected descriptor shares its file offset with file_, so after the writes the
    // position is at the end of the text.
    std::rewind(file_);
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
      bytes.append(buffer, static_cast<qsizetype>(got));
    return bytes;
  }

 private:
  void restore() {
    // A saved_ of -1 means already restored. The destructor therefore does nothing more here after
    // text() has been called.
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_ = -1;
};

// The window of a player whose config folder cannot be written.
class UnsavedMarks : public WindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // With the config home set to dir_, the settings path is porteno/porteno.conf below it. A
    // plain file named porteno keeps that folder from being made.
    writeFile(dir_.filePath(QStringLiteral("porteno")), "a file, not a folder\n");
    // Set before the base SetUp, so that whatever it starts already sees this config home. emplace
    // builds the object in place, as ScopedEnv cannot be copied.
    configHome_.emplace("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    WindowTest::SetUp();
  }
  void TearDown() override {
    // The reverse of SetUp: the base is taken down while the variable still points at the
    // temporary folder, and only then is the old value put back.
    WindowTest::TearDown();
    configHome_.reset();
  }

  QTemporaryDir dir_;
  std::optional<ScopedEnv> configHome_;
};

TEST_F(UnsavedMarks, MStillTogglesAndThePlayerIsToldOnceOnStderr) {
  porteno::ColourMarks& marks = window().playAids()->marks();
  // Capture starts after the fixture is set up, so only what the key presses cause is counted.
  CapturedStderr captured;
  // Each of the three presses changes the setting, so a message for each failed save would appear
  // more than once.
  for (const bool expected : {true, false, true}) {
    key(window(), Qt::Key_M);
    EXPECT_EQ(marks.on(), expected) << "the choice holds for this run";
  }
  const QByteArray said = captured.text();
  EXPECT_EQ(said.count("porteno: cannot save the colour marks in '"), 1) << said.toStdString();
  // The first count finds the expected message; this one, on the bare prefix, shows that no other
  // message with it came along.
  EXPECT_EQ(said.count("porteno: "), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(QFile::encodeName(dir_.filePath(QStringLiteral("porteno/porteno.conf")))));
}

}  // namespace
}  // namespace gui_testing
