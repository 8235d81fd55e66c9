// The result as it is shared, shown and spoken: names, par ranges, the share line.
#include <gtest/gtest.h>

#include <string>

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
