// Turned quads kept drawn on the software renderer: a kept quad that moves shows what its
// triangles would, moved by the nearest whole pixels; and a change of turn, size or tint draws
// it anew.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/DrawPlayer.h"
#include "platform/render/software/TurnedQuadCache.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {
namespace {

constexpr int kW = 160, kH = 120;
using Quad = std::array<SDL_Vertex, 4>;

// A software renderer drawing into a surface we can read.
struct Canvas {
  SurfaceHandle surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererHandle renderer{SDL_CreateSoftwareRenderer(surface.get())};

  std::vector<Uint32> pixels() {
    SDL_RenderFlush(renderer.get());
    std::vector<Uint32> out;
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
      out.insert(out.end(), row, row + kW);
    }
    return out;
  }
};

// A 24 × 16 picture whose every texel differs; see-through: clear on the left, opaque on the
// right, partly see-through between.
TextureHandle picture(SDL_Renderer& r, bool seeThrough) {
  std::vector<Uint32> texels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      Uint32 a = !seeThrough ? 255 : x < 5 ? 0 : x > 16 ? 255 : Uint32(x * 14);
      texels.push_back(a << 24 | Uint32(x * 10) << 16 | Uint32(y * 15) << 8 | 90);
    }
  TextureHandle t(
      SDL_CreateTexture(&r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 24, 16));
  SDL_UpdateTexture(t.get(), nullptr, texels.data(), 24 * 4);
  return t;
}

// A `w` × `h` quad turned by `degrees` about its first corner at `at`, tinted `tint`.
Quad quadAt(SDL_FPoint at, float w, float h, float degrees, SDL_Color tint = {255, 255, 255, 255}) {
  const float c = std::cos(degrees * 0.017453292f), s = std::sin(degrees * 0.017453292f);
  auto corner = [&](float u, float v) {
    return SDL_Vertex{{at.x + u * w * c - v * h * s, at.y + u * w * s + v * h * c}, tint, {u, v}};
  };
  return {corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)};
}

Quad moved(Quad q, SDL_FPoint by) {
  for (SDL_Vertex& v : q) v.position.x += by.x, v.position.y += by.y;
  return q;
}

// One frame: a striped backdrop under the quad, as the player plays it.
std::vector<Uint32> frame(Canvas& canvas, DrawPlayer& player, SDL_Texture* texture, const Quad& q,
                          SDL_BlendMode blend) {
  DrawList list;
  list.begin({kW, kH});
  list.clear(1, {30, 60, 90, 255});
  for (int i = 0; i < 6; ++i)
    list.fill(uint64_t(2 + i), {i * 27, 0, 13, kH}, {Uint8(200 - i * 30), Uint8(i * 40), 70, 255},
              SDL_BLENDMODE_NONE);
  list.quads(10, texture, 1, q.data(), 1, blend);
  player.beginFrame(list);
  player.play(list, nullptr);
  player.endFrame();
  return canvas.pixels();
}

// Pixels that differ by more than `levels` in a channel.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int levels = 0) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int gap = 0;
    for (int shift : {0, 8, 16})
      gap = std::max(gap, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
    n += gap > levels;
  }
  return n;
}

struct MoveCase {
  const char* name;
  bool seeThrough;
  float degrees;
  SDL_FPoint at, by;
};

TEST(TurnedQuadCache, AKeptQuadThatMovesShowsItsTrianglesMovedByWholePixels) {
  const MoveCase cases[] = {
      {"opaque, moved by whole pixels", false, 12, {60.3f, 30.6f}, {7, -3}},
      {"opaque, moved by fractions", false, 12, {60.3f, 30.6f}, {4.4f, 2.7f}},
      {"opaque, steeply turned", false, 37, {70.8f, 20.2f}, {-5.6f, 0.3f}},
      {"opaque, turned the other way", false, -8, {50.15f, 25.85f}, {-2.45f, 1.55f}},
      {"see-through", true, 23, {66.7f, 25.1f}, {3.2f, -6.8f}},
      {"see-through, steeply turned", true, 63, {80.4f, 15.9f}, {-1.7f, 2.2f}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    TextureHandle tex = picture(*canvas.renderer, c.seeThrough);
    const SDL_BlendMode blend = c.seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const Quad q = quadAt(c.at, 40, 70, c.degrees);
    const Quad there = moved(q, c.by);

    // Kept from its second frame, then found wherever it moves.
    TurnedQuadCache cache(*canvas.renderer);
    cache.setBudget(kW * kH);
    EXPECT_FALSE(cache.note(tex.get(), 1, q.data()));
    cache.endFrame();
    EXPECT_TRUE(cache.note(tex.get(), 1, q.data()));
    cache.endFrame();
    auto kept = cache.find(tex.get(), 1, there.data());
    ASSERT_TRUE(kept);

    DrawPlayer player(*canvas.renderer, canvas.surface.get());
    frame(canvas, player, tex.get(), q, blend);
    frame(canvas, player, tex.get(), q, blend);
    EXPECT_EQ(player.freshAreas().size(), 1u) << "kept in its second frame";
    std::vector<Uint32> got = frame(canvas, player, tex.get(), there, blend);

    DrawPlayer triangles(*canvas.renderer, nullptr);
    const SDL_FPoint whole{std::round(c.by.x), std::round(c.by.y)};
    std::vector<Uint32> want = frame(canvas, triangles, tex.get(), moved(q, whole), blend);
    // SDL's copies blend see-through texels up to 2 levels apart from its triangles.
    EXPECT_EQ(differing(got, want, c.seeThrough ? 2 : 0), 0);
  }
}

struct ChangeCase {
  const char* name;
  Quad now;
};

TEST(TurnedQuadCache, AChangeOfTurnSizeOrTintIsDrawnAnew) {
  const SDL_FPoint at{60.3f, 30.6f};
  const ChangeCase cases[] = {
      {"turned further", quadAt(at, 40, 70, 15)},
      {"larger", quadAt(at, 44, 70, 12)},
      {"tinted", quadAt(at, 40, 70, 12, {255, 120, 120, 255})},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas;
    TextureHandle tex = picture(*canvas.renderer, false);
    DrawPlayer player(*canvas.renderer, canvas.surface.get());
    const Quad was = quadAt(at, 40, 70, 12);
    frame(canvas, player, tex.get(), was, SDL_BLENDMODE_NONE);
    frame(canvas, player, tex.get(), was, SDL_BLENDMODE_NONE);
    std::vector<Uint32> got = frame(canvas, player, tex.get(), c.now, SDL_BLENDMODE_NONE);
    DrawPlayer triangles(*canvas.renderer, nullptr);
    std::vector<Uint32> want = frame(canvas, triangles, tex.get(), c.now, SDL_BLENDMODE_NONE);
    std::vector<Uint32> old = frame(canvas, triangles, tex.get(), was, SDL_BLENDMODE_NONE);
    EXPECT_EQ(differing(got, want), 0);
    EXPECT_GT(differing(got, old), 0) << "the change shows";
  }
}

}  // namespace
}  // namespace fletch
