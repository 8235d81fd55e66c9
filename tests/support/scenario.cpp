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

// Carriage returns count as blanks, so a file with CRLF line ends reads like one with LF. An
// all-blank line must return early, since substr would throw on a start of npos.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// An empty `only` list means no restriction: the scenario is then replayed by every front.
bool Scenario::replayedBy(const std::string& front) const {
  return only.empty() || std::find(only.begin(), only.end(), front) != only.end();
}

std::string scenarioFolder() { return PORTENO_SOURCE_DIR "/tests/scenarios"; }

std::vector<Scenario> readScenarios(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
  }
  // directory_iterator gives no fixed order; sorting keeps the scenario order the same on every
  // run.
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
      // With no space, npos makes the substr below take the whole line as the verb, and `rest`
      // stays empty.
      const auto space = text.find(' ');
      const std::string verb = text.substr(0, space);
      const std::string rest = space == std::string::npos ? std::string() : trimmed(text.substr(space + 1));
      if (verb == "scenario") {
        all.push_back({file, rest, 0, {}, {}});
        continue;
      }
      // Comparing the file keeps a step at the top of one file from joining the last scenario of
      // the file before.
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
      // The step keeps `rest` whole beside its words: "a  b" also gives args "a" and "b".
      ScenarioStep step{line, verb, {}, rest};
      std::istringstream words(rest);
      for (std::string w; words >> w;) step.args.push_back(w);
      all.back().steps.push_back(std::move(step));
    }
  }
  return all;
}

}  // namespace testing_support
