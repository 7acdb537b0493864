// The cost of physics on a scene the size of a match: 180 static boxes (ground segments, walls,
// hit zones) and 15 bodies (projectiles and preview dots), some flying, some at rest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace fletch {
namespace {

// Times the physics system directly, without the rest of the engine's frame. PhysicsScene fills an
// empty scene with static boxes and moving bodies and runs one step, and each benchmark then
// builds its own copy. The two simulation benchmarks throw the bodies up again every two simulated
// seconds, while the raycast one never steps the world further.
struct PhysicsScene {
  std::unique_ptr<Engine> engine;
  std::vector<Rigidbody*> bodies;

  PhysicsScene() {
    EngineOptions o;
    o.echoLog = false;
    o.dataDir = std::filesystem::temp_directory_path() / "fletch-bench";
    engine = std::make_unique<Engine>(o);
    engine->assets().put("scenes/Bench.json", R"({"objects": []})");
    engine->loadScene("Bench");
    engine->frame(1.0 / 60);
    Scene& scene = engine->scene();
    // A bumpy strip of ground, 120 segments, and 60 blocks standing on it.
    for (int i = 0; i < 120; ++i) {
      GameObject& g = scene.createObject("Ground");
      // Segments are 0.5 wide and 0.5 apart, so they meet edge to edge from x = -30 to 29.5, with
      // centres between y = -2.3 and -1.7.
      g.transform().setPosition({-30.0f + 0.5f * float(i), -2.0f + 0.3f * std::sin(0.2f * i), 0});
      g.addComponent<BoxCollider>().setSize({0.5f, 1.0f, 2.0f});
    }
    for (int i = 0; i < 60; ++i) {
      GameObject& w = scene.createObject("Block");
      w.transform().setPosition({-29.0f + float(i), 0.0f + 0.5f * float(i % 3), 0});
      // The turns run 0, 10, 20, 30 and 40 degrees, so boxes off the axes are tested too.
      w.transform().setEulerAngles({0, 0, 10.0f * float(i % 5)});
      w.addComponent<BoxCollider>().setSize({0.3f, 0.6f, 1.0f});
    }
    for (int i = 0; i < 15; ++i) {
      GameObject& p = scene.createObject("Projectile");
      p.transform().setPosition({-20.0f + 3.0f * float(i), 4.0f, 0});
      Rigidbody& rb = p.addComponent<Rigidbody>();
      // Even numbers get a thin box and odd ones a sphere: 8 boxes and 7 spheres.
      if (i % 2 == 0) {
        p.addComponent<BoxCollider>().setSize({0.6f, 0.05f, 0.05f});
      } else {
        p.addComponent<SphereCollider>().setRadius(0.1f);
      }
      bodies.push_back(&rb);
    }
    // This step runs before any timing, so the first step over the new objects is not measured.
    PhysicsSystem::of(engine->physics()).simulate(0.002f, 0.002f, {});
  }

  // Throws every body up again so that some fly while others land.
  void relaunch() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Rigidbody& rb = *bodies[i];
      GameObject& o = rb.gameObject();
      o.transform().setPosition({-20.0f + 3.0f * float(i), 4.0f, 0});
      // Bodies 0, 3, 6, 9 and 12 go right at 8 and the rest left at 3; only position and velocity
      // are set, so a body keeps its turn.
      rb.setVelocity({i % 3 == 0 ? 8.0f : -3.0f, 6.0f, 0});
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  PhysicsScene s;
  PhysicsSystem& world = PhysicsSystem::of(s.engine->physics());
  int n = 0;
  for (auto _ : state) {
    // 1,000 steps of 0.002 s are 2 s of flight. The relaunch is timed as well, but its cost is
    // spread over those steps.
    if (n++ % 1000 == 0) s.relaunch();
    world.simulate(0.002f, 0.002f, {});
  }
  state.SetLabel("one 0.002 s step, 180 static boxes, 15 bodies");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame(benchmark::State& state) {
  PhysicsScene s;
  PhysicsSystem& world = PhysicsSystem::of(s.engine->physics());
  int n = 0;
  for (auto _ : state) {
    if (n++ % 120 == 0) s.relaunch();
    // 1/60 s holds about 8.33 steps of 0.002 s, so this is not a whole number of steps.
    world.simulate(1.0f / 60.0f, 0.002f, {});
  }
  state.SetLabel("a 1/60 s frame of steps");
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  PhysicsScene s;
  PhysicsSystem& world = PhysicsSystem::of(s.engine->physics());
  RaycastHit hit;
  float x = -25.0f;
  for (auto _ : state) {
    // Moves 0.37 along x for each ray, until one has started past 25, then goes back to -25.
    x = x > 25.0f ? -25.0f : x + 0.37f;
    // The slope brings the ray to the ground: falling 12 units, from y = 10 to -2, takes z from -5
    // to -0.2, inside the segments' depth of -1 to 1, after about 13 of the 50 units allowed.
    benchmark::DoNotOptimize(world.raycast(
        {{x, 10.0f, -5.0f}, glm::normalize(glm::vec3(0.1f, -1.0f, 0.4f))}, hit, 50.0f));
  }
  state.SetLabel("down onto the ground, from a point moving along it");
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
