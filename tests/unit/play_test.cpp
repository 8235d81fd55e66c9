// The play layer with no display: the scenarios of tests/scenarios replayed
// against it, the overlay's pixels against the desktop's rasters, and the
// spoken texts against the figures they speak of.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "auto_player.h"
#include "fakes.h"
#include "forms/colours.h"
#include "forms/random.h"
#include "forms/texts.h"
#include "game/form1.h"
#include "play/play.h"
#include "scenario.h"
#include "test_support.h"

namespace testing_support {
namespace {

// The page's host: the dialog goes up and the call returns; a click or key
// closes it later.
class PageHost : public FakeHost {
 public:
  // Set when the game puts the dialog up, and cleared by LayerRun::key on CloseDialog. While it is
  // set, clicks are dropped and keys go to the dialog.
  bool shown = false;
  void showDialogModal() override {
    ++dialogsShown;
    shown = true;
  }
};

// The overlay as a raster: the topmost fill's colour at each pixel, -1 where none.
std::map<std::pair<int, int>, int> rasterOf(const play::Fills& fills) {
  std::map<std::pair<int, int>, int> at;
  for (const play::Fill& f : fills) {
    for (int y = f.y; y < f.y + f.height; ++y)
      for (int x = f.x; x < f.x + f.width; ++x) at[{x, y}] = f.colour;
  }
  return at;
}

// Gives -1 for '.', the value the pixel check uses where no fill lies, and otherwise the hex
// value: "a" is 10.
int hexDigit(const std::string& s) {
  if (s == ".") return -1;
  return std::stoi(s, nullptr, 16);
}

// One scenario's game, driven as a front end drives the layer.
class LayerRun {
 public:
  // The seed is fixed before Form_Load, so whatever the load draws can be repeated. The layer is
  // made once the form is loaded and sized, and its first news is thrown away so that the first
  // step's news tells what that step did.
  explicit LayerRun(std::uint64_t seed) : form_(host_, random_) {
    random_.fixSeed(seed);
    form_.Form_Load();
    form_.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    play_ = std::make_unique<play::Play>(form_);
    (void)play_->news(false);
  }

  // Carries out one step; an expectation's failure is returned as text.
  std::string step(const ScenarioStep& s) {
    const std::vector<std::string>& a = s.args;
    if (s.verb == "key") {
      const std::optional<play::KeyPress> press = keyOf(s);
      if (!press) return "unreadable key";
      key(*press);
    } else if (s.verb == "click") {
      const bool right = a.size() > 2 && a[2] == "right";
      // With the dialog up the click does not reach the board. The return comes before clearSaid,
      // so expectations still see what the last action said.
      if (host_.shown) return {};
      clearSaid();
      // The layer hears of the press before the game changes, and told runs after both, so the
      // news covers the whole press.
      play_->buttonPressed();
      form_.Form_MouseDown(right ? game::kRightButton : game::kLeftButton, 0, std::stod(a.at(0)),
                           std::stod(a.at(1)));
      told();
    } else if (s.verb == "move") {
      play_->pointerMoved(std::stoi(a.at(0)), std::stoi(a.at(1)), a.size() < 3 || a[2] != "still");
    } else if (s.verb == "leave") {
      play_->pointerLeft();
    } else if (s.verb == "status") {
      clearSaid();
      form_.Label2_Click();
      told();
    } else if (s.verb == "numeric") {
      clearSaid();
      form_.z_numeric_Click();
      told();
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
  void clearSaid() {
    reply_ = {};
    news_.clear();
    beepsBefore_ = host_.beeps;
  }
  // Run after the action: news is asked for once, and what it gives is kept for the expectations
  // that follow.
  void told() { news_ = play_->news(host_.dialogExists()); }

  void key(const play::KeyPress& press) {
    clearSaid();
    // The order decides who gets the key: the dialog before an open menu, the menu before the
    // title, the title before the board. With a menu open over the title, for example, the key
    // goes to the menu.
    const play::Situation situation = host_.shown              ? play::Situation::Dialog
                                      : play_->openMenu() >= 0 ? play::Situation::Menu
                                      : form_.Image2.visible() ? play::Situation::Title
                                                               : play::Situation::Board;
    reply_ = play_->key(press, situation);
    // The reply only asks for a beep, and the front end makes it. It goes to the same counter as
    // the beeps the game makes itself, so the "beeps" expectation sees their sum.
    if (reply_.beep) host_.beep();
    // The dialog belongs to the front end, so closing it is done here and not by carryOutInCore.
    // Both flags are cleared before Form_Activate, so the form wakes with the dialog already gone.
    if (reply_.command == play::Command::CloseDialog) {
      host_.shown = false;
      host_.dialogAlive = false;
      form_.Form_Activate();
    } else {
      play::carryOutInCore(form_, reply_);
    }
    told();
  }

  // The auto player's cuts by keys, each at the pointer, until the dialog is up.
  std::string solve() {
    // Ends after 190 rounds if the dialog never comes, so a broken game fails as "not solved" and
    // does not hang.
    for (int cut = 0; cut < 190 && !host_.shown; ++cut) {
      const auto at = nextCut(form_);
      if (!at) return "the auto player is stuck";
      // The pointer is put on the cut's point first, because the keys carry no position of their
      // own.
      play_->pointerMoved(at->first, at->second, true);
      play::KeyPress press;
      press.key = play::Key::Space;
      key(press);
      press.key = play::Key::Enter;
      key(press);
    }
    return host_.shown ? std::string() : "not solved";
  }

  std::string expect(const ScenarioStep& s) {
    const std::vector<std::string>& a = s.args;
    if (a.empty()) return "empty expectation";
    std::ostringstream out;
    const std::string& what = a[0];
    const std::string value = s.rest.size() > what.size() ? s.rest.substr(what.size() + 1) : std::string();
    const play::Cursor& c = play_->cursor();
    if (what == "cursor") {
      // "hidden" is handled apart because a hidden cursor must fail any expectation that names a
      // position, even when its last x and y happen to match.
      if (value == "hidden") {
        if (c.visible()) out << "cursor shows at " << c.x() << " " << c.y();
      } else if (!c.visible() || std::to_string(c.x()) + " " + std::to_string(c.y()) != value) {
        out << "cursor " << (c.visible() ? std::to_string(c.x()) + " " + std::to_string(c.y()) : "hidden");
      }
    } else if (what == "beeps") {
      if (host_.beeps - beepsBefore_ != std::stoi(value)) out << "beeps " << host_.beeps - beepsBefore_;
    } else if (what == "command") {
      if (value != commandName(reply_.command)) out << "command " << commandName(reply_.command);
    } else if (what == "taken") {
      if ((value == "yes") != reply_.taken) out << "taken " << (reply_.taken ? "yes" : "no");
    } else if (what == "words") {
      const std::string want = value == "-" ? std::string() : value;
      if (reply_.words != want) out << "words '" << reply_.words << "'";
    } else if (what == "words-has") {
      if (reply_.words.find(value) == std::string::npos) out << "words '" << reply_.words << "'";
    } else if (what == "news") {
      const std::string want = value == "-" ? std::string() : value;
      if (news_ != want) out << "news '" << news_ << "'";
    } else if (what == "news-has") {
      if (news_.find(value) == std::string::npos) out << "news '" << news_ << "'";
    } else if (what == "news-lacks") {
      if (news_.find(value) != std::string::npos) out << "news '" << news_ << "'";
    } else if (what == "cursor-text") {
      if (play_->cursorText() != value) out << "cursor text '" << play_->cursorText() << "'";
    } else if (what == "title") {
      if ((value == "up") != form_.Image2.visible())
        out << "title " << (form_.Image2.visible() ? "up" : "down");
    } else if (what == "dialog") {
      if ((value == "up") != host_.shown) out << "dialog " << (host_.shown ? "up" : "down");
    } else if (what == "menu") {
      // A negative menu number means none is open; otherwise menu and item are joined with a
      // space, so menu 1 with item 0 reads "1 0".
      const std::string now = play_->openMenu() < 0 ? "closed"
                                                    : std::to_string(play_->openMenu()) + " " +
                                                          std::to_string(play_->activeItem());
      if (now != value) out << "menu " << now;
    } else if (what == "blocks") {
      if (form_.BlocksInUse() != std::stoi(value)) out << "blocks " << form_.BlocksInUse();
    } else if (what == "quits") {
      if (host_.quits != std::stoi(value)) out << "quits " << host_.quits;
    } else if (what == "figures") {
      if ((value == "shown") != (form_.figuresHidden == 0)) out << "figures hidden " << form_.figuresHidden;
    } else if (what == "marks" || what == "cues" || what == "guide-on") {
      const bool on = what == "marks"  ? play_->marksOn()
                      : what == "cues" ? play_->cuesOn()
                                       : play_->guideOn();
      if ((value == "on") != on) out << what << " " << (on ? "on" : "off");
    } else if (what == "guide") {
      const play::Guide g = play_->guide();
      std::ostringstream now;
      if (!g.shown) {
        now << "hidden";
      } else {
        // The colour is a small integer type that a stream would write as a character: colour 10
        // would come out as a line break. The int makes it print as a number.
        now << g.block.left << " " << g.block.top << " " << g.block.right() << " " << g.block.bottom() << " "
            << (g.vertical ? "vertical" : "across") << " at " << g.x << " " << g.y << " colour "
            << int{g.colour};
      }
      if (now.str() != value) out << "guide " << now.str();
    } else if (what == "pixel") {
      // The overlay's topmost pixel: a display colour in hex, or '.' for none.
      const auto raster = rasterOf(play_->overlay());
      const auto it = raster.find({std::stoi(a.at(1)), std::stoi(a.at(2))});
      const int now = it == raster.end() ? -1 : it->second;
      if (now != hexDigit(a.at(3))) out << "pixel " << now;
    } else if (what == "mark") {
      // mark block|swatch|gauge INDEX COLOUR X Y
      const std::vector<play::Mark> marks = play::marksFor(form_);
      // A word other than "block" or "swatch" is taken as the gauge. The numbers after it are
      // index, colour, x and y, and the mark must be in the list with each of them equal.
      const play::Mark::Where where = a.at(1) == "block"    ? play::Mark::Where::Block
                                      : a.at(1) == "swatch" ? play::Mark::Where::Swatch
                                                            : play::Mark::Where::Gauge;
      const play::Mark want{where, std::stoi(a.at(2)), std::stoi(a.at(3)), std::stoi(a.at(4)),
                            std::stoi(a.at(5))};
      if (std::find(marks.begin(), marks.end(), want) == marks.end()) out << "no such mark";
    } else if (what == "overlay") {
      // The front ends show it; here it must at least be there.
      if (play_->overlay().empty()) out << "no overlay";
    } else if (what == "solved") {
      // The number is the one handed to solved, and the whole sentence built from it must stand
      // somewhere in the news; other news may come before or after it.
      if (news_.find(play_->speech().solved(std::stoi(value))) == std::string::npos)
        out << "news '" << news_ << "'";
    } else {
      out << "unknown expectation";
    }
    return out.str();
  }

  // The order of these members matters: form_ is built from references to host_ and random_, and
  // play_ works on form_. They are destroyed in reverse, so the layer goes first.
  PageHost host_;
  forms::ClockRandom random_;
  game::Form1 form_;
  // Held by pointer because it can be made only after the constructor's body has loaded and sized
  // the form.
  std::unique_ptr<play::Play> play_;
  play::Reply reply_;
  std::string news_;
  int beepsBefore_ = 0;
};

// Each run owns its host, form and layer, so scenarios follow one another in one process. A failed
// step does not stop the scenario; later steps are still played and reported.
TEST(PlayScenarios, TheLayerGivesBackWhatEachScenarioExpects) {
  const std::vector<Scenario> scenarios = readScenarios(scenarioFolder());
  ASSERT_FALSE(scenarios.empty());
  for (const Scenario& sc : scenarios) {
    if (!sc.replayedBy("layer")) continue;
    SCOPED_TRACE(sc.name);
    LayerRun run(sc.seed);
    for (const ScenarioStep& step : sc.steps) {
      const std::string failed = run.step(step);
      EXPECT_EQ(failed, "") << sc.file << ":" << step.line << ": " << step.verb << " " << step.rest;
    }
  }
}

// --- The overlay's pixels against the rasters the desktop drew ----------------------

struct Raster {
  int width = 0;
  int height = 0;
  // One string a row and one character a pixel: a hex digit for the colour, '.' where nothing was
  // drawn. The height is given apart from the rows, so a raster cut short in the file can be
  // noticed.
  std::vector<std::string> rows;
};

// A header line, "raster NAME WIDTH HEIGHT", starts an entry, and the lines after it are its rows
// until the next header. Empty lines and lines starting with '#' are skipped. A missing file gives
// an empty map, which the test's size check catches.
std::map<std::string, Raster> readRasters() {
  std::ifstream in(scenarioFolder() + "/overlay.rasters");
  std::map<std::string, Raster> all;
  std::string line;
  std::string name;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // True only when the line starts with the word and its space; the 7 below skips those seven
    // characters.
    if (line.rfind("raster ", 0) == 0) {
      std::istringstream words(line.substr(7));
      Raster r;
      words >> name >> r.width >> r.height;
      all[name] = r;
      continue;
    }
    all[name].rows.push_back(line);
  }
  return all;
}

// The fills drawn into a raster of the same size, in the raster's letters.
std::vector<std::string> drawn(const play::Fills& fills, int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height),
                                std::string(static_cast<std::size_t>(width), '.'));
  for (const play::Fill& f : fills) {
    for (int y = f.y; y < f.y + f.height; ++y) {
      for (int x = f.x; x < f.x + f.width; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
          rows[0] = "fill outside the raster";
          continue;
        }
        // The low four bits choose the digit, so colour 10 is drawn as 'a'. A later fill
        // overwrites an earlier one, as on the screen.
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = "0123456789abcdef"[f.colour & 15];
      }
    }
  }
  return rows;
}

TEST(PlayOverlay, EveryShapeFillsThePixelsTheDesktopDrew) {
  const std::map<std::string, Raster> rasters = readRasters();
  // Stops a missing or nearly empty file before the shapes are compared. The checks below ask for
  // 22 names: six marks, tick, goal, seven dots, the crosshair and six guides.
  ASSERT_GE(rasters.size(), 20U);
  // An ASSERT leaves just this lambda, so a missing raster fails its own shape and the others are
  // still compared. The row count is checked against the header first, which tells a damaged
  // raster from a wrongly drawn shape.
  const auto check = [&](const std::string& name, const play::Fills& fills) {
    SCOPED_TRACE(name);
    const auto it = rasters.find(name);
    ASSERT_NE(it, rasters.end());
    ASSERT_EQ(it->second.rows.size(), static_cast<std::size_t>(it->second.height));
    EXPECT_EQ(drawn(fills, it->second.width, it->second.height), it->second.rows);
  };
  for (int k = 0; k < 6; ++k) {
    play::Fills f;
    play::markFills(k, 7, 7, f);
    check("mark" + std::to_string(k), f);
  }
  using play::Cue;
  {
    play::Fills f;
    play::cueFills(Cue{Cue::Kind::Tick, 0, {3, 3, 8, 7}, 0}, f);
    check("tick", f);
  }
  {
    play::Fills f;
    play::cueFills(Cue{Cue::Kind::GoalLine, 0, {2, 5, 30, 1}, 0}, f);
    check("goal", f);
  }
  const struct {
    const char* name;
    play::Box area;
    int count;
  } dots[] = {
      {"dots_wide1", {1, 1, 40, 5}, 1},    {"dots_wide6", {1, 1, 40, 5}, 6},
      {"dots_tall3", {1, 1, 6, 40}, 3},    {"dots_small6", {1, 1, 4, 9}, 6},
      {"dots_square2", {1, 1, 14, 14}, 2}, {"dots_mid4", {1, 1, 30, 12}, 4},
      {"dots_exact5", {1, 1, 11, 4}, 5},
  };
  for (const auto& d : dots) {
    play::Fills f;
    play::cueFills(Cue{Cue::Kind::Dots, 0, d.area, d.count}, f);
    check(d.name, f);
  }
  {
    play::Fills f;
    play::crosshairFills(7, 7, f);
    check("crosshair", f);
    EXPECT_EQ(play::crosshairBox(7, 7), (play::Box{0, 0, 15, 15}));
  }
  // The six guides use the six colours 9 to 14, which appear in the rasters as '9' to 'e', so a
  // guide drawn in another's colour does not pass. The edge cases put the point 3 pixels from the
  // start of the block.
  const struct {
    const char* name;
    play::Box block;
    int x, y;
    bool vertical;
    std::uint8_t colour;
  } guides[] = {
      {"guide_v", {0, 0, 31, 21}, 12, 9, true, 10},      {"guide_v_edge", {0, 0, 31, 21}, 3, 9, true, 13},
      {"guide_h", {0, 0, 21, 31}, 9, 12, false, 9},      {"guide_h_edge", {0, 0, 21, 31}, 9, 3, false, 14},
      {"guide_v_long", {0, 0, 41, 34}, 20, 5, true, 11}, {"guide_h_long", {0, 0, 34, 41}, 5, 20, false, 12},
  };
  for (const auto& g : guides) {
    play::Fills f;
    play::guideFills(play::Guide{true, g.block, g.x, g.y, g.vertical, g.colour}, f);
    check(g.name, f);
  }
}

// A cut key at the last slot: the press itself beeps and shows the limit, so
// the key adds no beep; once the limit was shown presses are not heard, and
// the key beeps and says why. One beep a press either way.
TEST(PlayKeys, TheLimitBeepsOnceAPress) {
  FakeHost host;
  forms::ClockRandom random;
  random.fixSeed(20240611);
  game::Form1 form(host, random);
  form.Form_Load();
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  play::Play layer(form);
  play::KeyPress space;
  space.key = play::Key::Space;
  (void)layer.key(space, play::Situation::Board);  // shows the cursor at the centre, where a cut is allowed
  // The point must be one where a cut is allowed; elsewhere the presses below could be refused for
  // another reason than the limit.
  ASSERT_EQ(form.LeftPressAt(layer.cursor().x(), layer.cursor().y()), game::Form1::Press::Cuts);
  // The count is set by hand, so the limit is reached without playing up to it.
  form.blockCount = game::BlockSlots::kSlots;
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    const int before = host.beeps;
    const play::Reply r = layer.key(space, play::Situation::Board);
    ASSERT_EQ(r.command, play::Command::Cut);
    // The test does the front end's part here. On the first press the reply asks for no beep and
    // the game gives it; on the second and third the reply asks and the game is silent. The total
    // rises by one each time.
    if (r.beep) host.beep();
    form.Form_MouseDown(game::kLeftButton, 0, r.x, r.y);
    EXPECT_EQ(host.beeps, before + 1);
    EXPECT_EQ(r.beep, press > 0);
    EXPECT_EQ(r.words, press > 0 ? "ブロックが上限の199個なので分割できません" : "");
    EXPECT_EQ(form.Label2.caption(), "Limit!! ");
    EXPECT_EQ(form.blockCount, game::Form1::kBlockLimit);
  }
}

// --- The access keys -------------------------------------------------------------------

TEST(PlayKeys, AccessKeysAreTheMarkedLetterAndKanaOfACaption) {
  // The rows pair up the rules. A Latin letter matches in either case, but not when latin is
  // false; kana match in half and full width whatever latin says. In "A&&B" the doubled sign is a
  // plain "&", so b is no access key. Two letters, an empty text and a broken byte match nothing.
  const struct {
    const char* caption;
    const char* typed;
    bool latin;
    bool is;
  } cases[] = {
      {"ゲーム(&G&ｹ)", "g", true, true},    {"ゲーム(&G&ｹ)", "G", true, true},
      {"ゲーム(&G&ｹ)", "g", false, false},  {"ゲーム(&G&ｹ)", "ｹ", false, true},
      {"ゲーム(&G&ｹ)", "ケ", false, true},  {"ゲーム(&G&ｹ)", "ｽ", true, false},
      {"始めから(&S&ｽ)", "ス", true, true}, {"A&&B(&C&ｱ)", "b", true, false},
      {"A&&B(&C&ｱ)", "c", true, true},      {"ゲーム(&G&ｹ)", "gg", true, false},
      {"ゲーム(&G&ｹ)", "", true, false},    {"ゲーム(&G&ｹ)", "\xff", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.typed);
    EXPECT_EQ(play::isAccessKey(c.caption, c.typed, c.latin), c.is);
  }
}

// What a reader says of each caption the bar shows, and of the odd captions
// a translated table could hold.
TEST(PlayKeys, TheAccessKeyMarksLeaveTheSpokenName) {
  const forms::TextTable& texts = forms::TextTable::builtIn();
  // The first six come from the built-in table, the others are edge cases. A bracket holding marks
  // goes as a whole, while "(注)" has none and stays. An unclosed "(&X" loses just its "&", and
  // "&&" is said as one "&". Spaces around the name go too, the wide U+3000 ones included.
  const struct {
    std::string caption;
    const char* name;
  } cases[] = {
      {texts.get("z_game"), "ゲーム"},
      {texts.get("z_start"), "始めから"},
      {texts.get("z_end"), "ゲーム終了"},
      {texts.get("z_opt"), "オプション"},
      {texts.get("z_numeric"), "数値表示"},
      {texts.get("z_about"), "ポルテノについて"},
      {"&File", "File"},
      {"Save && quit(&Q)", "Save & quit"},
      {"(注)表", "(注)表"},
      {"((&X)", "("},
      {"(a&b(c)", "(ab(c)"},
      {"終了(&X", "終了(X"},
      {"(&A)(&B)中", "中"},
      {" 表示 (&V)", "表示"},
      {"\xE3\x80\x80表示\xE3\x80\x80(&V)", "表示"},
      {"&", ""},
      {"&&", "&"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(play::withoutAccessKeys(c.caption), c.name);
  }
}

// --- The texts ---------------------------------------------------------------------------

struct Game {
  // host and random come before form, which is built from references to them. The constructor's
  // body then fixes the seed ahead of Form_Load, as the scenario runs do.
  FakeHost host;
  forms::ClockRandom random;
  game::Form1 form{host, random};
  explicit Game(std::uint64_t seed) {
    random.fixSeed(seed);
    form.Form_Load();
    form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  }
};

// No text is said with a slot left open or an underscore of the captions.
TEST(PlaySpeech, EveryTextIsFilledIn) {
  Game g(7);
  const play::Speech speech;
  std::vector<std::string> said = {speech.keys(),
                                   speech.titleShown(),
                                   speech.dialogWords(g.form),
                                   speech.boardState(g.form),
                                   speech.statusName(g.form),
                                   speech.figures(g.form),
                                   speech.solved(12),
                                   speech.rules()};
  for (int k = 0; k < 6; ++k) {
    said.push_back(speech.figureName(g.form, k));
    said.push_back(speech.swatchName(g.form, k));
    said.push_back(speech.figureNews(g.form, k, true));
  }
  // Slots are counted from 1, and the last one in use is included.
  for (int slot = 1; slot <= g.form.BlocksInUse(); ++slot) {
    said.push_back(speech.blockName(g.form, slot));
    said.push_back(speech.blockDescription(g.form, slot));
  }
  for (game::Refusal why :
       {game::Refusal::Limit, game::Refusal::NoBlock, game::Refusal::NearEdge, game::Refusal::NextColour})
    said.push_back(speech.refusal(why));
  // Thirteen points along one line, x 0 to 444, so that the cursor's text is tried at many places
  // on the form and not at one chosen spot.
  for (int x = 0; x < 451; x += 37) said.push_back(speech.cursorAt(g.form, x, 100));
  // The figures were said above as they stand after loading; the click switches them, so the text
  // for the other state is checked as well. The status line gets the same treatment below.
  g.form.z_numeric_Click();
  said.push_back(speech.figures(g.form));
  g.form.Label2_Click();
  said.push_back(speech.statusName(g.form));
  for (const std::string& s : said) {
    SCOPED_TRACE(s);
    EXPECT_FALSE(s.empty());
    // A slot is '%' with a digit from 1 to 9. A lone '%' is allowed, since percentages are spoken,
    // so each one found is judged by the character after it.
    for (std::size_t at = s.find('%'); at != std::string::npos; at = s.find('%', at + 1))
      EXPECT_FALSE(at + 1 < s.size() && s[at + 1] >= '1' && s[at + 1] <= '9') << "an open slot";
    EXPECT_EQ(s.find('_'), std::string::npos);
    EXPECT_EQ(s.find("Areas"), std::string::npos);
    EXPECT_EQ(s.find("click"), std::string::npos);
  }
  // Three rules in one: a '%' inside a filled-in value stays as text, %3 has no value and becomes
  // nothing, and the last '%' has no digit after it and is kept.
  EXPECT_EQ(play::filledIn("%1 of %2, %3%", {"50%", "x"}), "50% of x, %");
}

// What a figure says is what the figure shows: the value on the label and its
// colour, red inside the band; hidden, the value is not said.
TEST(PlaySpeech, FiguresSayTheValueAndTheBandTheLabelShows) {
  // Several seeds with up to 25 cuts each give the figures many values, so both colours of the
  // label have a chance to be met.
  for (std::uint64_t seed : {1ULL, 2ULL, 3ULL, 20240611ULL}) {
    Game g(seed);
    const play::Speech speech;
    for (int cut = 0; cut < 25; ++cut) {
      for (int k = 0; k < 6; ++k) {
        const forms::Label& label = g.form.Label1[static_cast<std::size_t>(k)];
        const bool red = label.textColour() == forms::kLightRed;
        const std::string news = speech.figureNews(g.form, k, false);
        SCOPED_TRACE(news);
        // rfind from position 0 finds the text only at the very start, so 0 means the news begins
        // with the colour, the label's value and the comma.
        EXPECT_EQ(news.rfind(speech.colour(k) + " " + label.caption() + "、", 0), 0U);
        EXPECT_EQ(news.find(red ? "範囲内" : "範囲外") != std::string::npos, true);
        EXPECT_EQ(speech.figureName(g.form, k),
                  speech.colour(k) + " " + label.caption() + (red ? " 範囲内" : " 範囲外"));
      }
      const auto at = nextCut(g.form);
      // Without a further cut, or once the dialog has been shown, the game is over; the check with
      // the figures hidden still runs after the break.
      if (!at || g.host.dialogsShown > 0) break;
      g.form.Form_MouseDown(game::kLeftButton, 0, at->first, at->second);
    }
    g.form.z_numeric_Click();
    for (int k = 0; k < 6; ++k) {
      const std::string& value = g.form.Label1[static_cast<std::size_t>(k)].caption();
      // The value is looked for with the space and comma it is spoken with. A bare search for "5"
      // would also hit a 5 inside some other number.
      EXPECT_EQ(speech.figureNews(g.form, k, false).find(" " + value + "、"), std::string::npos);
      EXPECT_NE(speech.figureNews(g.form, k, false).find("数値非表示"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace testing_support
