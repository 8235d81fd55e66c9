// The player-visible texts: stored in CP932, decoded when the program is built, used by the game.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fakes.h"
#include "forms/texts.h"
#include "game/form1.h"

namespace {

// One row pairs a key of the text table with the exact UTF-8 the table must return for it. The
// rows may stand in any order, but each key may appear only once, because the number of rows is
// compared with the number of table entries.
struct Expected {
  const char* key;
  const char* utf8;
};

// Every text as the player must see it, character for character.
constexpr Expected kTexts[] = {
    {"caption", "ポルテノ"},
    {"z_game", "ゲーム(&G&ｹ)"},
    {"z_start", "始めから(&S&ｽ)"},
    {"z_end", "ゲーム終了(&X&ｴ)"},
    {"z_opt", "オプション(&O&ｵ)"},
    {"z_numeric", "数値表示"},
    {"z_about", "ポルテノについて(&A&ｱ)"},
    {"form2_caption", "たいへんよくできました"},
    {"label2_initial", "999 click"},
    {"label1_initial_0", "9999"},
    {"label1_initial", "0"},
    {"limit", "Limit!! "},
    {"click_suffix", "_click"},
    {"areas_suffix", " Areas"},
    {"rules_1", "［ルール］"},
    {"rules_2", "６種類の色のブロックを分割していきます。"},
    {"rules_3", "分割することで、各色の占める面積が変化します。"},
    {"rules_4", "最終的に各色の面積の差がある範囲(10%以内)になれば"},
    {"rules_5", "終了です。"},
    {"rules_6", "なお同色での分割はできません。"},
    {"rules_7", "縦長のブロックは横に、横長のブロックは縦にわかれ"},
    {"rules_8", "ます。"},
    {"rules_9", "ゲージや数値を参考にしてゴールを目指しましょう。"},
    // What a screen reader reads.
    {"colour_0", "青"},
    {"colour_1", "緑"},
    {"colour_2", "水色"},
    {"colour_3", "赤"},
    {"colour_4", "紫"},
    {"colour_5", "黄色"},
    {"a11y_board", "盤面"},
    {"a11y_board_state", "ブロック%1個、次の色は%2。"},
    {"a11y_board_keys",
     "矢印キーでカーソルを動かし（Shiftで10ドットずつ）、Ctrl+"
     "矢印で隣のブロックの中央へ、Homeで今のブロックの中央"
     "へ移ります。スペースかEnterで分割します。Cで領域を数え、Mで色の記号、Gで分割線、F1でルール、Hでこの説明"
     "を聞き"
     "ます。"},
    {"a11y_block", "%1のブロック 左%2 上%3 幅%4 高さ%5"},
    {"a11y_block_cuttable", "次の色で分割できます"},
    {"a11y_block_fixed", "分割できません"},
    {"a11y_figure", "%1 %2 %3"},
    {"a11y_figure_hidden", "%1 数値非表示 %2"},
    {"a11y_figure_in", "範囲内"},
    {"a11y_figure_out", "範囲外"},
    {"a11y_swatch", "%1の色見本"},
    {"a11y_swatch_next", "%1の色見本、次の色"},
    {"a11y_status", "状況 %1"},
    {"a11y_status_desc", "クリックかCキーで同じ色のつながりを表示し、領域を数えます"},
    {"a11y_over", "ゲージの上限"},
    {"a11y_under", "ゲージの下限"},
    {"a11y_dialog_words", "おめでとうございます"},
    {"a11y_cursor", "分割カーソル"},
    {"a11y_marks", "色の記号"},
    {"a11y_marks_unsaved", "色の記号の設定を保存できませんでした。ゲームを終えるまで有効です"},
    {"a11y_at", "左から%1 上から%2、%3"},
    {"a11y_block_here", "%1のブロック 幅%2 高さ%3、%4"},
    {"a11y_cut_vertical", "縦の線で分割"},
    {"a11y_cut_across", "横の線で分割"},
    {"a11y_no_cut_edge", "縁に近くて分割できません"},
    {"a11y_no_cut_colour", "次の色なので分割できません"},
    {"a11y_no_cut_off", "ブロックの外です"},
    {"a11y_no_cut_limit", "ブロックが上限の199個なので分割できません"},
    {"a11y_cut", "分割しました。新しい%1のブロック 幅%2 高さ%3、残りは%4のブロック 幅%5 高さ%6。"},
    {"a11y_into_band", "%1が範囲内に入りました。"},
    {"a11y_out_of_band", "%1が範囲外に出ました。"},
    {"a11y_new_game", "新しいゲームです。"},
    {"a11y_title_shown", "%1。%2 スペースかEscで閉じます。"},
    {"a11y_title_closed", "ルールを閉じました。"},
    {"a11y_marks_on", "色の記号を表示します。"},
    {"a11y_marks_off", "色の記号を消します。"},
    {"a11y_guide_on", "分割線を表示します。"},
    {"a11y_guide_off", "分割線を消します。"},
    {"a11y_figures_on", "数値を表示します。"},
    {"a11y_figures_off", "数値を隠します。"},
    {"a11y_cues_on", "細いブロックの点と範囲内の印を表示します。"},
    {"a11y_cues_off", "細いブロックの点と範囲内の印を消します。"},
    // The page's own words.
    {"page.load_failed",
     "ゲームを読み込めませんでした。ネットワークの接続を確かめてから、もう一度読み込んでください。"},
    {"page.load_failed_en",
     "The game could not be loaded. Check the network connection, then load the page again."},
    {"page.reload", "もう一度読み込む / Load again"},
    {"page.ended", "ゲームを終了しました。このタブは閉じてかまいません。"},
    {"page.ended_en", "The game has ended; this tab may be closed."},
    {"page.play_again", "もう一度遊ぶ / Play again"},
    {"par_bad_seed",
     "アドレスの seed=%1 は盤面の番号として読めないので、新しい盤面で始めます。番号は 0 から "
     "18446744073709551615 までの整数です。"},
    {"par_bad_day",
     "アドレスの day=%1 は日付として読めないので、新しい盤面で始めます。日付は 2027-01-01 "
     "のように書きます。"},
    {"par_two_layouts", "アドレスの seed と day が別々の盤面を指しているので、新しい盤面で始めます。"},
    {"par_exact", "%1"},
    {"par_range", "%1～%2"},
    {"par_at_least", "%1以上"},
    {"par_unsolvable", "もう解けません"},
    {"a11y_par_left", "あと%1回で解けます。"},
    {"a11y_par_left_range", "あと%1～%2回で解けます。"},
    {"a11y_par_left_at_least", "あと%1回以上かかります。"},
    {"a11y_par_unsolvable", "もう解けません。"},
    {"play_status_cuts", "%1回分割"},
    {"play_status_areas", "領域%1個"},
    {"play_status_limit", "ブロックが上限です"},
    {"play_figure_in", "%1 %2、範囲内。"},
    {"play_figure_out", "%1 %2、範囲外。"},
    {"play_figure_into", "%1 %2、範囲内に入りました。"},
    {"play_figure_out_of", "%1 %2、範囲外に出ました。"},
    {"play_value_hidden", "数値非表示"},
    {"play_next_colour", "次の色は%1。"},
    {"play_solved", "%1回で解きました。"},
    {"play_dialog_words", "%1。%2スペースかEnterかEscで閉じます。"},
    {"play_keys_more", "Fで6色の数値と次の色を聞きます。"},
    // The page's own.
    {"page_figures", "数値"},
    {"page_swatches", "色見本"},
    // The score.
    {"score.number", "No.%1"},
    {"score.par_working", "計算中"},
    {"score.in_band", "■"},
    {"score.out_band", "□"},
    {"score.elided", "…"},
    {"score.share", "ポルテノ %1 %2回／パー%3 %4 %5"},
    {"score.site", "https://porteno.github.io/"},
    {"score.solved_par", "パーは%1です。"},
    {"score.lap_lost", "%1回目の分割で%2周遅れました。"},
    {"score.spoken", "%1、パー%2、ここまで%3回、挑戦%4回目、%5、連続%6日。"},
    {"score.spoken_best", "自己ベスト%1回"},
    {"score.spoken_no_best", "自己ベストはまだありません"},
    {"score.window", "成績"},
    {"score.row_layout", "盤面"},
    {"score.row_par", "パー"},
    {"score.row_cuts", "分割"},
    {"score.row_attempts", "挑戦"},
    {"score.row_best", "自己ベスト"},
    {"score.row_streak", "連続"},
    {"score.count", "%1回"},
    {"score.days", "%1日"},
    {"score.none", "―"},
    {"score.copy", "コピー(&C)"},
    {"score.copied", "コピーしました。"},
    {"score.replay", "パーの手順を再生(&R)"},
    {"score.records_unsaved", "成績を保存できませんでした。ゲームを終えるまで有効です"},
    {"score.today", "今日の盤面"},
    {"score.zoom", "拡大"},
    {"score.keys", "Pで成績、Rで同じ盤面をもう一度、Dで今日の盤面、Shift+Pでパーの手順を再生します。"},
};

// Checks the table in both directions: the loop finds each expected key with its exact words, and
// the count at the end rules out entries that have no row here. A text added to the resource
// therefore needs a row in kTexts too, or this test fails.
TEST(Texts, BuiltInTableHoldsEveryTextExactly) {
  const forms::TextTable& table = forms::TextTable::builtIn();
  for (const Expected& e : kTexts) {
    SCOPED_TRACE(e.key);
    // Presence is asserted separately because get answers a missing key with an empty string, and
    // comparing the words alone would not tell a lost key from an empty text.
    ASSERT_TRUE(table.has(e.key));
    EXPECT_EQ(table.get(e.key), e.utf8);
  }
  // With each row already found, equal counts leave no room for an unlisted text.
  EXPECT_EQ(table.entries().size(), std::size(kTexts));
}

// Goes from the decoded table back to CP932 and compares with the embedded bytes, then decodes
// once more. A character that CP932 cannot hold, or one that maps back to a different code than
// the resource uses, shows up here under its key.
TEST(Texts, EveryTextRoundTripsThroughCp932) {
  const forms::TextTable& table = forms::TextTable::builtIn();
  const std::string bytes(forms::builtInTextBytes());
  for (const Expected& e : kTexts) {
    SCOPED_TRACE(e.key);
    const auto encoded = forms::utf8ToCp932(table.get(e.key));
    // The result is an optional and is dereferenced below, so a failed encoding has to end the
    // test here. The search that follows includes the closing newline, which pins the end of the
    // value: the space that ends "Limit!! " has to be in the resource as well.
    ASSERT_TRUE(encoded.has_value());
    // The encoded line stands in the embedded resource as it is.
    EXPECT_NE(bytes.find(std::string(e.key) + "=" + *encoded + "\n"), std::string::npos);
    EXPECT_EQ(forms::cp932ToUtf8(*encoded), table.get(e.key));
  }
}

TEST(Texts, BuildTimeDecodingIsTheRunTimeOne) {
  // The program reads the UTF-8 made at build time; it must be the resource, decoded.
  const auto decoded = forms::cp932ToUtf8(forms::builtInTextBytes());
  ASSERT_TRUE(decoded.has_value());
  // First the whole text is compared, comments and line order included; the entries compared below
  // then show that parsing at run time yields the same table as builtIn.
  EXPECT_EQ(*decoded, forms::builtInTextUtf8());
  const auto table = forms::TextTable::fromCp932(forms::builtInTextBytes());
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->entries(), forms::TextTable::builtIn().entries());
}

TEST(Texts, HalfWidthKatakanaIsOneByteInCp932) {
  // The access-key katakana are half-width: one byte each, not two.
  EXPECT_EQ(forms::utf8ToCp932("ｹ"), std::string("\xB9"));
  // The full-width form takes two bytes, and its trail byte 0x50 is also the ASCII letter P. Bytes
  // of CP932 text therefore cannot be read one at a time as characters without knowing whether a
  // lead byte came before.
  EXPECT_EQ(forms::utf8ToCp932("ケ"), std::string("\x83\x50"));
}

TEST(Texts, EmbeddedResourceMatchesTheFileInTheTree) {
  // Binary mode keeps line ends as they are on disk, since a translated newline would make the
  // comparison fail on some platforms. PORTENO_SOURCE_DIR has to be a string literal, as it is
  // joined to the path by literal concatenation.
  std::ifstream file(PORTENO_SOURCE_DIR "/res/texts.sjis", std::ios::binary);
  ASSERT_TRUE(file.good());
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk, std::string(forms::builtInTextBytes()));
}

// One bad line or byte pair refuses the whole input: the result is an empty optional, not a table
// of the lines that could be read. The second case puts a newline after the lead byte 0x83; 0x0A
// is no valid trail byte, so it must not be swallowed as half of a character.
TEST(Texts, MalformedInputIsRejected) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"lead byte without trail byte", "caption=\x83"},
      {"invalid trail byte", std::string("caption=\x83\x0A")},
      {"line without key", "=value\n"},
      {"line without separator", "caption\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(forms::TextTable::fromCp932(c.bytes).has_value());
  }
}

// The comment line and the blank line add no entries, which leaves two. A line splits at its first
// equals sign, so "x==y" gives key x and value "=y", and spaces at the end of a value are kept.
TEST(Texts, TrailingSpaceAndCommentsSurviveParsing) {
  const auto table = forms::TextTable::fromCp932("# note\nlimit=Limit!! \n\nx==y\n");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->get("limit"), "Limit!! ");
  EXPECT_EQ(table->get("x"), "=y");
  // An unknown key reads as an empty string and is not an error.
  EXPECT_EQ(table->get("missing"), "");
  EXPECT_EQ(table->entries().size(), 2U);
}

TEST(Texts, GameWritesItsCaptionsFromTheTable) {
  // A table with other words shows that the game takes its texts from it.
  const auto table = forms::TextTable::fromCp932(
      "label2_initial=init\nlabel1_initial_0=a\nlabel1_initial=b\nlimit=L\nclick_suffix=C\nareas_suffix=A\n");
  ASSERT_TRUE(table.has_value());
  testing_support::FakeHost host;
  // Laying out a new game draws four random numbers, and the resize below uses these.
  testing_support::ScriptedRandom random({0, 0, 0, 0});
  game::Form1 form(host, random, *table);
  // The constructor alone sets these captions, before any layout. Figure 0 has its own key,
  // label1_initial_0, while figure 5 takes the shared label1_initial.
  EXPECT_EQ(form.Label2.caption(), "init");
  EXPECT_EQ(form.Label1[0].caption(), "a");
  EXPECT_EQ(form.Label1[5].caption(), "b");
  // The first resize starts a game, and the click counter replaces the initial caption. The
  // leading space stands where a negative count would have its minus sign, so zero cuts with
  // suffix C read " 0C".
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);
  EXPECT_EQ(form.Label2.caption(), " 0C");
  form.Label2_Click();
  // The click counts connected regions of one colour; the new game's six blocks make six, followed
  // by the suffix A from this table.
  EXPECT_EQ(form.Label2.caption(), " 6A");
}

}  // namespace
