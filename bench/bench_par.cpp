// Figures, not a test: the time to a proven par for new layouts and for the
// positions along games, one search at a time on one core.
// usage: bench_par [LAYOUTS]   (200 unless given)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "forms/null_host.h"
#include "forms/random.h"
#include "game/form1.h"
#include "play/par.h"

namespace {

// A search still open after this is counted as not proven, at this time.
constexpr std::chrono::seconds kGiveUp{20};

struct Timed {
  double ms;
  bool proven;
};

Timed timeSearch(const play::ParPosition& position) {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  // Gives up on a search past kGiveUp, as the desktop ends one when the game moves on.
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, kGiveUp, [&] { return finished; })) stop = true;
  });
  play::ParLimits limits;
  limits.stop = &stop;
  const auto start = std::chrono::steady_clock::now();
  const play::ParResult r = play::solvePar(position, limits);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  {
    const std::lock_guard lock(mutex);
    finished = true;
  }
  done.notify_one();
  watchdog.join();
  return {ms, r.state != play::ParResult::State::Open};
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(
      std::min<double>(static_cast<double>(v.size()) - 1, std::ceil(p * static_cast<double>(v.size())) - 1));
  return v[i];
}

void report(const char* what, const std::vector<Timed>& runs) {
  std::vector<double> ms;
  int within = 0;
  int open = 0;
  for (const Timed& t : runs) {
    ms.push_back(t.ms);
    if (t.proven && t.ms <= 50) ++within;
    if (!t.proven) ++open;
  }
  std::printf(
      "%s: %zu searches; median %.3f ms, 95th percentile %.3f ms, worst %.1f ms; "
      "proven within 50 ms: %d (%.1f %%); not proven: %d\n",
      what, runs.size(), percentile(ms, 0.5), percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()),
      within, 100.0 * within / static_cast<double>(runs.size()), open);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int layouts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  // The layouts a run deals, game after game, from a seed of its own.
  forms::NullHost host;
  forms::ClockRandom random;
  random.fixSeed(2027);
  game::Form1 form(host, random);
  form.Form_Load();
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);

  std::vector<Timed> fresh;
  std::vector<Timed> along;
  std::mt19937_64 player(1);
  for (int i = 0; i < layouts; ++i) {
    if (i > 0) form.z_start_Click();
    fresh.push_back(timeSearch(play::positionOf(form)));
    // A game as a player might play it: a cut anywhere, then the par again from there, up to
    // eight cuts or the solve.
    for (int cut = 0; cut < 8; ++cut) {
      const int before = form.blockCount;
      for (int tries = 0; tries < 1000 && form.blockCount == before; ++tries)
        form.Form_MouseDown(game::kLeftButton, 0, static_cast<double>(7 + player() % 331),
                            static_cast<double>(7 + player() % 339));
      const play::ParPosition p = play::positionOf(form);
      if (play::quickPar(p).state == play::ParResult::State::Solved) break;
      along.push_back(timeSearch(p));
    }
  }
  report("new layouts", fresh);
  report("positions along games", along);
  return 0;
}
