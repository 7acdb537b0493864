// The cost of the frame loop itself: an empty scene, idle behaviours (1,000 to 100,000: the
// cost of one should stay flat) and waiting sequences.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {
namespace {

// Measures the engine's frame loop by calling Engine::frame with steps of 1/60 s. Each benchmark
// builds its own BenchEngine, whose scene has no objects, and the two loaded ones add behaviours
// or suspended coroutines and run one more frame untimed. The empty scene's time is thus the base
// to take from the others.
class Idle : public Behaviour {
  FLETCH_COMPONENT(Idle)
 public:
  void update() override { benchmark::DoNotOptimize(this); }
};

class LongWait : public Behaviour {
  FLETCH_COMPONENT(LongWait)
 public:
  // A billion seconds is some 60 billion frames of 1/60 s, so no wait ends during a run.
  Sequence wait() { co_await waitSeconds(1e9f); }
};

struct BenchEngine {
  std::unique_ptr<Engine> engine = makeBenchEngine();
  BenchEngine() {
    // The scene's text must be in place before loadScene asks for it by name.
    engine->assets().put("scenes/Bench.json", R"({"objects": []})");
    engine->loadScene("Bench");
    engine->frame(1.0 / 60);
  }
};

void BM_EmptySceneFrame(benchmark::State& state) {
  BenchEngine b;
  for (auto _ : state) b.engine->frame(1.0 / 60);
  state.SetLabel("no objects, 1/60 s frames");
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  BenchEngine b;
  for (int i = 0; i < state.range(0); ++i)
    b.engine->scene().createObject("idle").addComponent<Idle>();
  b.engine->frame(1.0 / 60);
  for (auto _ : state) b.engine->frame(1.0 / 60);
  state.SetLabel(std::to_string(state.range(0)) + " behaviours");
  // Rate and invert together give seconds per update: 1,000 behaviours over 200 iterations make
  // 200,000 updates, and 2 ms for them comes out as 10 ns.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleBehaviours)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSequences(benchmark::State& state) {
  BenchEngine b;
  auto& holder = b.engine->scene().createObject("holder").addComponent<LongWait>();
  // One behaviour holds all the sequences, so the load is waits and not objects.
  for (int i = 0; i < state.range(0); ++i) holder.startSequence(holder.wait());
  b.engine->frame(1.0 / 60);
  for (auto _ : state) b.engine->frame(1.0 / 60);
  state.SetLabel(std::to_string(b.engine->sequences().size()) + " sequences");
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
