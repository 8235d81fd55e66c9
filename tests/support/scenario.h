// The play scenarios of tests/scenarios: a seed, then keys, clicks and
// pointer moves, each followed by what must come back. The layer's test, the
// desktop's and the page's replay the same files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/keys.h"

namespace testing_support {

struct ScenarioStep {
  int line = 0;
  std::string verb;               // key, click, move, leave, status, title, menu, expect
  std::vector<std::string> args;  // the words after the verb
  std::string rest;               // everything after the verb, as written
};

struct Scenario {
  std::string file;
  std::string name;
  std::uint64_t seed = 0;
  // The front ends that replay it; empty for all.
  std::vector<std::string> only;
  std::vector<ScenarioStep> steps;
  bool replayedBy(const std::string& front) const;
};

// Every scenario of every *.txt file in `folder`, in file and line order;
// a line it cannot read fails the calling test.
std::vector<Scenario> readScenarios(const std::string& folder);

// "key Right shift ctrl alt repeat text=ｹ": the key and its flags.
std::optional<play::KeyPress> keyOf(const ScenarioStep& step);
// A play key by its name in the files, and back.
std::optional<play::Key> keyNamed(const std::string& name);
std::optional<play::Command> commandNamed(const std::string& name);
const char* commandName(play::Command command);

// Where the scenario files are.
std::string scenarioFolder();

}  // namespace testing_support
