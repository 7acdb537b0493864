// A frame of the duel's first flight drawn headless in software at 1280 × 720, drawn whole as
// every frame of a flight is (the camera follows the shot). The computer player throws, the
// match is held half a second into the flight, and the main camera moves on 4.5 pixels a frame
// as it would following the shot. Drawing only: no game logic runs in the loop.
#include <benchmark/benchmark.h>

#include "app/bot/AutoPlayer.h"
#include "bench/BenchEngine.h"
#include "game/camera/FlightInset.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"

namespace fletch {
namespace {

// 0: as the player sees it, with the flight inset; 1: the inset's camera and frame switched
// off, to take from it.
void BM_SoftwareFlightFrame(benchmark::State& state) {
  static const char* what[] = {"the flight with its inset", "the flight without the inset"};
  auto engine = makeBenchEngine();
  engine->setRenderer(Renderer::createHeadless({1280, 720}));
  auto* renderer = static_cast<SdlRenderer*>(engine->renderer());
  engine->prefs().setInt("GAMEMODE", 1);
  engine->loadScene("Game");
  AutoPlayer bot(1, false);
  // Up to a minute of game time for the throw, then half a second of its flight.
  int flying = -1;
  for (int i = 0; i < 3600 && flying < 30; ++i) {
    bot.beforeFrame(*engine);
    engine->frame(1.0 / 60);
    if (flying < 0 && engine->log().contains("shootPower")) flying = 0;
    if (flying >= 0) ++flying;
  }
  Scene& scene = engine->scene();
  GameObject* cam = scene.findWithTag("MainCamera");
  FlightInset* inset = nullptr;
  for (const auto& o : scene.objects())
    if (auto* f = o->getComponent<FlightInset>()) inset = f;
  if (flying < 30 || !cam || !cam->getComponent<Camera>() || !inset || !inset->insetCamera) {
    state.SkipWithError("no flight with an inset in the duel");
    return;
  }
  if (state.range(0) == 1) {
    inset->insetCamera->getComponent<Camera>()->setEnabled(false);
    if (inset->frame) inset->frame->setActive(false);
  }
  const float pixelsPerUnit = 720.0f / (2.0f * cam->getComponent<Camera>()->orthographicSize());
  const glm::vec3 from = cam->transform().position();
  int frame = 0;
  renderer->draw(scene);
  for (auto _ : state) {
    float x = 4.5f * float(frame++ % 600) / pixelsPerUnit;
    cam->transform().setPosition(from + glm::vec3(x, 0, 0));
    renderer->drawWholeNextFrame();
    renderer->draw(scene);
  }
  state.counters["quads"] = renderer->lastFrameQuads();
  state.SetLabel(what[state.range(0)]);
}
BENCHMARK(BM_SoftwareFlightFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fletch
