// A cut's news kept back for the par of the position it leaves, then told
// with the fewest cuts still needed as one piece; checked against the same
// game played beside it with the news told at once.
#include <gtest/gtest.h>

#include <string>

#include "auto_player.h"
#include "fakes.h"
#include "game/form1.h"
#include "play/par.h"
#include "play/play.h"

namespace {

using play::ParResult;

struct Game {
  testing_support::FakeHost host;
  testing_support::ScriptedRandom random{{}, 20240611};
  game::Form1 form{host, random};
  play::Play play{form};

  explicit Game(bool cutsLeft) {
    play.tellCutsLeft(cutsLeft);
    form.Form_Load();
    form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    (void)play.news(false);
  }
  // The auto player's next cut; the news taken after it.
  std::string cut() {
    const auto at = testing_support::nextCut(form);
    EXPECT_TRUE(at.has_value());
    if (at) form.Form_MouseDown(game::kLeftButton, 0, at->first, at->second);
    return play.news(host.dialogsShown > 0);
  }
};

// Both games cut alike: `told` the news at once, `held` keeping it back.
struct Twins {
  Game told{false};
  Game held{true};
  // The cut in both; what the game that tells at once said.
  std::string cut() {
    const std::string now = told.cut();
    EXPECT_EQ(held.cut(), "") << "kept back";
    EXPECT_TRUE(held.play.newsHeld());
    return now;
  }
};

ParResult result(ParResult::State state, int low, int high) {
  ParResult r;
  r.state = state;
  r.low = low;
  r.high = high;
  return r;
}

TEST(CutsLeftNews, OffNothingIsKeptBack) {
  Game g(false);
  const std::string said = g.cut();
  EXPECT_EQ(said.rfind("分割しました。", 0), 0U) << said;
  EXPECT_FALSE(g.play.newsHeld());
  EXPECT_EQ(g.play.parSettled(result(ParResult::State::Proven, 3, 3)), "");
  // Nor is the next cut's news changed by a result told before it.
  EXPECT_EQ(g.cut().find("あと"), std::string::npos);
}

TEST(CutsLeftNews, TheHeldNewsEndsInTheWordsForEachKindOfResult) {
  const struct Case {
    const char* what;
    ParResult result;
    const char* after;
  } cases[] = {
      {"proven", result(ParResult::State::Proven, 3, 3), "あと3回で解けます。"},
      {"a range", result(ParResult::State::Open, 6, 7), "あと6～7回で解けます。"},
      {"a lower bound only", result(ParResult::State::Open, 6, 0), "あと6回以上かかります。"},
      {"a range closed but not proven", result(ParResult::State::Open, 6, 6), "あと6回以上かかります。"},
      {"past solving", result(ParResult::State::Unsolvable, 0, 0), "もう解けません。"},
      {"nothing known", result(ParResult::State::Open, 0, 0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Twins t;
    const std::string news = t.cut();
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(t.held.play.parSettled(c.result), news + c.after);
    EXPECT_FALSE(t.held.play.newsHeld());
    EXPECT_EQ(t.held.play.parSettled(c.result), "") << "told once";
  }
}

TEST(CutsLeftNews, TheSolvingCutIsToldAtOnce) {
  Twins t;
  for (int cuts = 0; t.told.host.dialogsShown == 0 && cuts < 190; ++cuts) {
    const std::string told = t.told.cut();
    const std::string held = t.held.cut();
    if (t.told.host.dialogsShown > 0) {
      EXPECT_EQ(held, told);
      EXPECT_NE(held.find("回で解きました。"), std::string::npos) << held;
      EXPECT_FALSE(t.held.play.newsHeld());
      EXPECT_EQ(t.held.play.parSettled(result(ParResult::State::Solved, 0, 0)), "");
    } else {
      ASSERT_EQ(held, "");
      ASSERT_EQ(t.held.play.parSettled(result(ParResult::State::Open, 2, 0)),
                told + "あと2回以上かかります。");
    }
  }
  EXPECT_EQ(t.held.host.dialogsShown, 1);
}

TEST(CutsLeftNews, PastSolvingIsSaidOnceInARow) {
  Twins t;
  const ParResult past = result(ParResult::State::Unsolvable, 0, 0);
  const struct Step {
    ParResult result;
    const char* after;
  } steps[] = {
      {past, "もう解けません。"},
      {past, ""},
      {past, ""},
      {result(ParResult::State::Proven, 2, 2), "あと2回で解けます。"},
      {past, "もう解けません。"},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++n);
    const std::string news = t.cut();
    EXPECT_EQ(t.held.play.parSettled(s.result), news + s.after);
  }
}

TEST(CutsLeftNews, NewsWhileHeldComesAfterTheHeldNews) {
  // A second cut before the first's par settles: both, in order, in one piece.
  {
    Twins t;
    const std::string first = t.cut();
    const std::string second = t.cut();
    EXPECT_EQ(t.held.play.parSettled(result(ParResult::State::Proven, 4, 4)),
              first + second + "あと4回で解けます。");
  }
  // A new game: the cut's news first, without the cuts left, then the new game's; nothing stays held.
  {
    Twins t;
    const std::string cut = t.cut();
    t.told.form.z_start_Click();
    t.held.form.z_start_Click();
    const std::string fresh = t.told.play.news(false);
    ASSERT_EQ(fresh.rfind("新しいゲームです。", 0), 0U) << fresh;
    EXPECT_EQ(t.held.play.news(false), cut + fresh);
    EXPECT_FALSE(t.held.play.newsHeld());
    EXPECT_EQ(t.held.play.parSettled(result(ParResult::State::Proven, 4, 4)), "");
  }
  // Nothing new to tell keeps the news held as it was.
  {
    Twins t;
    const std::string cut = t.cut();
    EXPECT_EQ(t.held.play.news(false), "");
    EXPECT_TRUE(t.held.play.newsHeld());
    EXPECT_EQ(t.held.play.parSettled(result(ParResult::State::Open, 3, 5)), cut + "あと3～5回で解けます。");
  }
  // A reader leaving drops what was kept for it.
  {
    Twins t;
    (void)t.cut();
    t.held.play.forgetNews();
    EXPECT_FALSE(t.held.play.newsHeld());
    EXPECT_EQ(t.held.play.parSettled(result(ParResult::State::Proven, 4, 4)), "");
  }
}

}  // namespace
