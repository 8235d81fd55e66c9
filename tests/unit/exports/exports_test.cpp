// The page's exports as the page's script calls them, built natively: the
// play scenarios of tests/scenarios replayed through them, as the page
// replays them, each in a process of its own (the exports hold one game).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "auto_player.h"
#include "fakes.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/par.h"
#include "play/speech.h"
#include "scenario.h"

extern "C" {
// The exports the page calls.
void porteno_start(int fixed, std::uint32_t high, std::uint32_t low);
// The scenarios read this result in two parts: the low byte is a play::Command, and the bits above
// it are kTaken and kBeep. The flags go in as 1 for shift, 2 for ctrl, 4 for alt and 8 for
// auto-repeat.
int porteno_key(int key, int flags, std::uint32_t typed, int menuOpen);
const char* porteno_reply_words();
int porteno_reply_menu();
int porteno_reply_item();
int porteno_pointer_move(int x, int y, int real);
int porteno_pointer_leave();
void porteno_press(int button, int shift, double x, double y);
void porteno_status_click();
void porteno_command(int command);
int porteno_dialog_shown();
int porteno_overlay();
// Read here as five ints a fill: x, y, width, height and colour. The number of fills comes from
// porteno_overlay, so a reader calls that first and goes no further than its count.
const int* porteno_overlay_fills();
const char* porteno_news();
const char* porteno_cursor_text();
int porteno_cursor_visible();
int porteno_cursor_x();
int porteno_cursor_y();
int porteno_title_visible();
int porteno_blocks();
int porteno_numeric_checked();
int porteno_marks_on();
int porteno_cues_on();
int porteno_guide_on();
int porteno_news_held();
const char* porteno_news_release();
int porteno_par_follow();
const std::int32_t* porteno_par_job();
int porteno_par_job_size();
double porteno_par_job_nodes();
std::uint32_t porteno_par_ticket();
int porteno_par_found(std::uint32_t ticket, int state, int low, int high, int final);
int porteno_par_state();
int porteno_par_low();
int porteno_par_high();

// The page's script, as the game calls it.
int beeps = 0;
// Not reset between steps: the "quits" expectation compares the total. That works because each
// scenario has a process of its own and so starts from zero.
int quits = 0;
void porteno_js_busy(int) {}
void porteno_js_beep() { ++beeps; }
void porteno_js_quit() { ++quits; }
void porteno_js_show_dialog(int, int) {}
int porteno_js_screen_width() { return 1280; }
int porteno_js_screen_height() { return 800; }
}

namespace testing_support {
namespace {

// Both bits lie above the command's byte, so masking with 0xFF drops them: 0x303 is command 3,
// taken, with a beep.
constexpr int kTaken = 0x100, kBeep = 0x200;

// Two games run side by side from one seed: the one behind the exports, which the scenario plays,
// and shadow_, which lets the auto player see a board. Steps other than solve do not reach the
// shadow, so a cut made before a solve shows up there as a difference in block counts.
class PageRun {
 public:
  explicit PageRun(std::uint64_t seed) : shadow_(host_, random_) {
    // The 64-bit seed crosses as two 32-bit halves, the high one first: 20240611 goes in as 0 and
    // 20240611. The shadow must get the same seed before its Form_Load, or the two games could
    // differ from the start.
    porteno_start(1, static_cast<std::uint32_t>(seed >> 32), static_cast<std::uint32_t>(seed));
    random_.fixSeed(seed);
    shadow_.Form_Load();
    shadow_.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  }

  // An empty result means the step passed; any other text is the reason it failed, which the test
  // prints with the step's file and line.
  std::string step(const ScenarioStep& s) {
    const std::vector<std::string>& a = s.args;
    if (s.verb == "key") {
      const std::optional<play::KeyPress> press = keyOf(s);
      if (!press) return "unreadable key";
      key(*press);
    } else if (s.verb == "click") {
      begin();
      porteno_press(a.size() > 2 && a[2] == "right" ? game::kRightButton : game::kLeftButton, 0,
                    std::stod(a.at(0)), std::stod(a.at(1)));
      news_ = told();
    } else if (s.verb == "move") {
      // Moving and leaving call neither begin nor told, so an expectation after them still sees
      // the reply, words, news and beep count of the last press.
      porteno_pointer_move(std::stoi(a.at(0)), std::stoi(a.at(1)), a.size() > 2 && a[2] == "still" ? 0 : 1);
    } else if (s.verb == "leave") {
      porteno_pointer_leave();
    } else if (s.verb == "status") {
      begin();
      porteno_status_click();
      news_ = told();
    } else if (s.verb == "numeric") {
      begin();
      porteno_command(2);
      news_ = told();
    } else if (s.verb == "solve") {
      return solve();
    } else if (s.verb == "expect") {
      return expect(s);
    } else {
      return "unknown step " + s.verb;
    }
    return {};
  }

 private:
  // The news as the page tells it: taken, then the par followed as the page's
  // worker would search it, and a cut's news kept back for the par told with
  // the fewest cuts still needed, which the scenarios (the play layer's) leave out.
  std::string told() {
    std::string news = porteno_news();
    if (porteno_par_follow() == 2) {
      const auto position =
          play::decodePosition(porteno_par_job(), static_cast<std::size_t>(porteno_par_job_size()));
      EXPECT_TRUE(position);
      if (position) {
        play::ParLimits limits;
        // The limit crosses as a double, the script's number type, which holds whole numbers
        // exactly up to 2^53.
        limits.nodes = static_cast<std::uint64_t>(porteno_par_job_nodes());
        const play::ParResult r = play::solvePar(*position, limits);
        // The result goes back with the ticket read at this moment and marked final; the export
        // must answer 1. It has to be reported before the held check below, since the par text is
        // built from the state the exports then give.
        EXPECT_EQ(porteno_par_found(porteno_par_ticket(), static_cast<int>(r.state), r.low, r.high, 1), 1);
      }
    }
    if (!porteno_news_held()) return news;
    EXPECT_EQ(news, "") << "a held cut's news is not told before its par";
    play::ParResult now;
    now.state = static_cast<play::ParResult::State>(porteno_par_state());
    now.low = porteno_par_low();
    now.high = porteno_par_high();
    news = porteno_news_release();
    // The tail is built again from the exported par state, and must not be empty: an empty tail
    // would match the end of any news, and the check would prove nothing. With 30 bytes of news
    // and a tail of 12, the comparison starts at byte 18 and the first 18 are kept. The size test
    // comes first because the unsigned subtraction would wrap on shorter news.
    const std::string left = play::Speech().parLeft(now);
    EXPECT_NE(left, "") << news;
    if (news.size() >= left.size() && news.compare(news.size() - left.size(), left.size(), left) == 0)
      news.resize(news.size() - left.size());
    else
      ADD_FAILURE() << "no cuts still needed at the end of: " << news;
    return news;
  }

  // Called before the action, so that beeps count from here. menuOpen_ and menu_ are left alone,
  // because a menu stays open from one key to the next.
  void begin() {
    beepsBefore_ = beeps;
    reply_ = 0;
    words_.clear();
    news_.clear();
  }

  void key(const play::KeyPress& p) {
    begin();
    std::uint32_t typed = 0;
    if (!p.text.empty()) {
      // The first code point of the UTF-8 text, as the page passes it.
      const auto lead = static_cast<unsigned char>(p.text[0]);
      // The lead byte gives the length, and 0x7F >> length masks off its length bits. For ｹ, bytes
      // EF BD B9, the length is 3 and the lead gives 0xF; adding 0x3D makes 0x3FD, and adding 0x39
      // makes 0xFF79. A text that ends early stops the loop.
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      typed = length == 1 ? lead : lead & (0x7F >> length);
      for (int i = 1; i < length && i < static_cast<int>(p.text.size()); ++i)
        typed = (typed << 6) | (static_cast<unsigned char>(p.text[static_cast<std::size_t>(i)]) & 0x3F);
    }
    const int flags = (p.shift ? 1 : 0) | (p.ctrl ? 2 : 0) | (p.alt ? 4 : 0) | (p.autoRepeat ? 8 : 0);
    reply_ = porteno_key(static_cast<int>(p.key), flags, typed, menuOpen_ ? 1 : 0);
    // The page's own part: its beep, and its menus open or closed.
    if (reply_ & kBeep) ++beeps;
    const auto command = static_cast<play::Command>(reply_ & 0xFF);
    // The menu stays open just for these two commands; any other reply while it is open counts as
    // closing it. The two numbers are joined as a scenario writes them, such as "1 0".
    if (command == play::Command::OpenMenu || command == play::Command::MoveInMenu) {
      menuOpen_ = true;
      menu_ = std::to_string(porteno_reply_menu()) + " " + std::to_string(porteno_reply_item());
    } else if (menuOpen_) {
      menuOpen_ = false;
      menu_ = "closed";
    }
    // Copied into a string at once, before told calls further exports, so the words do not depend
    // on how long the returned pointer stays good.
    words_ = porteno_reply_words();
    news_ = told();
  }

  std::string solve() {
    // The bound ends a game that never reaches its dialog; the return after the loop then reports
    // it as not solved.
    for (int cut = 0; cut < 190 && !porteno_dialog_shown(); ++cut) {
      const auto at = nextCut(shadow_);
      if (!at) return "the auto player is stuck";
      // The two keys together must make the one cut that the shadow makes with a single mouse
      // press at the same point. Comparing the block counts after each round catches a parting of
      // the two games at the cut where it happens.
      porteno_pointer_move(at->first, at->second, 1);
      key({play::Key::Space, false, false, false, false, {}});
      key({play::Key::Enter, false, false, false, false, {}});
      shadow_.Form_MouseDown(game::kLeftButton, 0, at->first, at->second);
      if (porteno_blocks() != shadow_.BlocksInUse()) return "the page's game went another way";
    }
    return porteno_dialog_shown() ? std::string() : "not solved";
  }

  // Later fills lie over earlier ones, so the search goes on to the end and the last match wins.
  // The right and bottom edges are outside: x 10 with width 3 covers 10 to 12. The result is -1
  // where no fill lies.
  int overlayAt(int x, int y) {
    const int count = porteno_overlay();
    const int* f = porteno_overlay_fills();
    int colour = -1;
    for (int i = 0; i < count; ++i, f += 5) {
      if (x >= f[0] && x < f[0] + f[2] && y >= f[1] && y < f[1] + f[3]) colour = f[4];
    }
    return colour;
  }

  std::string expect(const ScenarioStep& s) {
    const std::vector<std::string>& a = s.args;
    if (a.empty()) return "empty expectation";
    const std::string& what = a[0];
    // The value is the rest of the line after the first word and one space, with its inner spaces
    // kept: "cursor 120 80" gives "120 80". With nothing after the word it is empty.
    const std::string value = s.rest.size() > what.size() ? s.rest.substr(what.size() + 1) : std::string();
    std::ostringstream out;
    const std::string cursor = porteno_cursor_visible() ? std::to_string(porteno_cursor_x()) + " " +
                                                              std::to_string(porteno_cursor_y())
                                                        : "hidden";
    const auto onOff = [&](int on) {
      if ((value == "on") != (on != 0)) out << what << (on ? " on" : " off");
    };
    if (what == "cursor") {
      if (cursor != value) out << "cursor " << cursor;
    } else if (what == "beeps") {
      if (beeps - beepsBefore_ != std::stoi(value)) out << "beeps " << beeps - beepsBefore_;
    } else if (what == "command") {
      if (value != commandName(static_cast<play::Command>(reply_ & 0xFF)))
        out << "command " << commandName(static_cast<play::Command>(reply_ & 0xFF));
    } else if (what == "taken") {
      if ((value == "yes") != ((reply_ & kTaken) != 0)) out << "taken";
    } else if (what == "words") {
      if (words_ != (value == "-" ? std::string() : value)) out << "words '" << words_ << "'";
    } else if (what == "words-has") {
      if (words_.find(value) == std::string::npos) out << "words '" << words_ << "'";
    } else if (what == "news") {
      if (news_ != (value == "-" ? std::string() : value)) out << "news '" << news_ << "'";
    } else if (what == "news-has") {
      if (news_.find(value) == std::string::npos) out << "news '" << news_ << "'";
    } else if (what == "news-lacks") {
      if (news_.find(value) != std::string::npos) out << "news '" << news_ << "'";
    } else if (what == "cursor-text") {
      if (value != porteno_cursor_text()) out << "cursor text '" << porteno_cursor_text() << "'";
    } else if (what == "title") {
      if ((value == "up") != (porteno_title_visible() != 0)) out << "title";
    } else if (what == "dialog") {
      if ((value == "up") != (porteno_dialog_shown() != 0)) out << "dialog";
    } else if (what == "menu") {
      if (menu_ != value) out << "menu " << menu_;
    } else if (what == "blocks") {
      if (porteno_blocks() != std::stoi(value)) out << "blocks " << porteno_blocks();
    } else if (what == "quits") {
      if (quits != std::stoi(value)) out << "quits " << quits;
    } else if (what == "figures") {
      if ((value == "shown") != (porteno_numeric_checked() != 0)) out << "figures";
    } else if (what == "marks") {
      onOff(porteno_marks_on());
    } else if (what == "cues") {
      onOff(porteno_cues_on());
    } else if (what == "guide-on") {
      onOff(porteno_guide_on());
    } else if (what == "pixel") {
      // The fills come in RGB, as the canvas takes them.
      const int want =
          a.at(3) == "." ? -1 : static_cast<int>(forms::displayRgb(std::stoi(a.at(3), nullptr, 16)));
      const int now = overlayAt(std::stoi(a.at(1)), std::stoi(a.at(2)));
      if (now != want) out << "pixel " << now;
    } else if (what == "overlay") {
      if (porteno_overlay() == 0) out << "no overlay";
    }
    // The guide's and the marks' geometry have no export of their own: their pixels are checked.
    return out.str();
  }

  // host_ and random_ must stay declared before shadow_, which is built from references to them.
  FakeHost host_;
  forms::ClockRandom random_;
  game::Form1 shadow_;
  int reply_ = 0;
  int beepsBefore_ = 0;
  bool menuOpen_ = false;
  std::string menu_ = "closed";
  std::string words_;
  std::string news_;
};

TEST(PageExports, EachScenarioThroughTheExportsAsThePageCallsThem) {
  const std::vector<Scenario> scenarios = readScenarios(scenarioFolder());
  ASSERT_FALSE(scenarios.empty());
  for (const Scenario& sc : scenarios) {
    if (!sc.replayedBy("page")) continue;
    SCOPED_TRACE(sc.name);
    // Buffered output is copied by fork, so it is flushed first; otherwise parent and child could
    // both print it.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PageRun run(sc.seed);
      int failed = 0;
      for (const ScenarioStep& step : sc.steps) {
        // The run goes on after a failed step, so one pass reports each step that fails. The
        // parent sees none of the child's gtest results; stderr and the exit status carry them
        // over.
        const std::string why = run.step(step);
        if (why.empty()) continue;
        ++failed;
        std::fprintf(stderr, "%s:%d: %s %s: %s\n", sc.file.c_str(), step.line, step.verb.c_str(),
                     step.rest.c_str(), why.c_str());
      }
      std::fflush(nullptr);
      // A check that failed inside a step counts too.
      _exit(failed == 0 && !::testing::Test::HasFailure() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal, as in a crash, did not exit normally and fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the lines above";
  }
}

}  // namespace
}  // namespace testing_support
