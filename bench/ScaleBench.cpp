// How a duel frame's cost grows with the projectiles pinned in the archers (goal: 1,000 of them
// within 1 ms of logic and physics a frame).
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace fletch {
namespace {

// A duel in its first round (the camera's opening pan running) with `n` arrows pinned in the
// two archers' body parts, as hits leave them: kinematic, colliders off, children of the part.
void BM_DuelWithPinnedProjectiles(benchmark::State& state) {
  auto engine = makeBenchEngine();
  engine->prefs().setInt("GAMEMODE", 1);
  engine->loadScene("Game");
  engine->frame(1.0 / 60);
  TemplateRef arrow;
  arrow.def = engine->loader().loadTemplate("templates/arrow.json");
  std::vector<GameObject*> parts;
  for (const char* archer : {"Player", "Enemy"})
    for (const auto& o : engine->scene().objects())
      if (o->getComponent<BoxCollider>() && !o->isGone()) {
        for (GameObject* a = o->parent(); a; a = a->parent())
          if (a->name() == archer) {
            parts.push_back(o.get());
            break;
          }
      }
  if (parts.empty()) {
    state.SkipWithError("no archer body parts in the duel scene");
    return;
  }
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* part = parts[size_t(i) % parts.size()];
    GameObject& p = engine->instantiate(arrow, part->transform().position(), glm::vec3(0, 0, 30));
    p.need<MainLauncherController>().stopUpdate = true;
    auto& body = p.need<Rigidbody>();
    body.setUseGravity(false);
    body.setKinematic(true);
    if (auto* box = p.getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* sphere = p.getComponent<SphereCollider>()) sphere->setEnabled(false);
    p.setParent(part);
  }
  engine->frame(1.0 / 60);
  size_t objects = engine->scene().objects().size();
  for (auto _ : state) engine->frame(1.0 / 60);
  if (engine->scene().objects().size() < objects)
    state.SkipWithError("pinned projectiles went during the run");
  state.SetLabel(std::to_string(state.range(0)) + " pinned, logic and physics (not drawn)");
}
// 2,000 frames are 33 s of game time: within the 45 s after which projectiles remove themselves.
BENCHMARK(BM_DuelWithPinnedProjectiles)
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
