// A turned picture drawn straight into the frame must look as SDL's own triangles draw it:
// the same pixels within a few levels, or the same one a pixel away along the quad's edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/software/StraightPaths.h"
#include "platform/render/software/StraightQuad.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {
namespace {

// The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit pixels.
// Nothing checks the range: callers must keep x and y inside the surface.
Uint32 at(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The largest difference in any one colour channel, leaving out the top byte: 0x203040 against
// 0x233041 gives 3.
int gap(Uint32 a, Uint32 b) {
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return d;
}

SurfaceHandle frame() {
  SurfaceHandle f(SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGB888));
  SDL_FillRect(f.get(), nullptr, 0x203040);
  return f;
}

TEST(StraightQuad, DrawsATurnedPictureAsSdlsTrianglesDo) {
  // Where this SDL's rules moved, the renderer leaves these to SDL (StraightPathsTest).
  if (!StraightPaths::ofThisSdl().quad()) GTEST_SKIP() << StraightPaths::ofThisSdl().warning();
  // Texels that tell where they came from, with an alpha that runs from clear to opaque.
  SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] =
          (Uint32(x * 11) << 24) | (Uint32(x * 10) << 16) | (Uint32(y * 20) << 8) | 0x80u;
  struct Case {
    float turn, width, height;
    SDL_BlendMode blend;
    SDL_Color tint;
  };
  const Case cases[] = {{0.35f, 70, 33, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
                        {-1.1f, 41, 57, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
                        {2.6f, 90, 20, SDL_BLENDMODE_BLEND, {255, 128, 64, 200}},
                        {0.02f, 30, 30, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    const float cs = std::cos(c.turn), sn = std::sin(c.turn);
    auto corner = [&](float x, float y, float u, float v) {
      return SDL_Vertex{{80.3f + x * cs - y * sn, 60.6f + x * sn + y * cs}, c.tint, {u, v}};
    };
    const float w = c.width / 2, h = c.height / 2;
    const SDL_Vertex corners[4] = {corner(-w, -h, 0, 0), corner(w, -h, 1, 0), corner(-w, h, 0, 1),
                                   corner(w, h, 1, 1)};
    SurfaceHandle sdl = frame(), straight = frame();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.get());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture.get());
    SDL_SetTextureBlendMode(texture, c.blend);
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(SDL_RenderGeometry(renderer, texture, corners, 4, indices, 6), 0);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    ASSERT_TRUE(
        StraightQuad::draw(corners, picture.get(), c.blend, {0, 0, 160, 120}, straight.get()));
    int differ = 0, painted = 0;
    for (int y = 1; y < 119; ++y)
      for (int x = 1; x < 159; ++x) {
        painted += at(straight.get(), x, y) != 0x203040;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = gap(at(straight.get(), x, y), at(sdl.get(), x + dx, y + dy)) <= 3;
        differ += !near;
      }
    EXPECT_GT(painted, int(c.width * c.height) / 2);
    EXPECT_LE(differ, painted / 100) << "of " << painted << " pixels painted";
  }
}

TEST(StraightQuad, LeavesToSdlWhatItCannotDraw) {
  SurfaceHandle picture(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
  SurfaceHandle f = frame();
  SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex square[4] = {{{10, 10}, white, {0, 0}},
                                {{30, 10}, white, {1, 0}},
                                {{10, 30}, white, {0, 1}},
                                {{30, 30}, white, {1, 1}}};
  SDL_Vertex kite[4] = {square[0], square[1], square[2], square[3]};
  // A parallelogram would need this corner at 30, 30, which is corner 1 plus corner 2 minus corner
  // 0.
  kite[3].position = {40, 37};
  const SDL_Rect all{0, 0, 160, 120};
  // The plain square is accepted first, so each refusal after it comes from the one thing changed.
  EXPECT_TRUE(StraightQuad::draw(square, picture.get(), SDL_BLENDMODE_BLEND, all, f.get()));
  EXPECT_FALSE(StraightQuad::draw(kite, picture.get(), SDL_BLENDMODE_BLEND, all, f.get()));
  EXPECT_FALSE(StraightQuad::draw(square, picture.get(), SDL_BLENDMODE_ADD, all, f.get()));
  // Same size and depth, but with red and blue in each other's place.
  SurfaceHandle bgr(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888));
  EXPECT_FALSE(StraightQuad::draw(square, bgr.get(), SDL_BLENDMODE_BLEND, all, f.get()));
}

}  // namespace
}  // namespace fletch
