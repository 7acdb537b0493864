// Turned quads kept drawn on the software renderer: a kept quad that moves shows what its
// triangles would, moved by the nearest whole pixels; a change of turn, size or tint draws it
// anew; and its texture is copied in pieces that cover the quad once, opaquely where it is
// opaque.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/DrawPlayer.h"
#include "platform/render/TurnedQuadCache.h"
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

// One frame: a striped backdrop under the quad, as the player plays it; `straight`: with the
// canvas's pixels to draw kept quads straight into, as the software renderer gives them.
std::vector<Uint32> frame(Canvas& canvas, DrawPlayer& player, SDL_Texture* texture, const Quad& q,
                          SDL_BlendMode blend, bool straight = false) {
  DrawList list;
  list.begin({kW, kH});
  list.clear(1, {30, 60, 90, 255});
  for (int i = 0; i < 6; ++i)
    list.fill(uint64_t(2 + i), {i * 27, 0, 13, kH}, {Uint8(200 - i * 30), Uint8(i * 40), 70, 255},
              SDL_BLENDMODE_NONE);
  list.quads(10, texture, 1, q.data(), 1, blend);
  player.beginFrame(list, straight ? canvas.surface.get() : nullptr);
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
  for (const MoveCase& c : cases)
    for (bool straight : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (straight ? ", drawn straight" : ", drawn by SDL"));
      Canvas canvas;
      TextureHandle tex = picture(*canvas.renderer, c.seeThrough);
      const SDL_BlendMode blend = c.seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      const Quad q = quadAt(c.at, 40, 70, c.degrees);
      const Quad there = moved(q, c.by);

      // Kept from its second frame, then found wherever it moves.
      TurnedQuadCache cache(*canvas.renderer);
      cache.setBudget(kW * kH);
      cache.setStraight(straight);
      EXPECT_FALSE(cache.note(tex.get(), 1, q.data()));
      cache.endFrame();
      EXPECT_TRUE(cache.note(tex.get(), 1, q.data()));
      cache.endFrame();
      auto kept = cache.find(tex.get(), 1, there.data());
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept.surface != nullptr, straight);
      EXPECT_EQ(kept.pieces.empty(), straight);

      DrawPlayer player(*canvas.renderer, true);
      frame(canvas, player, tex.get(), q, blend, straight);
      frame(canvas, player, tex.get(), q, blend, straight);
      EXPECT_EQ(player.freshAreas().size(), 1u) << "kept in its second frame";
      std::vector<Uint32> got = frame(canvas, player, tex.get(), there, blend, straight);

      DrawPlayer triangles(*canvas.renderer, false);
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
  for (const ChangeCase& c : cases)
    for (bool straight : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (straight ? ", drawn straight" : ", drawn by SDL"));
      Canvas canvas;
      TextureHandle tex = picture(*canvas.renderer, false);
      DrawPlayer player(*canvas.renderer, true);
      const Quad was = quadAt(at, 40, 70, 12);
      frame(canvas, player, tex.get(), was, SDL_BLENDMODE_NONE, straight);
      frame(canvas, player, tex.get(), was, SDL_BLENDMODE_NONE, straight);
      std::vector<Uint32> got =
          frame(canvas, player, tex.get(), c.now, SDL_BLENDMODE_NONE, straight);
      DrawPlayer triangles(*canvas.renderer, false);
      std::vector<Uint32> want = frame(canvas, triangles, tex.get(), c.now, SDL_BLENDMODE_NONE);
      std::vector<Uint32> old = frame(canvas, triangles, tex.get(), was, SDL_BLENDMODE_NONE);
      EXPECT_EQ(differing(got, want), 0);
      EXPECT_GT(differing(got, old), 0) << "the change shows";
    }
}

// Alpha masks of `w` × `h` texels for the pieces' cases.
struct MaskCase {
  const char* name;
  int w, h;
  Uint32 (*alpha)(int x, int y);
  double solidShare;  // of the opaque texels, at least this much copied opaquely
};

// A tall rectangle turned by `slope` (texels across per row), as a slope's ground tile.
template <int SlopeTimes100>
Uint32 turnedTile(int x, int y) {
  const float slope = float(SlopeTimes100) / 100.0f;
  const float left = 20 + slope * float(y), top = 10 - slope * float(x - 20);
  return x >= left && x < left + 84 && y >= top && y < top + 200 ? 255 : 0;
}

TEST(TurnedQuadCache, PiecesCoverTheQuadOnceAndOpaquelyOnlyWhereItIsOpaque) {
  const MaskCase cases[] = {
      {"gently turned tile", 150, 240, turnedTile<5>, 0.9},
      {"steeper tile", 150, 240, turnedTile<22>, 0.8},
      {"tile turned the other way", 150, 240, turnedTile<-15>, 0.8},
      {"see-through disc", 40, 40,
       [](int x, int y) {
         const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
         return d2 < 100 ? 255u : d2 < 300 ? Uint32(300 - d2) * 255 / 300 : 0u;
       },
       0.0},
      {"thin diagonal line", 60, 60, [](int x, int y) { return std::abs(x - y) <= 1 ? 255u : 0u; },
       0.0},
      {"nothing", 30, 20, [](int, int) { return 0u; }, 0.0},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A padded pitch: rows must be read by it.
    const int pitch = (c.w + 3) * 4;
    std::vector<Uint32> texels(size_t(c.h) * size_t(c.w + 3), 0xdeadbeef);
    int64_t opaque = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const Uint32 a = c.alpha(x, y);
        texels[size_t(y * (c.w + 3) + x)] = a << 24 | 0x336699;
        opaque += a == 255;
      }
    const auto pieces = TurnedQuadCache::piecesOf(texels.data(), c.w, c.h, pitch);

    std::vector<int> covered(size_t(c.w * c.h), 0);
    int64_t solid = 0;
    bool blendedSeen = false, solidAfterBlended = false;
    for (const TurnedQuadCache::Piece& p : pieces) {
      solidAfterBlended |= p.solid && blendedSeen;
      blendedSeen |= !p.solid;
      ASSERT_TRUE(p.src.x >= 0 && p.src.y >= 0 && p.src.w > 0 && p.src.h > 0 &&
                  p.src.x + p.src.w <= c.w && p.src.y + p.src.h <= c.h);
      for (int y = p.src.y; y < p.src.y + p.src.h; ++y)
        for (int x = p.src.x; x < p.src.x + p.src.w; ++x) {
          ++covered[size_t(y * c.w + x)];
          if (p.solid) {
            EXPECT_EQ(c.alpha(x, y), 255u) << "solid piece over (" << x << ", " << y << ")";
            ++solid;
          }
        }
    }
    EXPECT_FALSE(solidAfterBlended) << "the solid pieces come first";
    int missed = 0, twice = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        missed += c.alpha(x, y) != 0 && covered[size_t(y * c.w + x)] == 0;
        twice += covered[size_t(y * c.w + x)] > 1;
      }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_GE(double(solid), c.solidShare * double(opaque));
  }
}

}  // namespace
}  // namespace fletch
