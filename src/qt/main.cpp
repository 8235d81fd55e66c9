// ポルテノ: a colour-area puzzle.
#include <QApplication>
#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QIcon>
#include <QScreen>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "forms/random.h"
#include "play/layout_number.h"
#include "play/par.h"
#include "qt/heap_report.h"
#include "qt/main_window.h"
#include "qt/menu_style.h"
#include "qt/play_aids.h"
#include "qt/window_icon.h"

#ifndef PORTENO_VERSION
#error "PORTENO_VERSION comes from the CMake project version"
#endif

namespace {

// Exit codes, as the man page lists them.
constexpr int kStartFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage = R"(ポルテノ (Porteno) %s: a one-player colour-area puzzle.

Usage: porteno [--seed N] [--marks] [Qt options]
       porteno [--day YYYY-MM-DD | --daily] [--marks] [Qt options]
       porteno (--seed N | --day YYYY-MM-DD | --daily) --par
       porteno --help | --version

Cut the coloured blocks until each of the six colours covers one sixth of the
board. A click cuts the block at the pointer: a block wider than tall by a
vertical line, any other by a horizontal one; the part left of (or above) the
cut takes the next colour. A block of the next colour, or a point within 4 pixels
of a block's edge, cannot be cut.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
  --seed N       lay out the puzzles from the whole number N (0 to 18446744073709551615)
                 instead of the clock, so a puzzle can be shared or repeated;
                 leading zeros are allowed
  --day YYYY-MM-DD
                 start with the day's layout, the same board for everyone
                 (layout YYYYMMDD); the games after it are new ones
  --daily        start with today's layout (by the local date)
  --par          open no window: print the layout's par, the fewest cuts that
                 solve it, then one line "X Y" per cut: the point in the window
                 of a click that makes it; clicked in order they solve it
  --marks        start with the colour marks on (see M below); the choice is kept
                 for later starts, and M turns them off again
Qt's own options, such as -platform NAME or -display NAME, are accepted too.

Keyboard:
  arrow keys         the first shows the cut cursor; then move it by one pixel
                     (with Shift: 10 pixels)
  Ctrl+arrow keys    jump to the middle of the next block that way
  Home               jump to the middle of the block under the cursor
  Space, Enter       cut at the cursor (the first, with no cursor shown, only
                     shows it); a refused cut beeps
  G                  show or hide where the cut would fall
  C                  count the regions, until the next cut or a new game
  F1                 show the title and the rules
  Escape             close the title picture or the dialog
  M                  colour marks: a black-and-white symbol for each colour
  Shift+M            the marks and dots on thin blocks, ticks by the figures in
                     the band, arrowheads on the goal line
  H                  speak the key help (with a screen reader)
  Ctrl+N             new game
  Ctrl+Q             quit
  Alt+G              the ゲーム (game) menu: S new game, X quit
  Alt+O              the オプション (option) menu: 数値表示 shows the figures
  Alt+A              ポルテノについて: the title and the rules

Settings are kept in ~/.config/porteno/porteno.conf.
)";

void line(const std::string& text) { std::fprintf(stderr, "porteno: %s\n", text.c_str()); }

// Set when the caller closed stdout: the help written to /dev/null in its place is lost.
bool stdoutWasClosed = false;

// A standard stream the caller closed would be the first file opened: the signal socket, a
// settings file or the X connection would then take what is written to stdout or stderr.
void openClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 1) stdoutWasClosed = true;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open() takes the lowest free number: this one.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

// A save over a file-size limit must fail as a full disk does, not end the game.
void saveFailsOverSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

// Once the game is to start, a line on a stderr no one reads any longer is lost, not the game.
void outputNoOneReadsIsNotFatal() { std::signal(SIGPIPE, SIG_IGN); }

// --help and --version: a write that is lost (a full disk, a file-size limit, a closed stdout)
// is an error, as with the standard tools.
int printed(const char* what) {
  if (!stdoutWasClosed && std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = stdoutWasClosed ? EBADF : errno;
  line(std::string("cannot write the ") + what + ": " + std::strerror(error));
  return kStartFailed;
}

// The option as the player typed it, for a message: "--bogus" rather than Qt's "bogus".
std::string asTyped(const QStringList& args, const QString& name) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--")) break;
    if (!arg.startsWith(QLatin1Char('-'))) continue;
    QString bare = arg.section(QLatin1Char('='), 0, 0);
    QString stripped = bare;
    while (stripped.startsWith(QLatin1Char('-'))) stripped.remove(0, 1);
    if (stripped == name) return bare.toStdString();
  }
  return "-" + name.toStdString();
}

struct Options {
  std::optional<std::uint64_t> seed;
  bool marks = false;
  std::optional<std::uint64_t> day;  // the day's layout number
  bool par = false;
};

// The page reads its address by the same rule.
std::optional<std::uint64_t> wholeNumber(const QString& text) {
  return play::readLayoutNumber(text.toStdString()).value;
}

// Today by the local date.
play::Date today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {2027, 1, 1};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// --day, --daily and --par: which layout, and whether to play it or print its par.
std::optional<int> readDayOptions(const QCommandLineParser& parser, const QCommandLineOption& day,
                                  const QCommandLineOption& daily, const QCommandLineOption& par,
                                  Options& options) {
  const bool dayGiven = parser.isSet(day);
  const bool dailyGiven = parser.isSet(daily);
  if (dayGiven && dailyGiven) {
    line("--day and --daily each name a day; give one of them");
    return kBadUsage;
  }
  if (options.seed && (dayGiven || dailyGiven)) {
    line(std::string("--seed and ") + (dayGiven ? "--day" : "--daily") +
         " each name a layout; give one of them");
    return kBadUsage;
  }
  if (dayGiven) {
    const QString value = parser.value(day);
    const play::DateReading date = play::readDate(value.toStdString());
    if (!date.value) {
      line("the day must be a date written YYYY-MM-DD, from 1000-01-01 to 9999-12-31, not '" +
           value.toStdString() + "'");
      return kBadUsage;
    }
    options.day = play::dayNumber(*date.value);
  }
  if (dailyGiven) options.day = play::dayNumber(today());
  options.par = parser.isSet(par);
  if (options.par && !options.seed && !options.day) {
    line("--par needs a layout: give --seed N, --day YYYY-MM-DD or --daily; try 'porteno --help'");
    return kBadUsage;
  }
  return std::nullopt;
}

// The par and a shortest solution's clicks, for as long as the proof takes.
int printPar(std::uint64_t number) {
  const play::ParResult result = play::solvePar(play::layoutPosition(number));
  if (!result.proven()) {
    line("layout " + std::to_string(number) + " cannot be solved");
    return kStartFailed;
  }
  std::printf("%d\n", result.low);
  for (const play::ParClick& click : result.clicks) std::printf("%d %d\n", click.x, click.y);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    line(std::string("cannot write the par: ") + std::strerror(errno));
    return kStartFailed;
  }
  return 0;
}

// Read before any platform plugin loads, so --help and --version need no display. Qt's own
// options are declared, hidden, only so that they pass: QApplication takes them from argv later.
// Returns an exit code when the program should end here.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // `-platform xcb` must read as one option, not as -p -l -a ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("N"));
  const QCommandLineOption marks(QStringLiteral("marks"));
  const QCommandLineOption day(QStringLiteral("day"), QString(), QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption daily(QStringLiteral("daily"));
  const QCommandLineOption par(QStringLiteral("par"));
  parser.addOptions({help, version, seed, marks, day, daily, par});
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                           "qwindowicon", "qwindowtitle", "geometry", "title", "icon", "display", "style",
                           "stylesheet", "session", "name", "qmljsdebugger", "visual"}) {
    QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qtOption);
  }
  for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"}) {
    QCommandLineOption qtOption(QString::fromLatin1(name));
    qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qtOption);
  }

  if (!parser.parse(args)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      line("unknown option '" + asTyped(args, parser.unknownOptionNames().constFirst()) +
           "'; try 'porteno --help'");
      return kBadUsage;
    }
    QString why = parser.errorText();
    if (why.endsWith(QLatin1Char('.'))) why.chop(1);
    if (!why.isEmpty()) why[0] = why[0].toLower();
    line(why.toStdString() + "; try 'porteno --help'");
    return kBadUsage;
  }
  if (!parser.positionalArguments().isEmpty()) {
    line("unexpected argument '" + parser.positionalArguments().constFirst().toStdString() +
         "'; try 'porteno --help'");
    return kBadUsage;
  }
  if (parser.isSet(help)) {
    std::printf(kUsage, PORTENO_VERSION);
    return printed("help");
  }
  if (parser.isSet(version)) {
    std::printf("porteno %s\n", PORTENO_VERSION);
    return printed("version");
  }
  options.marks = parser.isSet(marks);
  if (parser.isSet(seed)) {
    const QString value = parser.value(seed);
    options.seed = wholeNumber(value);
    if (!options.seed) {
      line("the seed must be a whole number from 0 to 18446744073709551615, not '" + value.toStdString() +
           "'");
      return kBadUsage;
    }
  }
  return readDayOptions(parser, day, daily, par, options);
}

bool hasArgument(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0) arg.erase(0, 1);
    if (arg == std::string("-") + name || arg.rfind(std::string("-") + name + "=", 0) == 0) return true;
  }
  return false;
}

// A desktop platform with nothing to connect to would otherwise end in Qt's abort and a core dump.
std::optional<int> checkDisplayVariables(int argc, char** argv) {
  if (hasArgument(argc, argv, "platform")) return std::nullopt;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool desktop = platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
  if (desktop && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      !hasArgument(argc, argv, "display")) {
    line("no display to connect to: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return kStartFailed;
  }
  return std::nullopt;
}

// What QApplication will try: the platform plugin and the displays it may open. Qt reads its
// own options only as `-name VALUE` or `--name VALUE`.
struct Attempt {
  std::string platform;
  std::string xDisplay;
  std::string waylandDisplay;
};
Attempt attempt;

std::optional<std::string> qtArgument(int argc, char** argv, const char* name) {
  std::optional<std::string> value;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0) arg.erase(0, 1);
    if (arg == std::string("-") + name) value = argv[++i];
  }
  return value;
}

Attempt whatWillBeTried(int argc, char** argv) {
  Attempt tried;
  tried.platform = qtArgument(argc, argv, "platform").value_or(qgetenv("QT_QPA_PLATFORM").toStdString());
  // Qt's default on this system when nothing names one.
  if (tried.platform.empty()) tried.platform = "xcb";
  tried.xDisplay = qtArgument(argc, argv, "display").value_or(qgetenv("DISPLAY").toStdString());
  tried.waylandDisplay = qgetenv("WAYLAND_DISPLAY").toStdString();
  if (tried.waylandDisplay.empty()) tried.waylandDisplay = "wayland-0";
  return tried;
}

// While the platform plugin loads, its complaints are held back: on success they are passed on
// as they came, on failure the player gets one line instead of Qt's abort.
QtMessageHandler defaultHandler = nullptr;
struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
QList<HeldMessage> heldBack;

void startupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    QString xFailed;
    QString waylandFailed;
    bool missing = false;
    for (const HeldMessage& held : heldBack) {
      if (held.text.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive))
        xFailed = held.text;
      if (held.text.contains(QLatin1String("Failed to create wl_display"), Qt::CaseInsensitive))
        waylandFailed = held.text;
      missing = missing || held.text.contains(QLatin1String("Could not find the Qt platform plugin"));
    }
    std::string why;
    if (!xFailed.isEmpty() || !waylandFailed.isEmpty()) {
      const bool x = !xFailed.isEmpty();
      const std::string& display = x ? attempt.xDisplay : attempt.waylandDisplay;
      why = (display.empty() ? std::string("cannot open an X display, for none is named")
                             : "cannot open the display '" + display + "'") +
            ": " + (x ? xFailed : waylandFailed).simplified().toStdString();
    } else {
      // The fatal message's last part names the plugins there are.
      QString available = message.section(QLatin1String("Available platform plugins are:"), 1).simplified();
      if (available.endsWith(QLatin1Char('.'))) available.chop(1);
      why = "cannot start the platform '" + attempt.platform + "': " +
            (missing ? std::string("Qt has no platform plugin of that name")
                     : message.section(QLatin1Char('\n'), 0, 0).simplified().toStdString());
      if (!available.isEmpty()) why += " (there are " + available.toStdString() + ")";
    }
    line(why);
    std::fflush(stderr);
    std::_Exit(kStartFailed);
  }
  heldBack.append({type, context.category ? context.category : "", message});
}

void releaseHeldBack() {
  qInstallMessageHandler(defaultHandler);
  for (const HeldMessage& held : heldBack) {
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     held.category.empty() ? nullptr : held.category.c_str());
    defaultHandler(held.type, context, held.text);
  }
  heldBack.clear();
}

// Where a scale comes from, for the player to mend: the variables that are set, else the screen.
std::string scaleSources() {
  std::string set;
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) {
    if (qEnvironmentVariableIsEmpty(name)) continue;
    set += std::string(set.empty() ? "" : ", ") + name + "=" + qgetenv(name).toStdString();
  }
  return set.empty() ? "check the screen's dots per inch" : "check " + set;
}

// Sizes beyond any real screen (QT_SCALE_FACTOR=0 or nan) would overflow every rectangle.
std::optional<int> checkScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    line("the display has no screen");
    return kStartFailed;
  }
  const double ratio = screen->devicePixelRatio();
  // The size as Qt works it out: QRect::width() here would itself overflow on such a screen.
  const QSize size = screen->size();
  constexpr int kLargest = 1 << 16;
  if (!std::isfinite(ratio) || ratio < 1.0 / 16 || ratio > 64 || size.width() <= 0 || size.height() <= 0 ||
      size.width() > kLargest || size.height() > kLargest) {
    line("unusable screen: scale " + QString::number(ratio).toStdString() + ", " +
         std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels (" + scaleSources() +
         ")");
    return kStartFailed;
  }
  // Qt paints nothing but black there, with a warning for every control.
  if (screen->depth() < 16) {
    line("unusable screen: " + std::to_string(screen->depth()) +
         " bits per pixel; the game's colours need 16 or more");
    return kStartFailed;
  }
  return std::nullopt;
}

// The window in the screen's own pixels. Past 16384 a side or 64 M pixels it is larger than any
// screen, and its buffer heads for the 2 GiB where the paint engine's offsets overflow; a scale
// that puts it off the screen leaves the game unplayable. Both end here, before the first paint.
// Unscaled on a small screen it still runs, and says so.
std::optional<int> checkWindowFits(const QWidget& window) {
  const QScreen* screen = window.screen();
  const double ratio = screen->devicePixelRatio();
  const QSize logical = window.size();
  const QSize available = screen->availableSize();
  const double width = std::ceil(logical.width() * ratio);
  const double height = std::ceil(logical.height() * ratio);
  constexpr double kSide = 16384;
  constexpr double kPixels = 8192.0 * 8192.0;
  const bool offScreen = logical.width() > available.width() || logical.height() > available.height();
  const auto pixels = [](double w, double h) {
    return std::to_string(std::llround(w)) + " x " + std::to_string(std::llround(h)) + " pixels";
  };
  const bool tooLarge = width > kSide || height > kSide || width * height > kPixels;
  if (tooLarge || (offScreen && ratio > 1)) {
    line("unusable screen: at scale " + QString::number(ratio).toStdString() + " the window would be " +
         pixels(width, height) + ", " + (tooLarge ? "more than a window can be" : "larger than the screen") +
         " (" + scaleSources() + ")");
    return kStartFailed;
  }
  if (offScreen)
    line("the window (" + pixels(width, height) + ") is larger than the screen (" +
         pixels(available.width() * ratio, available.height() * ratio) +
         "): part of the game is off the screen");
  return std::nullopt;
}

// Without a Japanese face every text is a row of boxes: say why, then play on.
void checkJapaneseFace() {
  const QStringList tried = porteno::labelFont().families();
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : tried)
    if (installed.contains(family, Qt::CaseInsensitive)) return;
  if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) return;
  line("no Japanese face found (tried " + tried.join(QStringLiteral(", ")).toStdString() +
       "): the texts will show as boxes; install fonts-ipafont-gothic or fonts-noto-cjk");
}

// SIGTERM and SIGINT end the game as the quit command does, with exit code 0: the event loop
// reads the handler's byte from a socket. Where no loop would read it (before the loop runs, or
// a handler that never returns), the handler ends the program itself; nothing is left half-written,
// since the settings file is replaced whole.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t loopRunning = 0;
volatile std::sig_atomic_t signalUnread = 0;

void onSignal(int) {
  if (!loopRunning || signalUnread) ::_exit(0);
  signalUnread = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  // Should the loop not take it, the alarm ends the program a moment later.
  ::alarm(3);
}

void onAlarm(int) { ::_exit(0); }

// Set up before QApplication, so a signal that comes early ends the program there and then.
void catchSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = onAlarm;
  sigaction(SIGALRM, &action, nullptr);
}

void quitOnSignals(QObject* parent) {
  if (signalPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
    ::alarm(0);
    // From here the program is ending: a further signal ends it at once.
    loopRunning = 0;
    // exit(), not quit(): a modal dialog must not be able to refuse it.
    QCoreApplication::exit(0);
  });
  // The first thing the loop does: from then on it answers the signals itself.
  QTimer::singleShot(0, parent, [] { loopRunning = 1; });
}

}  // namespace

int main(int argc, char* argv[]) {
  openClosedStandardStreams();
  saveFailsOverSizeLimit();
  Options options;
  if (const auto code = parseCommandLine(argc, argv, options)) return *code;
  if (options.par) return printPar(options.seed ? *options.seed : *options.day);
  if (const auto code = checkDisplayVariables(argc, argv)) return *code;
  outputNoOneReadsIsNotFatal();

  catchSignals();
  porteno::startHeapReport();
  attempt = whatWillBeTried(argc, argv);
  defaultHandler = qInstallMessageHandler(startupHandler);
  QApplication app(argc, argv);
  releaseHeldBack();
  // The window class and the desktop file go by these; the settings file is found without them.
  QApplication::setOrganizationName(QStringLiteral("porteno"));
  QApplication::setApplicationName(QStringLiteral("porteno"));
  QApplication::setApplicationVersion(QStringLiteral(PORTENO_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("io.github.porteno.Porteno"));
  if (const auto code = checkScreen()) return *code;
  checkJapaneseFace();
  QApplication::setFont(porteno::labelFont());
  // The menu bar is always the window's own: asked first, the desktop's global
  // menu would be looked for over D-Bus, which starts a session bus where none runs.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication::setStyle(new porteno::ApplicationStyle());
  quitOnSignals(&app);

  forms::ClockRandom random;
  if (options.seed) random.fixSeed(*options.seed);
  if (options.day) random.dealNext(*options.day);
  porteno::MainWindow window(random);
  if (const auto code = checkWindowFits(window)) return *code;
  if (options.marks) window.playAids()->startWithMarks();
  const QIcon icon = porteno::windowIcon();
  window.setWindowIcon(icon);
  window.show();
  // Only now, for the dialogs: set before the window shows, the application's
  // icon would go to the window system twice, once as a fallback.
  QApplication::setWindowIcon(icon);
  return QApplication::exec();
}
