// The duel's field drawn headless in software at 1280 × 720 while the camera pans across it
// at the opening pan's pace (about 4.5 pixels a frame, so the corners of every turned ground
// tile land on new fractions of a pixel each frame). Drawing only: no game logic runs, the
// bench moves the camera itself, and every frame is drawn whole.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchEngine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace fletch {
namespace {

// The tiles of the curved ground are the children of the objects it clones under this name.
bool groundTile(const GameObject& o) {
  return o.parent() && o.parent()->name() == "curvedBg";
}

// 0: the curved ground alone (every other sprite and label switched off), 1: the whole field,
// 2: nothing but the clear of the screen, to take from the others.
void BM_SoftwarePanFrame(benchmark::State& state) {
  static const char* what[] = {"curved ground alone", "the whole field", "the clear alone"};
  auto engine = makeBenchEngine();
  engine->setRenderer(Renderer::createHeadless({1280, 720}));
  auto* renderer = static_cast<SdlRenderer*>(engine->renderer());
  engine->prefs().setInt("GAMEMODE", 1);
  engine->loadScene("Game");
  for (int i = 0; i < 30; ++i) engine->frame(1.0 / 60);
  Scene& scene = engine->scene();
  GameObject* cam = scene.findWithTag("MainCamera");
  if (!cam || !cam->getComponent<Camera>()) {
    state.SkipWithError("the duel has no main camera");
    return;
  }
  int tiles = 0;
  for (const auto& o : scene.objects()) {
    const bool tile = groundTile(*o);
    tiles += tile && o->getComponent<SpriteRenderer>();
    if (state.range(0) == 1 || (state.range(0) == 0 && tile)) continue;
    if (auto* s = o->getComponent<SpriteRenderer>()) s->setEnabled(false);
    if (auto* l = o->getComponent<TextLabel>()) l->setEnabled(false);
  }
  const float pixelsPerUnit = 720.0f / (2.0f * cam->getComponent<Camera>()->orthographicSize());
  const glm::vec3 from = cam->transform().position();
  int frame = 0;
  renderer->draw(scene);
  for (auto _ : state) {
    // Twenty seconds of pan (half the field), then back to the start.
    float x = 4.5f * float(frame++ % 1200) / pixelsPerUnit;
    cam->transform().setPosition(from + glm::vec3(x, 0, 0));
    renderer->drawWholeNextFrame();
    renderer->draw(scene);
  }
  state.counters["ground_tiles"] = tiles;
  state.counters["quads"] = renderer->lastFrameQuads();
  state.SetLabel(what[state.range(0)]);
}
BENCHMARK(BM_SoftwarePanFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fletch
