// The engine's physics against Bullet alone, on the very same world: a duel scene (ground,
// archers' hit zones, aiming planes) with three projectiles in flight, relaunched every
// second. Bare: Bullet's own fixed steps. Engine: the same steps with the transform sync,
// the write-back to objects and the contact gathering around them. The goal is at most 1.2x.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>

#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace fletch {
namespace {

constexpr float kStep = 0.002f;
constexpr double kFrame = 1.0 / 60.0;

struct DuelPhysics {
  std::unique_ptr<Engine> engine;
  std::vector<Rigidbody*> flying;

  DuelPhysics() {
    EngineOptions o;
    o.echoLog = false;
    o.dataDir = std::filesystem::temp_directory_path() / "fletch-bench";
    engine = std::make_unique<Engine>(o);
    engine->prefs().setInt("GAMEMODE", 1);
    engine->loadScene("Game");
    engine->frame(kFrame);
    TemplateRef arrow;
    arrow.def = engine->loader().loadTemplate("templates/arrow.json");
    for (int i = 0; i < 3; ++i) {
      GameObject& p = engine->instantiate(arrow, {-6.0f + 4.0f * i, 3, 0}, glm::vec3(0, 0, 30));
      // Flying for good: no script lands it or removes it.
      for (const auto& c : p.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(false);
      flying.push_back(&p.need<Rigidbody>());
    }
    engine->frame(kFrame);
    relaunch();
  }
  void relaunch() {
    for (size_t i = 0; i < flying.size(); ++i) {
      Transform& t = flying[i]->gameObject().transform();
      t.setPosition({-6.0f + 4.0f * float(i), 3, 0});
      flying[i]->setVelocity({6.0f, 5.0f, 0});
    }
  }
  PhysicsSystem& physics() { return PhysicsSystem::of(engine->physics()); }
};

void BM_DuelPhysicsBareBullet(benchmark::State& state) {
  DuelPhysics d;
  // The engine's world brought up to date once; from here Bullet runs on its own.
  d.physics().simulate(kStep, kStep, {});
  btDiscreteDynamicsWorld& world = d.physics().bullet();
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 60 == 0) {
      state.PauseTiming();
      d.relaunch();
      d.physics().simulate(kStep, kStep, {});
      state.ResumeTiming();
    }
    // A 1/60 s frame: 8 or 9 fixed steps, as the engine runs them.
    int steps = frames % 3 == 0 ? 9 : 8;
    for (int i = 0; i < steps; ++i) world.stepSimulation(kStep, 0, kStep);
  }
  state.SetLabel(std::to_string(world.getNumCollisionObjects()) + " Bullet objects");
}
BENCHMARK(BM_DuelPhysicsBareBullet)->Unit(benchmark::kMicrosecond);

void BM_DuelPhysicsEngine(benchmark::State& state) {
  DuelPhysics d;
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 60 == 0) {
      state.PauseTiming();
      d.relaunch();
      state.ResumeTiming();
    }
    d.physics().simulate(float(kFrame), kStep, {});
  }
  state.SetLabel(std::to_string(d.physics().bullet().getNumCollisionObjects()) +
                 " Bullet objects, with sync, write-back and contacts");
}
BENCHMARK(BM_DuelPhysicsEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
