// The solved news in one sentence with the par of the layout: what a screen reader hears at the
// solving cut and in the dialog's words.
#include <gtest/gtest.h>

#include "auto_player.h"
#include "fakes.h"
#include "game/form1.h"
#include "play/play.h"

namespace {

// Each case plays a whole game from the same seed with its own host and form, so the cases differ
// only in the par handed to setPar and in the words expected after the cut count.
TEST(SolvedNews, NamesTheCutsAndThePar) {
  struct Case {
    const char* what;
    // Equal ends mean a proven par, a second number of 0 leaves only the lower bound, and {} adds
    // no par sentence.
    play::ParRange par;
    const char* after;  // what follows "N回で解きました。"
  } cases[] = {
      {"proven", {5, 5}, "パーは5です。"},
      {"a range still open", {4, 6}, "パーは4～6です。"},
      {"only a lower bound", {6, 0}, "パーは6以上です。"},
      {"not known at all", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::FakeHost host;
    testing_support::ScriptedRandom random({}, 20240611);
    game::Form1 form(host, random);
    play::Play play(form);
    form.Form_Load();
    form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
    play.setPar(c.par);
    play.news(false);
    std::string heard;
    std::string dialog;
    // This runs inside the solving Form_MouseDown, so that cut's news is taken here and the loop
    // must not ask again.
    host.whileDialogUp = [&] {
      heard = play.news(true);
      dialog = play.speech().dialogWords(form);
    };
    int cuts = 0;
    // From 6 blocks, 190 cuts reach 196, below the limit of 199.
    while (host.dialogsShown == 0 && cuts < 190) {
      const auto at = testing_support::nextCut(form);
      ASSERT_TRUE(at.has_value());
      form.Form_MouseDown(game::kLeftButton, 0, at->first, at->second);
      ++cuts;
      if (host.dialogsShown == 0) play.news(true);
    }
    ASSERT_EQ(host.dialogsShown, 1);
    const std::string sentence = std::to_string(cuts) + "回で解きました。" + c.after;
    ASSERT_GE(heard.size(), sentence.size());
    EXPECT_EQ(heard.substr(heard.size() - sentence.size()), sentence) << heard;
    EXPECT_NE(dialog.find(sentence), std::string::npos) << dialog;
  }
}

}  // namespace
