// Every text a screen reader hears, built from the text table.
#include "play/speech.h"

#include <algorithm>
#include <utility>

namespace play {

namespace {

// Drops the fraction, so 31.9 reads "31". Sizes are subtracted before they come here: edges at
// 10.5 and 20.25 read "10" and "20", but the width, 9.75, reads "9".
std::string number(float v) { return std::to_string(static_cast<int>(v)); }

// An empty tail matches nothing; otherwise an empty suffix in the table would claim every caption.
bool endsWith(std::string_view s, std::string_view tail) {
  return !tail.empty() && s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// None has no words of its own and would fall to the edge text, so a caller must rule it out
// first, as cursorAt does.
const char* refusalKey(game::Refusal why) {
  switch (why) {
    case game::Refusal::Limit:
      return "a11y_no_cut_limit";
    case game::Refusal::NoBlock:
      return "a11y_no_cut_off";
    case game::Refusal::NextColour:
      return "a11y_no_cut_colour";
    default:
      return "a11y_no_cut_edge";
  }
}

}  // namespace

std::string filledIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16 * args.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto slot = static_cast<std::size_t>(pattern[i + 1] - '1');
      // Both characters of the slot are skipped even when no argument fills it, so a listener
      // never hears a bare "%3".
      if (slot < args.size()) out += *(args.begin() + slot);
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// Keeps a reference and no copy: the table must outlive this object.
Speech::Speech(const forms::TextTable& texts) : texts_(texts) {}

// The arguments are views, often of temporaries made in the call. They last until the call's full
// expression ends, and the returned string holds its own copy of their characters.
std::string Speech::text(const char* key, std::initializer_list<std::string_view> args) const {
  return filledIn(texts_.get(key), args);
}

// An index outside 0 to 5 takes the nearest colour, so 7 reads as colour_5.
std::string Speech::colour(int index) const {
  return texts_.get("colour_" + std::to_string(std::clamp(index, 0, 5)));
}

std::string Speech::blockName(const game::Form1& form, int slot) const {
  const game::Block& b = form.BlockTable(slot);
  return text("a11y_block", {colour(static_cast<int>(b.colour)), number(b.left), number(b.top),
                             number(b.right - b.left), number(b.bottom - b.top)});
}

std::string Speech::blockDescription(const game::Form1& form, int slot) const {
  return text(game::mayBeCut(form, slot) ? "a11y_block_cuttable" : "a11y_block_fixed");
}

std::string Speech::figureName(const game::Form1& form, int k) const {
  const forms::Label& figure = form.Label1[static_cast<std::size_t>(std::clamp(k, 0, 5))];
  const std::string band = text(game::Form1::FigureInBand(figure) ? "a11y_figure_in" : "a11y_figure_out");
  // The caption is not passed on here, so a hidden value cannot reach the reader through the name;
  // the band is still told.
  if (form.figuresHidden != 0) return text("a11y_figure_hidden", {colour(k), band});
  return text("a11y_figure", {colour(k), figure.caption(), band});
}

std::string Speech::swatchName(const game::Form1& form, int k) const {
  return text(form.NextColourIndex() == k ? "a11y_swatch_next" : "a11y_swatch", {colour(k)});
}

// The kind of status is worked out from the caption's wording, by the suffixes and limit text of
// this table. A caption written with other wording falls through to the last branch and is read
// nearly as it stands.
std::string Speech::statusName(const game::Form1& form) const {
  const std::string& caption = form.Label2.caption();
  std::string said;
  const std::string& cuts = texts_.get("click_suffix");
  const std::string& areas = texts_.get("areas_suffix");
  if (endsWith(caption, cuts)) {
    // What stands before the suffix is the count: a 7 followed by the suffix leaves "7", with any
    // spaces round it trimmed.
    said = text("play_status_cuts", {trimmed(caption.substr(0, caption.size() - cuts.size()))});
  } else if (endsWith(caption, areas)) {
    said = text("play_status_areas", {trimmed(caption.substr(0, caption.size() - areas.size()))});
  } else if (trimmed(caption) == trimmed(texts_.get("limit"))) {
    said = text("play_status_limit");
  } else {
    // Any other caption as it reads, "1_click" as "1 click".
    said = caption;
    // Underscores become spaces before the trim, so those at either end disappear as well.
    std::replace(said.begin(), said.end(), '_', ' ');
    said = trimmed(said);
  }
  return text("a11y_status", {said});
}

std::string Speech::boardState(const game::Form1& form) const {
  return text("a11y_board_state", {std::to_string(form.BlocksInUse()), colour(form.NextColourIndex())});
}

std::string Speech::rules() const {
  std::string rules;
  // Reads rules_1, rules_2 and so on until a key is missing: a gap in the numbering ends the rules
  // there, and without rules_1 the text is empty.
  for (int line = 1; texts_.has("rules_" + std::to_string(line)); ++line)
    rules += texts_.get("rules_" + std::to_string(line));
  return rules;
}

std::string Speech::titleShown() const { return text("a11y_title_shown", {texts_.get("caption"), rules()}); }

// The par sentence comes in through solved(), so it is heard only from a Speech that was given the
// par by setPar.
std::string Speech::dialogWords(const game::Form1& form) const {
  return text("play_dialog_words", {text("a11y_dialog_words"), solved(cutsMade(form))});
}

std::string Speech::keys() const {
  return text("a11y_board_keys") + text("play_keys_more") + text("score.keys");
}

std::string Speech::refusal(game::Refusal why) const { return text(refusalKey(why)); }

std::string Speech::cursorAt(const game::Form1& form, int x, int y) const {
  const int slot = game::blockAt(form, x, y);
  // Slot 0 means that no block lies under the point; it must be turned away before the block table
  // is read.
  if (slot == 0) return refusal(game::Refusal::NoBlock);
  const game::Block& b = form.BlockTable(slot);
  const game::Refusal why = game::refusalAt(form, x, y);
  // The direction of the cut is told only where a cut would be taken; elsewhere the reason for
  // refusing takes its place.
  const std::string how = why != game::Refusal::None       ? refusal(why)
                          : game::Form1::CutsVertically(b) ? text("a11y_cut_vertical")
                                                           : text("a11y_cut_across");
  const std::string here = text("a11y_block_here", {colour(static_cast<int>(b.colour)),
                                                    number(b.right - b.left), number(b.bottom - b.top), how});
  // The point is told from the block's own top left corner: x 130 on a block whose left is 100
  // reads "30".
  return text("a11y_at", {std::to_string(x - static_cast<int>(b.left)),
                          std::to_string(y - static_cast<int>(b.top)), here});
}

std::string Speech::figureNews(const game::Form1& form, int k, bool crossed) const {
  const forms::Label& figure = form.Label1[static_cast<std::size_t>(std::clamp(k, 0, 5))];
  const bool in = game::Form1::FigureInBand(figure);
  // `in` is the band state after the change, so a figure that crossed and is now inside has moved
  // into the band, and one now outside has moved out of it.
  const char* key = crossed ? (in ? "play_figure_into" : "play_figure_out_of")
                            : (in ? "play_figure_in" : "play_figure_out");
  const std::string value = form.figuresHidden != 0 ? text("play_value_hidden") : figure.caption();
  return text(key, {colour(k), value});
}

std::string Speech::figures(const game::Form1& form) const {
  std::string said;
  for (int k = 0; k < 6; ++k) said += figureNews(form, k, false);
  return said + text("play_next_colour", {colour(form.NextColourIndex())});
}

std::string Speech::solved(int cuts) const {
  const std::string said = text("play_solved", {std::to_string(cuts)});
  // par_ belongs to the layout and not to the position, and must be set anew when the layout
  // changes, or the old par would be spoken here.
  return par_.known() ? said + solvedParSentence(par_, texts_) : said;
}

std::string Speech::parLeft(const ParResult& result) const {
  switch (result.state) {
    case ParResult::State::Solved:
      return {};
    case ParResult::State::Proven:
      return text("a11y_par_left", {std::to_string(result.low)});
    case ParResult::State::Unsolvable:
      return text("a11y_par_unsolvable");
    case ParResult::State::Open:
      break;
  }
  // An open search with no lower bound yet has nothing to tell. Low 5 with high 7 gives the range;
  // low 5 with high 0, no solution found yet, gives "at least 5".
  if (result.low <= 0) return {};
  if (result.high > result.low)
    return text("a11y_par_left_range", {std::to_string(result.low), std::to_string(result.high)});
  return text("a11y_par_left_at_least", {std::to_string(result.low)});
}

// Takes a snapshot of the form, swaps it for the last one and words the difference. The first kind
// of change found settles the answer: title, then blocks with their figures, then the hiding of
// figures, then the status.
std::string News::take(const game::Form1& form, const Speech& speech, bool keysHeard, bool dialogMade) {
  // Cleared before any return, so it can be true only after a look that told of an unsolved cut.
  cutLeftUnsolved_ = false;
  Seen now;
  now.valid = true;
  // Slots count from 1 and the vector from 0: slot 1 is blocks[0].
  for (int slot = 1; slot <= form.BlocksInUse(); ++slot) now.blocks.push_back(form.BlockTable(slot));
  for (std::size_t k = 0; k < 6; ++k) {
    now.figures[k] = form.Label1[k].caption();
    now.inBand[k] = game::Form1::FigureInBand(form.Label1[k]);
  }
  now.title = form.Image2.visible();
  now.hidden = form.figuresHidden != 0;
  now.status = form.Label2.caption();
  // Stored ahead of the returns below, so a change passed over in silence is not told at a later
  // look. `now` is copied, not moved, because the rest of the method still reads it and points
  // into it.
  Seen was = std::exchange(before_, now);
  if (!was.valid) return {};

  if (now.title != was.title) {
    if (!now.title) return speech.text("a11y_title_closed") + speech.boardState(form);
    return speech.titleShown();
  }
  std::string said;
  const bool oneCut = now.blocks.size() == was.blocks.size() + 1;
  if (oneCut) {
    // One cut: the new block last, the block it came from among the others.
    const game::Block& added = now.blocks.back();
    const game::Block* rest = nullptr;
    for (std::size_t i = 0; i < was.blocks.size(); ++i) {
      if (!(was.blocks[i] == now.blocks[i])) rest = &now.blocks[i];
    }
    if (rest) {
      said = speech.text("a11y_cut",
                         {speech.colour(static_cast<int>(added.colour)), number(added.right - added.left),
                          number(added.bottom - added.top), speech.colour(static_cast<int>(rest->colour)),
                          number(rest->right - rest->left), number(rest->bottom - rest->top)});
    }
  } else if (now.blocks != was.blocks) {
    // The layouts of start-up, before the player did anything, are what the board first reads.
    if (!keysHeard && !dialogMade && !played_) return {};
    said = speech.text("a11y_new_game");
  }
  // Updated after the start-up test above, which must judge by earlier looks. It stays true once
  // more than six blocks were seen, and forget() does not clear it.
  played_ = played_ || now.blocks.size() > 6;
  if (!said.empty()) {
    if (!oneCut) return said + speech.boardState(form);
    // The figures the cut changed, each with its value and band; a new layout starts afresh.
    for (std::size_t k = 0; k < 6; ++k) {
      if (now.figures[k] == was.figures[k] && now.inBand[k] == was.inBand[k]) continue;
      // A figure counts as crossed when its band state flipped; one whose value changed on the
      // same side of the band is told as being in or out.
      said += speech.figureNews(form, static_cast<int>(k), now.inBand[k] != was.inBand[k]);
    }
    said += speech.boardState(form);
    if (std::all_of(now.inBand.begin(), now.inBand.end(), [](bool in) { return in; }))
      said += speech.solved(cutsMade(form));
    else
      cutLeftUnsolved_ = true;
    return said;
  }
  // The toggle writes the click count again: the toggle is the news.
  if (now.hidden != was.hidden) return speech.text(now.hidden ? "a11y_figures_off" : "a11y_figures_on");
  // Reached when neither the blocks nor the hiding gave any news, so a caption that changed along
  // with a cut is not read out a second time.
  if (now.status != was.status) return speech.statusName(form);
  return {};
}

}  // namespace play
