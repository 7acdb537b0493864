// Ten minutes of the menu with its demo archer throwing, headless with fixed 1/60 s frames:
// the cost of a menu frame, and the count of scene objects (at the start, at its peak, at the
// end), after a duel was chosen (throws stay 45 s) and after a bird hunt (they go after 2 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"

namespace fletch {
namespace {

void BM_MenuSession(benchmark::State& state) {
  const int mode = int(state.range(0));
  const int frames = 10 * 60 * 60;
  auto dir =
      std::filesystem::temp_directory_path() / ("fletch-bench-menu-" + std::to_string(::getpid()));
  size_t base = 0, peak = 0, last = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    EngineOptions o;
    o.echoLog = false;
    o.dataDir = dir;
    Engine engine(o);
    engine.prefs().setInt("GAMEMODE", mode);
    engine.loadScene("Menu");
    engine.frame(1.0 / 60);
    base = engine.scene().objects().size();
    for (int i = 0; i < frames; ++i) {
      engine.frame(1.0 / 60);
      peak = std::max(peak, engine.scene().objects().size());
    }
    last = engine.scene().objects().size();
  }
  std::filesystem::remove_all(dir);
  state.counters["objects_start"] = double(base);
  state.counters["objects_peak"] = double(peak);
  state.counters["objects_end"] = double(last);
  state.counters["us_per_frame"] = benchmark::Counter(
      double(frames) * double(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
  state.SetLabel(mode == 2 ? "after a bird hunt was chosen" : "after a duel was chosen");
}
BENCHMARK(BM_MenuSession)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace fletch
