// The result as it is shared, shown and spoken: names, par ranges, the share line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "forms/texts.h"
#include "game/form1.h"
#include "play/share_line.h"

namespace {

const forms::TextTable& texts() { return forms::TextTable::builtIn(); }
const std::string kBase = "https://example.org/porteno/";

TEST(ShareLine, NamesLinksAndParsAsThePlayerReadsThem) {
  EXPECT_EQ(play::layoutNameText({20270101, true}, texts()), "2027-01-01");
  EXPECT_EQ(play::layoutNameText({20270101, false}, texts()), "No.20270101");
  EXPECT_EQ(play::layoutNameText({18446744073709551615ULL, false}, texts()), "No.18446744073709551615");
  EXPECT_EQ(play::layoutLink({20271231, true}, kBase), kBase + "?day=2027-12-31");
  EXPECT_EQ(play::layoutLink({0, false}, kBase), kBase + "?seed=0");
  EXPECT_EQ(play::parText({5, 5}, texts()), "5");
  EXPECT_EQ(play::parText({6, 7}, texts()), "6～7");
  EXPECT_EQ(play::parText({}, texts()), "計算中");
  EXPECT_EQ(play::solvedParSentence({5, 5}, texts()), "パーは5です。");
  EXPECT_EQ(play::solvedParSentence({4, 6}, texts()), "パーは4～6です。");
}

TEST(ShareLine, OneLineOfCountsNoMoves) {
  play::GameRecord game;
  game.layout = {20270101, true};
  game.par = {5, 5};
  game.inBand = {1, 2, 0, 3, 6};
  game.solved = true;
  EXPECT_EQ(play::shareLine(game, kBase, texts()),
            "ポルテノ 2027-01-01 5回／パー5 ■□□□□□ ■■□□□□ □□□□□□ ■■■□□□ ■■■■■■ " + kBase + "?day=2027-01-01");

  // A long game shows its first and last six cuts; the count says how many there were.
  play::GameRecord longGame;
  longGame.layout = {77, false};
  longGame.par = {3, 4};
  for (int i = 0; i < 14; ++i) longGame.inBand.push_back(i % 7);
  EXPECT_EQ(play::shareLine(longGame, kBase, texts()),
            "ポルテノ No.77 14回／パー3～4 □□□□□□ ■□□□□□ ■■□□□□ ■■■□□□ ■■■■□□ ■■■■■□ … "
            "■□□□□□ ■■□□□□ ■■■□□□ ■■■■□□ ■■■■■□ ■■■■■■ " +
                kBase + "?seed=77");
  const std::string line = play::shareLine(longGame, kBase, texts());
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // Every character of it can be written in the texts' own code page.
  EXPECT_TRUE(forms::utf8ToCp932(line).has_value());

  // Twelve cuts are all shown.
  longGame.inBand.resize(12);
  EXPECT_EQ(play::shareLine(longGame, kBase, texts()).find("…"), std::string::npos);
}

TEST(ShareLine, SpokenStandingSaysParCutsAttemptsBestAndStreak) {
  play::Standing s;
  s.game.layout = {20270101, true};
  s.game.par = {6, 6};
  s.game.inBand = {0, 1};
  s.attempts = 3;
  s.best = 5;
  s.streak = 2;
  EXPECT_EQ(play::spokenStanding(s, texts()),
            "2027-01-01、パー6、ここまで2回、挑戦3回目、自己ベスト5回、連続2日。");
  s.best = 0;
  s.game.par = {};
  EXPECT_EQ(play::spokenStanding(s, texts()),
            "2027-01-01、パー計算中、ここまで2回、挑戦3回目、自己ベストはまだありません、連続2日。");
}

// A game is a lap behind once its cuts and the fewest still needed, at the
// least, come to six more than the par, at the most; each lap is named once,
// at the cut that surely reached it.
TEST(ShareLine, LapsLostAreOnlyTheOnesSurelyLost) {
  using play::LapLost;
  using play::ParRange;
  const struct Case {
    const char* what;
    ParRange par;
    std::vector<ParRange> left;
    std::vector<LapLost> lost;
  } cases[] = {
      {"along the par", {5, 5}, {{4, 4}, {3, 3}, {2, 2}}, {}},
      {"behind by five", {5, 5}, {{9, 9}}, {}},
      {"behind by exactly six", {5, 5}, {{10, 10}}, {{1, 1}}},
      {"behind by twelve, later on", {5, 5}, {{4, 4}, {15, 15}}, {{2, 2}}},
      {"behind by seventeen", {5, 5}, {{21, 21}}, {{1, 2}}},
      {"small losses adding up to a lap", {5, 5}, {{7, 7}, {8, 8}, {8, 8}}, {{3, 1}}},
      {"each lap once, at the cut that reached it",
       {5, 5},
       {{10, 10}, {10, 10}, {14, 14}, {15, 15}},
       {{1, 1}, {3, 2}}},
      {"a bound that seems to catch up names nothing", {5, 5}, {{10, 10}, {4, 4}, {10, 10}}, {{1, 1}}},
      {"a lower bound after is sure enough", {5, 5}, {{11, 0}}, {{1, 1}}},
      {"a range after: its low end counts", {5, 5}, {{10, 13}}, {{1, 1}}},
      {"the par's range leaves it uncertain", {3, 8}, {{9, 9}}, {}},
      {"the par's range still sure", {3, 4}, {{10, 10}}, {{1, 1}}},
      {"the par only bounded below: no claim", {5, 0}, {{20, 20}}, {}},
      {"the par not known: no claim", {}, {{20, 20}}, {}},
      {"a cut not known: no claim on it", {5, 5}, {{}, {20, 20}}, {{2, 2}}},
      {"no cuts", {5, 5}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play::GameRecord game;
    game.par = c.par;
    game.left = c.left;
    game.inBand.assign(c.left.size(), 0);
    EXPECT_EQ(play::lapsLost(game), c.lost);
  }
}

TEST(ShareLine, LapsAreSpokenForASolvedGameOnly) {
  play::Standing s;
  s.game.layout = {20270101, true};
  s.game.par = {3, 3};
  s.game.inBand = {0, 1, 2, 6};
  s.game.left = {{2, 2}, {8, 8}, {20, 20}, {}};
  s.attempts = 1;
  s.streak = 1;
  const std::string laps = "2回目の分割で1周遅れました。3回目の分割で3周遅れました。";
  EXPECT_EQ(play::lapsText(s.game, texts()), laps);
  const std::string standing =
      "2027-01-01、パー3、ここまで4回、挑戦1回目、自己ベストはまだありません、連続1日。";
  EXPECT_EQ(play::spokenStanding(s, texts()), standing) << "not while it is played";
  s.game.solved = true;
  EXPECT_EQ(play::spokenStanding(s, texts()), standing + laps);
  s.game.left = {{2, 2}, {1, 1}, {}, {}};
  EXPECT_EQ(play::lapsText(s.game, texts()), "");
  EXPECT_EQ(play::spokenStanding(s, texts()), standing);
}

TEST(ShareLine, FilledTextFillsEachSlotOnce) {
  const auto table = forms::TextTable::fromUtf8("t=%2-%1-%3-%9\n");
  ASSERT_TRUE(table.has_value());
  // A value that holds a slot mark is not filled in again; a slot without a value stays.
  EXPECT_EQ(play::filledText(*table, "t", {"%2", "b", "c"}), "b-%2-c-%9");
}

TEST(ShareLine, ColoursInBandAreTheCoresFigures) {
  testing_support::FakeHost host;
  testing_support::ScriptedRandom random({0, 0, 0, 0});
  game::Form1 form(host, random);
  const char* figures[] = {"-10", "10", "11", "-11", "0", "200"};
  for (std::size_t k = 0; k < 6; ++k) form.Label1[k].setCaption(figures[k]);
  EXPECT_EQ(play::coloursInBand(form), 3);
}

}  // namespace
