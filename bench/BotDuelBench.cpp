// A whole seeded duel played by the computer player, headless with fixed 1/60 s frames:
// how many seconds of game time run per second of wall-clock time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/bot/HeadlessDuel.h"

namespace fletch {
namespace {

void BM_BotDuel(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  uint64_t seed = 1;
  auto dir =
      std::filesystem::temp_directory_path() / ("fletch-bench-duel-" + std::to_string(::getpid()));
  for (auto _ : state) {
    HeadlessDuel d = HeadlessDuel::play(seed++, dir);
    gameSeconds += d.gameSeconds;
    wallSeconds += d.wallSeconds;
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s_per_duel"] = gameSeconds / double(state.iterations());
}
BENCHMARK(BM_BotDuel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace fletch
