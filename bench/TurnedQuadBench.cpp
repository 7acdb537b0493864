// A turned, see-through picture the size of an archer's arm, drawn into a frame: by SDL's own
// triangles (0) and straight by nearest texels (1), as the software renderer draws one that
// turns from frame to frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/render/software/StraightQuad.h"
#include "platform/sdl/SdlHandles.h"

namespace {

void BM_TurnedQuad(benchmark::State& state) {
  using fletch::SurfaceHandle;
  SurfaceHandle frame(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888));
  SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] =
          (Uint32((x * 5 + y * 3) % 256) << 24) | 0x00a06030u;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame.get());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture.get());
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // 110 x 60 pixels turned by 20 degrees.
  const float c = std::cos(0.35f), s = std::sin(0.35f);
  auto at = [&](float x, float y) { return SDL_FPoint{640 + x * c - y * s, 360 + x * s + y * c}; };
  SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex corners[4] = {{at(0, 0), white, {0, 0}},
                                 {at(110, 0), white, {1, 0}},
                                 {at(0, 60), white, {0, 1}},
                                 {at(110, 60), white, {1, 1}}};
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  const SDL_Rect all{0, 0, 1280, 720};
  for (auto _ : state) {
    if (state.range(0) == 0) {
      SDL_RenderGeometry(renderer, texture, corners, 4, indices, 6);
      SDL_RenderFlush(renderer);
    } else {
      fletch::StraightQuad::draw(corners, picture.get(), SDL_BLENDMODE_BLEND, all, frame.get());
    }
    benchmark::ClobberMemory();
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
}
BENCHMARK(BM_TurnedQuad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
