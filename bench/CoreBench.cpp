// The cost of the frame loop itself: idle behaviours and waiting sequences.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {
namespace {

class Idle : public Behaviour {
  FLETCH_COMPONENT(Idle)
 public:
  void update() override { benchmark::DoNotOptimize(this); }
};

class LongWait : public Behaviour {
  FLETCH_COMPONENT(LongWait)
 public:
  Sequence wait() { co_await waitSeconds(1e9f); }
};

struct BenchEngine {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "fletch-bench";
  std::unique_ptr<Engine> engine;
  BenchEngine() {
    EngineOptions o;
    o.echoLog = false;
    o.dataDir = dir;
    engine = std::make_unique<Engine>(o);
    engine->assets().put("scenes/Bench.json", R"({"objects": []})");
    engine->loadScene("Bench");
    engine->frame(1.0 / 60);
  }
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  BenchEngine b;
  for (int i = 0; i < state.range(0); ++i)
    b.engine->scene().createObject("idle").addComponent<Idle>();
  b.engine->frame(1.0 / 60);
  for (auto _ : state) b.engine->frame(1.0 / 60);
  state.SetLabel(std::to_string(state.range(0)) + " behaviours");
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSequences(benchmark::State& state) {
  BenchEngine b;
  auto& holder = b.engine->scene().createObject("holder").addComponent<LongWait>();
  for (int i = 0; i < state.range(0); ++i) holder.startSequence(holder.wait());
  b.engine->frame(1.0 / 60);
  for (auto _ : state) b.engine->frame(1.0 / 60);
  state.SetLabel(std::to_string(b.engine->sequences().size()) + " sequences");
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
