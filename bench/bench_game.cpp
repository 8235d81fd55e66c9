// Costs of the game core's moves: a cut, a refused press, a whole game, a region count.
#include <benchmark/benchmark.h>

#include <optional>
#include <utility>
#include <vector>

#include "forms/null_host.h"
#include "forms/random.h"
#include "game/form1.h"

namespace {

// The centre of the largest (or smallest) block that may be cut now.
std::optional<std::pair<int, int>> largestCut(const game::Form1& f, bool smallest = false) {
  float best = smallest ? 1e30F : 0;
  std::optional<std::pair<int, int>> point;
  for (int slot = 1; slot <= f.blockCount && slot <= game::BlockSlots::kSlots; ++slot) {
    const game::Block& b = f.BlockTable(slot);
    const float area = (b.right - b.left) * (b.bottom - b.top);
    if (!(smallest ? area < best : area > best)) continue;
    const int x = static_cast<int>((b.left + b.right) / 2);
    const int y = static_cast<int>((b.top + b.bottom) / 2);
    if (f.CuttableSlotAt(static_cast<float>(x), static_cast<float>(y)) != slot) continue;
    best = area;
    point = std::make_pair(x, y);
  }
  return point;
}

struct Game {
  forms::NullHost host;
  forms::ClockRandom random{42};
  game::Form1 form{host, random};
  Game() { form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight); }
};

// The presses of whole games, planned on a twin of the benchmarked game so
// that the timed loop holds the presses alone; nothing stands for a new game.
std::vector<std::optional<std::pair<int, int>>> planGames(bool smallest, int games) {
  Game twin;
  std::vector<std::optional<std::pair<int, int>>> plan;
  for (int game = 0; game < games; ++game) {
    for (auto point = largestCut(twin.form, smallest); point && twin.form.blockCount < 199;
         point = largestCut(twin.form, smallest)) {
      plan.push_back(point);
      twin.form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
    }
    plan.push_back(std::nullopt);
    twin.form.NewGame();
  }
  return plan;
}

// One accepted cut, ShowStatus included. Each iteration makes the next cut of
// a game planned ahead (a new game every 193 cuts, spread thin over them);
// timing is not paused, since pausing costs more than a cut. `largest` cuts
// the largest block each time, which paints the most and keeps the board
// near solved, so the region count of the success sequence runs too;
// `smallest` stays far from solved.
void BM_Cut(benchmark::State& state) {
  const bool smallest = state.range(0) == 0;
  const auto plan = planGames(smallest, 20);
  std::optional<Game> g(std::in_place);
  std::size_t next = 0;
  long solves = 0;
  for (auto _ : state) {
    if (next == plan.size()) {
      solves += g->host.solves;
      g.emplace();
      next = 0;
    }
    const auto& point = plan[next++];
    if (point) {
      g->form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
    } else {
      g->form.NewGame();
    }
  }
  solves += g->host.solves;
  state.counters["solves_per_cut"] = static_cast<double>(solves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Cut)->Arg(0)->Arg(1)->ArgNames({"largest"});

void BM_RefusedPress(benchmark::State& state) {
  Game g;
  // On the black line between the two upper blocks: found in no block.
  const double x = g.form.BlockTable(4).right;
  for (auto _ : state) {
    g.form.Form_MouseDown(game::kLeftButton, 0, x, 20);
    benchmark::DoNotOptimize(g.form.blockCount);
  }
}
BENCHMARK(BM_RefusedPress);

void BM_WholeGame(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    g.form.NewGame();
    while (g.form.blockCount < 199) {
      const auto point = largestCut(g.form);
      if (!point) break;
      g.form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
    }
    benchmark::DoNotOptimize(g.form.blockCount);
  }
  state.counters["cuts"] = g.form.blockCount - 6;
  state.counters["solves"] = static_cast<double>(g.host.solves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

void BM_ShowStatus(benchmark::State& state) {
  Game g;
  for (auto _ : state) g.form.ShowStatus();
}
BENCHMARK(BM_ShowStatus);

void BM_NewGame(benchmark::State& state) {
  Game g;
  for (auto _ : state) g.form.NewGame();
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond);

void BM_CountAreasFullTable(benchmark::State& state) {
  Game g;
  while (g.form.blockCount < 199) {
    const auto point = largestCut(g.form);
    if (!point) break;
    g.form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
  }
  for (auto _ : state) g.form.CountAreas();
  state.counters["blocks"] = g.form.blockCount;
}
BENCHMARK(BM_CountAreasFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
