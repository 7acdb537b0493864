// A whole seeded duel played by the computer player, headless with fixed 1/60 s frames:
// how many seconds of game time run per second of wall-clock time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "bot/AutoPlayer.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"

namespace fletch {
namespace {

void BM_BotDuel(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    auto dir = std::filesystem::temp_directory_path() / ("fletch-bench-duel-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    AppOptions o;
    o.headless = true;
    o.fast = true;
    o.scene = "Game";
    o.seconds = 600;
    o.seed = seed;
    o.dataDir = dir;
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    AutoPlayer bot(seed, true);
    app.setDriver([&bot](Engine& e) { return bot.beforeFrame(e); });
    auto start = std::chrono::steady_clock::now();
    app.run();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += app.engine()->time().clock();
    std::filesystem::remove_all(dir);
    ++seed;
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s_per_duel"] = gameSeconds / double(state.iterations());
}
BENCHMARK(BM_BotDuel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace fletch
