// One software-drawn frame at 1280 × 720: 300 sprites (opaque and see-through pictures, plain
// colours, some turned) and 10 text labels, as a busy match scene would have.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/BenchEngine.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"
#include "platform/services/StandInAdvertising.h"

namespace fletch {
namespace {

// A 64 × 64 disc: opaque inside, fading out at the rim (or fully opaque when `solid`).
Texture disc(bool solid) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
      Uint8 a = solid ? 255 : Uint8(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
      Uint32 v = SDL_MapRGBA(s->format, Uint8(x * 4), Uint8(y * 4), 160, a);
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = v;
    }
  Texture t = Texture::fromSurface(solid ? "solid" : "disc", s);
  SDL_FreeSurface(s);
  return t;
}

struct BenchScene {
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::vector<TextLabel*> labels;

  // `only` >= 0: every sprite of that kind instead of a mix. `window`: an accelerated window
  // (OpenGL through Mesa on SDL's offscreen video driver) instead of the software surface.
  explicit BenchScene(int only = -1, bool window = false, int sprites = 300) {
    dir = std::filesystem::temp_directory_path() / ("fletch-bench-" + std::to_string(::getpid()));
    EngineOptions o;
    o.dataDir = dir;
    o.echoLog = false;
    engine = std::make_unique<Engine>(o);
    if (window) {
      // A real GL window with no display behind it.
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      std::string error;
      auto r = Renderer::createWindow("bench", {1280, 720}, &error);
      if (!r) throw std::runtime_error("no GL window: " + error);
      engine->setRenderer(std::move(r));
    } else {
      engine->setRenderer(Renderer::createHeadless({1280, 720}));
    }
    Scene& scene = engine->scene();
    GameObject& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().setOrthographicSize(6);

    Texture solid = disc(true), soft = disc(false);
    for (int i = 0; i < sprites; ++i) {
      GameObject& o = scene.createObject("Sprite" + std::to_string(i));
      // Spread over the 21 × 12 units in view, at several depths.
      float x = -10.5f + 21.0f * float((i * 37) % 300) / 300.0f + 0.01f * float(i / 300);
      float y = -6.0f + 12.0f * float((i * 91) % 300) / 300.0f;
      o.transform().setPosition({x, y, float(i % 7)});
      if (i % 5 == 0) o.transform().setEulerAngles({0, 0, float(i % 90)});
      auto& s = o.addComponent<SpriteRenderer>();
      s.setSize({1.0f + float(i % 3) * 0.5f, 1.0f + float(i % 4) * 0.4f});
      switch (only >= 0 ? only : i % 4) {
        case 0:
          s.material().setMainTexture(solid);
          break;
        case 1:
          s.material().setMainTexture(soft);
          break;
        case 2:
          s.material().setColor({0.8f, 0.3f, 0.2f, 1.0f});
          break;
        default:
          s.material().setColor({0.2f, 0.6f, 0.9f, 0.6f});
          break;
      }
    }
    for (int i = 0; i < 10; ++i) {
      GameObject& o = scene.createObject("Label" + std::to_string(i));
      o.transform().setPosition({-8.0f + 1.8f * i, 5.0f - 1.1f * i, -1});
      auto& l = o.addComponent<TextLabel>();
      l.setText("Score " + std::to_string(i * 111));
      l.setFontSize(0.6f);
      labels.push_back(&l);
    }
  }
  ~BenchScene() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void draw() { engine->renderer()->draw(engine->scene()); }
};

void BM_SoftwareFrame300Sprites10Labels(benchmark::State& state) {
  BenchScene b;
  b.draw();  // uploads pictures and makes the glyphs once
  for (auto _ : state) b.draw();
}
BENCHMARK(BM_SoftwareFrame300Sprites10Labels)->Unit(benchmark::kMillisecond);
// The same frame with all 300 sprites of one kind, to see what each costs in software:
// 0 opaque picture, 1 see-through picture, 2 opaque colour, 3 see-through colour.
void BM_SoftwareFrameOneKind(benchmark::State& state) {
  static const char* names[] = {"opaque picture", "see-through picture", "opaque colour",
                                "see-through colour"};
  BenchScene b(int(state.range(0)));
  state.SetLabel(names[state.range(0)]);
  b.draw();
  for (auto _ : state) b.draw();
}
BENCHMARK(BM_SoftwareFrameOneKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same frame with every label's text changing each frame (a running clock).
void BM_SoftwareFrameLabelsChanging(benchmark::State& state) {
  BenchScene b;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (TextLabel* l : b.labels) l->setText(std::to_string(n));
    b.draw();
  }
}
BENCHMARK(BM_SoftwareFrameLabelsChanging)->Unit(benchmark::kMillisecond);

// The same frame under the stand-in's placeholder adverts: 0 none, 1 the banner, 2 the banner
// under a shown interstitial (its countdown text changes once a second).
void BM_SoftwareFrameWithAdverts(benchmark::State& state) {
  static const char* names[] = {"no adverts", "banner", "banner and interstitial"};
  BenchScene b;
  state.SetLabel(names[state.range(0)]);
  auto service = std::make_unique<StandInAdvertising>(b.engine->systems(), AdsMode::Fast);
  StandInAdvertising& ads = *service;
  b.engine->setAdvertising(std::move(service));
  AdRequest request = AdRequest::Builder().build();
  std::shared_ptr<InterstitialAd> interstitial = ads.createInterstitial("unit");
  if (state.range(0) >= 1) {
    ads.initialise("app");
    ads.createBanner("unit", AdSize::Banner(), AdPosition::TopRight)->loadAd(request);
    interstitial->loadAd(request);
  }
  for (int i = 0; i < 11; ++i) b.engine->frame(0.1);  // past the one-second load
  if (state.range(0) == 2) interstitial->show();
  b.draw();
  for (auto _ : state) b.draw();
}
BENCHMARK(BM_SoftwareFrameWithAdverts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The windowed frame a player's machine draws: OpenGL (Mesa's llvmpipe here), 1280 × 720, 300
// sprites and 10 labels, presented each time. CPU is the main thread's; the wall time includes
// waiting for the GL driver's own threads.
void BM_GlWindowFrame300Sprites10Labels(benchmark::State& state) {
  BenchScene b(-1, true);
  b.draw();
  for (auto _ : state) b.draw();
}
BENCHMARK(BM_GlWindowFrame300Sprites10Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sprites drawn, 100 to 10,000, in the GL window: what one more sprite costs.
void BM_GlWindowSprites(benchmark::State& state) {
  BenchScene b(-1, true, int(state.range(0)));
  b.draw();
  for (auto _ : state) b.draw();
  state.SetLabel(std::to_string(state.range(0)) + " sprites, 10 labels");
}
BENCHMARK(BM_GlWindowSprites)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A duel frame in the GL window (range 1) or in software (range 0), two seconds into the
// match: the counters are the runs of one texture and blend mode SDL draws as one call each
// (software has no atlas, so it shows what the GL window drew before pictures were packed).
void BM_DuelFrameDrawCalls(benchmark::State& state) {
  auto engine = makeBenchEngine();
  const bool window = state.range(0) == 1;
  if (window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto r = Renderer::createWindow("bench", {1280, 720}, &error);
    if (!r) {
      state.SkipWithError(("no GL window: " + error).c_str());
      return;
    }
    engine->setRenderer(std::move(r));
  } else {
    engine->setRenderer(Renderer::createHeadless({1280, 720}));
  }
  auto* renderer = static_cast<SdlRenderer*>(engine->renderer());
  engine->prefs().setInt("GAMEMODE", 1);
  engine->loadScene("Game");
  for (int i = 0; i < 120; ++i) engine->frame(1.0 / 60);
  renderer->draw(engine->scene());
  double batches = 0, quads = 0;
  for (auto _ : state) {
    renderer->draw(engine->scene());
    batches += renderer->lastFrameBatches();
    quads += renderer->lastFrameQuads();
  }
  state.counters["draw_calls"] = batches / double(state.iterations());
  state.counters["quads"] = quads / double(state.iterations());
  state.SetLabel(renderer->usesAtlas() ? "GL, atlas" : "software, one texture a picture");
}
BENCHMARK(BM_DuelFrameDrawCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fletch
