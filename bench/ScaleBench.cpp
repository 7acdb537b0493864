// How the frame's cost grows: a duel with 1,000 projectiles pinned in the archers, an empty
// scene, and idle behaviours from 1,000 to 100,000 (per-behaviour cost should stay flat).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/projectiles/MainLauncherController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace fletch {
namespace {

// Times whole engine frames as the number of objects grows, each benchmark on an engine of its own
// from benchEngine. The first two work on a scene with no objects, bare or filled with Idler
// behaviours. The last loads the real duel, finds the archers' colliders and hangs arrows on them.
// Setting up and one settling frame come before the timed loop in all three.
std::unique_ptr<Engine> benchEngine() {
  EngineOptions o;
  o.echoLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "fletch-bench";
  return std::make_unique<Engine>(o);
}

class Idler : public Behaviour {
  FLETCH_COMPONENT(Idler)
 public:
  void update() override { benchmark::DoNotOptimize(this); }
};

void BM_EmptySceneFrame(benchmark::State& state) {
  auto engine = benchEngine();
  engine->assets().put("scenes/Empty.json", R"({"objects": []})");
  engine->loadScene("Empty");
  engine->frame(1.0 / 60);
  for (auto _ : state) engine->frame(1.0 / 60);
  state.SetLabel("no objects, 1/60 s frames");
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleBehaviours(benchmark::State& state) {
  auto engine = benchEngine();
  engine->assets().put("scenes/Empty.json", R"({"objects": []})");
  engine->loadScene("Empty");
  engine->frame(1.0 / 60);
  for (int i = 0; i < state.range(0); ++i)
    engine->scene().createObject("idle").addComponent<Idler>();
  // The new behaviours get their first frame here, outside the timing.
  engine->frame(1.0 / 60);
  for (auto _ : state) engine->frame(1.0 / 60);
  // The counter is time divided by updates, so equal values at 1,000, 10,000 and 100,000 mean that
  // the cost grows in a straight line.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleBehaviours)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMicrosecond);

// A duel in its first round (the camera's opening pan running) with `n` arrows pinned in the
// two archers' body parts, as hits leave them: kinematic, colliders off, children of the part.
void BM_DuelWithPinnedProjectiles(benchmark::State& state) {
  auto engine = benchEngine();
  // Set before the load, so that the mode is already there when the scene starts.
  engine->prefs().setInt("GAMEMODE", 1);
  engine->loadScene("Game");
  engine->frame(1.0 / 60);
  TemplateRef arrow;
  arrow.def = engine->loader().loadTemplate("templates/arrow.json");
  std::vector<GameObject*> parts;
  for (const char* archer : {"Player", "Enemy"})
    for (const auto& o : engine->scene().objects())
      if (o->getComponent<BoxCollider>() && !o->isGone()) {
        // Climbs from the parent, so a collider on the archer's own object does not count, but one
        // at any depth below it does. The break keeps a part from being added twice for the same
        // archer.
        for (GameObject* a = o->parent(); a; a = a->parent())
          if (a->name() == archer) {
            parts.push_back(o.get());
            break;
          }
      }
  // Without this return, the remainder by parts.size() below would divide by zero.
  if (parts.empty()) {
    state.SkipWithError("no archer body parts in the duel scene");
    return;
  }
  for (int i = 0; i < state.range(0); ++i) {
    // Shares the arrows out in turn: with 20 parts, arrows 0, 20 and 40 go to the first, and 1,000
    // arrows make 50 on each.
    GameObject* part = parts[size_t(i) % parts.size()];
    GameObject& p = engine->instantiate(arrow, part->transform().position(), glm::vec3(0, 0, 30));
    // No frame runs between making an arrow and pinning it, so it never gets to fly.
    p.need<MainLauncherController>().stopUpdate = true;
    auto& body = p.need<Rigidbody>();
    body.setUseGravity(false);
    body.setKinematic(true);
    // An arrow may have either shape, so both are looked for and switched off if found.
    if (auto* box = p.getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* sphere = p.getComponent<SphereCollider>()) sphere->setEnabled(false);
    p.setParent(part);
  }
  engine->frame(1.0 / 60);
  for (auto _ : state) engine->frame(1.0 / 60);
  state.SetLabel(std::to_string(state.range(0)) + " pinned, logic and physics (not drawn)");
}
// The run with 0 arrows is the plain duel; the difference from it, divided by 1,000, is the cost
// of one pinned arrow.
BENCHMARK(BM_DuelWithPinnedProjectiles)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
