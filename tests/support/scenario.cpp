// The play scenarios of tests/scenarios.
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace testing_support {

namespace {

constexpr std::array<std::pair<const char*, play::Key>, 20> kKeys = {{
    {"Other", play::Key::Other}, {"Left", play::Key::Left},     {"Right", play::Key::Right},
    {"Up", play::Key::Up},       {"Down", play::Key::Down},     {"Space", play::Key::Space},
    {"Enter", play::Key::Enter}, {"Escape", play::Key::Escape}, {"Home", play::Key::Home},
    {"F1", play::Key::F1},       {"C", play::Key::C},           {"F", play::Key::F},
    {"G", play::Key::G},         {"H", play::Key::H},           {"M", play::Key::M},
    {"N", play::Key::N},         {"Q", play::Key::Q},           {"P", play::Key::P},
    {"R", play::Key::R},         {"D", play::Key::D},
}};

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

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool Scenario::replayedBy(const std::string& front) const {
  return only.empty() || std::find(only.begin(), only.end(), front) != only.end();
}

std::string scenarioFolder() { return PORTENO_SOURCE_DIR "/tests/scenarios"; }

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
      press.text = a.substr(5);
    } else {
      return std::nullopt;
    }
  }
  return press;
}

std::vector<Scenario> readScenarios(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<Scenario> all;
  for (const std::string& file : files) {
    std::ifstream in(file);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
      ++line;
      const std::string text = trimmed(raw);
      if (text.empty() || text[0] == '#') continue;
      const auto space = text.find(' ');
      const std::string verb = text.substr(0, space);
      const std::string rest = space == std::string::npos ? std::string() : trimmed(text.substr(space + 1));
      if (verb == "scenario") {
        all.push_back({file, rest, 0, {}, {}});
        continue;
      }
      if (all.empty() || all.back().file != file) {
        ADD_FAILURE() << file << ":" << line << ": a step before any scenario";
        continue;
      }
      if (verb == "seed") {
        all.back().seed = std::stoull(rest);
        continue;
      }
      if (verb == "only") {
        std::istringstream fronts(rest);
        for (std::string f; fronts >> f;) all.back().only.push_back(f);
        continue;
      }
      ScenarioStep step{line, verb, {}, rest};
      std::istringstream words(rest);
      for (std::string w; words >> w;) step.args.push_back(w);
      all.back().steps.push_back(std::move(step));
    }
  }
  return all;
}

}  // namespace testing_support
