// A stretch drawn a part at a time must show what SDL's own stretch of the whole picture shows
// there, pixel for pixel, whether it grows or shrinks the picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/software/NearestStretch.h"
#include "platform/render/software/StraightPaths.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {
namespace {

SurfaceHandle surface(int w, int h, Uint32 format) {
  return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

Uint32 at(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST(NearestStretch, EveryPartShowsWhatSdlsWholeStretchShows) {
  // Where this SDL's rules moved, the renderer leaves these to SDL (StraightPathsTest).
  if (!StraightPaths::ofThisSdl().stretch()) GTEST_SKIP() << StraightPaths::ofThisSdl().warning();
  struct Case {
    SDL_Rect src;
    SDL_Point size;
  };
  // Growing by odd ratios (a sky 512 texels wide shown 2880 wide), shrinking, both at once,
  // and from texels inside a larger picture.
  const Case cases[] = {{{0, 0, 37, 23}, {211, 97}}, {{0, 0, 37, 23}, {13, 9}},
                        {{0, 0, 37, 23}, {300, 11}}, {{5, 3, 20, 11}, {77, 41}},
                        {{0, 0, 37, 23}, {37, 23}},  {{0, 0, 1, 1}, {64, 3}}};
  // A picture of texels that all differ, and one like a sky: every row one colour but for
  // one texel on a row near the bottom, which only some of the cases' columns show.
  SurfaceHandle picture = surface(37, 23, SDL_PIXELFORMAT_ARGB8888);
  SurfaceHandle sky = surface(37, 23, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      auto texel = [y, x](SDL_Surface* s) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
      };
      texel(picture.get()) = 0xff000000u | Uint32(x << 8) | Uint32(y);
      texel(sky.get()) = 0xff000000u | Uint32(y * 11) | (y == 19 && x == 30 ? 0xff0000u : 0u);
    }
  NearestStretch stretch;
  for (const auto& [from, kind] :
       {std::pair{picture.get(), "texels all differ"}, std::pair{sky.get(), "rows of one colour"}})
    for (const Case& c : cases) {
      SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
      SCOPED_TRACE(testing::Message() << kind << ", " << c.src.w << "x" << c.src.h << " to "
                                      << c.size.x << "x" << c.size.y);
      SurfaceHandle sdl = surface(c.size.x, c.size.y, SDL_PIXELFORMAT_RGB888);
      SDL_Rect src = c.src;
      ASSERT_EQ(SDL_BlitScaled(from, &src, sdl.get(), nullptr), 0);
      // Drawn in four uneven parts into a frame where it sits at (3, 2).
      SurfaceHandle frame = surface(c.size.x + 5, c.size.y + 4, SDL_PIXELFORMAT_RGB888);
      const int cx = c.size.x / 3, cy = (2 * c.size.y) / 3;
      for (SDL_Rect part :
           {SDL_Rect{0, 0, cx, cy}, SDL_Rect{cx, 0, c.size.x - cx, cy},
            SDL_Rect{0, cy, cx, c.size.y - cy}, SDL_Rect{cx, cy, c.size.x - cx, c.size.y - cy}})
        stretch.draw(from, c.src, c.size, part, frame.get(), {3, 2});
      int differ = 0;
      for (int y = 0; y < c.size.y; ++y)
        for (int x = 0; x < c.size.x; ++x)
          differ += (at(frame.get(), x + 3, y + 2) & 0xffffff) != (at(sdl.get(), x, y) & 0xffffff);
      EXPECT_EQ(differ, 0);
    }
}

TEST(NearestStretch, TakesOnlyThirtyTwoBitPixelsOfOneLayout) {
  SurfaceHandle argb = surface(4, 4, SDL_PIXELFORMAT_ARGB8888);
  SurfaceHandle xrgb = surface(4, 4, SDL_PIXELFORMAT_RGB888);
  SurfaceHandle abgr = surface(4, 4, SDL_PIXELFORMAT_ABGR8888);
  SurfaceHandle rgb565(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565));
  EXPECT_TRUE(NearestStretch::fits(argb.get(), xrgb.get()));
  EXPECT_TRUE(NearestStretch::fits(argb.get(), argb.get()));
  EXPECT_FALSE(NearestStretch::fits(argb.get(), abgr.get()));
  EXPECT_FALSE(NearestStretch::fits(argb.get(), rgb565.get()));
  EXPECT_FALSE(NearestStretch::fits(nullptr, xrgb.get()));
}

}  // namespace
}  // namespace fletch
