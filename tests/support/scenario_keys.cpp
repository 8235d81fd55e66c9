// The scenario files' names of keys and commands, and a key step read as a press;
// without GoogleTest, for the native tools that replay the files too.
#include <array>
#include <utility>

#include "scenario.h"

namespace testing_support {

namespace {

// The size is written out, so it must change with the list: an extra entry does not compile, while
// a missing one leaves a pair with a null name, which the string comparison in keyNamed cannot
// take.
constexpr std::array<std::pair<const char*, play::Key>, 20> kKeys = {{
    {"Other", play::Key::Other}, {"Left", play::Key::Left},     {"Right", play::Key::Right},
    {"Up", play::Key::Up},       {"Down", play::Key::Down},     {"Space", play::Key::Space},
    {"Enter", play::Key::Enter}, {"Escape", play::Key::Escape}, {"Home", play::Key::Home},
    {"F1", play::Key::F1},       {"C", play::Key::C},           {"F", play::Key::F},
    {"G", play::Key::G},         {"H", play::Key::H},           {"M", play::Key::M},
    {"N", play::Key::N},         {"Q", play::Key::Q},           {"P", play::Key::P},
    {"R", play::Key::R},         {"D", play::Key::D},
}};

// Read in both directions, by commandNamed and commandName, so names and values must each stay
// unique: the first match wins.
constexpr std::array<std::pair<const char*, play::Command>, 16> kCommands = {{
    {"None", play::Command::None},
    {"Cut", play::Command::Cut},
    {"CountRegions", play::Command::CountRegions},
    {"CloseTitle", play::Command::CloseTitle},
    {"CloseDialog", play::Command::CloseDialog},
    {"ShowTitle", play::Command::ShowTitle},
    {"NewGame", play::Command::NewGame},
    {"Quit", play::Command::Quit},
    {"ToggleFigures", play::Command::ToggleFigures},
    {"OpenMenu", play::Command::OpenMenu},
    {"MoveInMenu", play::Command::MoveInMenu},
    {"CloseMenu", play::Command::CloseMenu},
    {"ShowResults", play::Command::ShowResults},
    {"SameLayoutAgain", play::Command::SameLayoutAgain},
    {"TodaysLayout", play::Command::TodaysLayout},
    {"ReplayPar", play::Command::ReplayPar},
}};

}  // namespace

// Matches the whole name, case included: "left" finds nothing. "Other" is a real entry, so an
// empty result means an unknown name, not Key::Other.
std::optional<play::Key> keyNamed(const std::string& name) {
  for (const auto& [n, k] : kKeys) {
    if (name == n) return k;
  }
  return std::nullopt;
}

std::optional<play::Command> commandNamed(const std::string& name) {
  for (const auto& [n, c] : kCommands) {
    if (name == n) return c;
  }
  return std::nullopt;
}

// The pointer is to a string literal and stays valid. A command without an entry gives "?", which
// commandNamed does not read back.
const char* commandName(play::Command command) {
  for (const auto& [n, c] : kCommands) {
    if (command == c) return n;
  }
  return "?";
}

std::optional<play::KeyPress> keyOf(const ScenarioStep& step) {
  if (step.verb != "key" || step.args.empty()) return std::nullopt;
  const std::optional<play::Key> k = keyNamed(step.args[0]);
  if (!k) return std::nullopt;
  play::KeyPress press;
  press.key = *k;
  // Compares enum positions, so it covers whatever play::Key declares from C through D. "Q" gives
  // the text "q", and shift leaves it lower case.
  if (*k >= play::Key::C && *k <= play::Key::D)
    press.text = std::string(1, static_cast<char>(step.args[0][0] - 'A' + 'a'));
  for (std::size_t i = 1; i < step.args.size(); ++i) {
    const std::string& a = step.args[i];
    if (a == "shift") {
      press.shift = true;
    } else if (a == "ctrl") {
      press.ctrl = true;
    } else if (a == "alt") {
      press.alt = true;
    } else if (a == "repeat") {
      press.autoRepeat = true;
    } else if (a.rfind("text=", 0) == 0) {
      // Comes after the default letter and so replaces it; a bare "text=" leaves the text empty.
      press.text = a.substr(5);
    } else {
      // One unknown word rejects the whole press, so a misspelt flag is not silently dropped.
      return std::nullopt;
    }
  }
  return press;
}

}  // namespace testing_support
