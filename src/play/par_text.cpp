// How the par is put in words.
#include "play/par_text.h"

namespace play {

namespace {

std::string filled(std::string text, int first, int second = 0) {
  for (const auto& [mark, value] : {std::pair{"%1", first}, std::pair{"%2", second}}) {
    const std::string::size_type at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  }
  return text;
}

}  // namespace

std::string parText(const ParResult& result, const forms::TextTable& texts) {
  switch (result.state) {
    case ParResult::State::Solved:
      return "";
    case ParResult::State::Proven:
      return filled(texts.get("par_exact"), result.low);
    case ParResult::State::Unsolvable:
      return texts.get("par_unsolvable");
    case ParResult::State::Open:
      break;
  }
  if (result.low <= 0) return "";
  // A known solution no longer than the lower end would be the proof itself.
  if (result.high > result.low) return filled(texts.get("par_range"), result.low, result.high);
  return filled(texts.get("par_at_least"), result.low);
}

}  // namespace play
