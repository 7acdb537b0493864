// What a heads-up display costs a frame: anchored objects that stand still (the usual HUD,
// kept from frame to frame) against the same objects while their camera moves (each one
// worked out again every frame, as every frame did before the places were kept), and a
// look-up by tag made fresh against one kept between frames.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchEngine.h"
#include "platform/core/SceneLookup.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace fletch {
namespace {

const char* const kAnchors[] = {"top-left", "top",         "top-right", "left",        "center",
                                "right",    "bottom-left", "bottom",    "bottom-right"};

// A display camera and `count` anchored objects, each under a panel of the HUD.
std::unique_ptr<Engine> hudEngine(int count) {
  auto engine = makeBenchEngine();
  std::string objects =
      R"({"name": "UICamera", "tag": "uiCamera", "position": [0, 0, -10],
          "components": [{"type": "Camera", "orthographicSize": 6}]})";
  for (int i = 0; i < count; ++i)
    objects += R"(, {"name": "Panel", "children": [{"name": "Item", "components": [
                   {"type": "ScreenAnchor", "anchor": ")" +
               std::string(kAnchors[i % 9]) + R"(", "offset": [0.5, -0.5]}]}]})";
  engine->assets().put("scenes/Hud.json", R"({"objects": [)" + objects + "]}");
  engine->loadScene("Hud");
  engine->frame(1.0 / 60);
  engine->frame(1.0 / 60);
  return engine;
}

void perAnchor(benchmark::State& state) {
  state.counters["ns_per_anchor"] =
      benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StillHudFrame(benchmark::State& state) {
  auto engine = hudEngine(int(state.range(0)));
  for (auto _ : state) engine->frame(1.0 / 60);
  perAnchor(state);
}
BENCHMARK(BM_StillHudFrame)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_MovingHudFrame(benchmark::State& state) {
  auto engine = hudEngine(int(state.range(0)));
  Transform& camera = engine->scene().findWithTag("uiCamera")->transform();
  float x = 0;
  for (auto _ : state) {
    camera.setPosition({x += 0.01f, 0, -10});
    engine->frame(1.0 / 60);
  }
  perAnchor(state);
}
BENCHMARK(BM_MovingHudFrame)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// A look-up of the display camera in a scene of 300 objects under 12 tags: /0 asks the scene
// each time, /1 keeps the answer between calls.
void BM_TagLookup(benchmark::State& state) {
  auto engine = hudEngine(1);
  for (int i = 0; i < 300; ++i)
    engine->scene().createObject("o").setTag("tag" + std::to_string(i % 12));
  const Scene& scene = engine->scene();
  SceneLookup kept = SceneLookup::tag("uiCamera");
  for (auto _ : state) {
    GameObject* found = state.range(0) ? kept.in(scene) : scene.findWithTag("uiCamera");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_TagLookup)->Arg(0)->Arg(1);

}  // namespace
}  // namespace fletch
