// The blended fill drawn straight into the frame gives SDL's own pixels, inside the rectangle
// and nowhere else.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/software/BlendedFill.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {
namespace {

Uint32& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// 96 × 5 pixels of every kind of level, alpha included.
SurfaceHandle backdrop() {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 96, 5, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      at(s.get(), x, y) = Uint32((x * 37 + y * 11) & 255) << 24 | Uint32((x * 8) & 255) << 16 |
                          Uint32((255 - x * 3) & 255) << 8 | Uint32((x * y * 5) & 255);
  return s;
}

TEST(BlendedFill, GivesSdlsPixelsInsideTheRectangleAndLeavesTheRestAsItWas) {
  const struct {
    SDL_Color color;
    SDL_Rect r;
  } cases[] = {
      {{200, 220, 240, 224}, {0, 0, 96, 5}},  // the inset's panel
      {{80, 60, 40, 140}, {3, 1, 61, 3}},     // an odd width, off the left edge
      {{255, 255, 255, 1}, {90, 0, 6, 5}},    // to the right edge
      {{0, 0, 0, 0}, {5, 2, 7, 2}},           // fully see-through: nothing changes
      {{12, 34, 56, 255}, {1, 4, 3, 1}},      // opaque, narrower than one step
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alpha " << int(c.color.a) << ", " << c.r.w << " wide");
    SurfaceHandle sdl = backdrop(), mine = backdrop();
    {
      RendererHandle renderer(SDL_CreateSoftwareRenderer(sdl.get()));
      ASSERT_NE(renderer, nullptr);
      SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer.get(), c.color.r, c.color.g, c.color.b, c.color.a);
      ASSERT_EQ(SDL_RenderFillRect(renderer.get(), &c.r), 0);
      SDL_RenderFlush(renderer.get());
    }
    BlendedFill::draw(mine.get(), c.r, c.color);
    int differ = 0, changed = 0;
    SurfaceHandle before = backdrop();
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 96; ++x) {
        differ += at(mine.get(), x, y) != at(sdl.get(), x, y);
        const SDL_Point p{x, y};
        if (!SDL_PointInRect(&p, &c.r)) changed += at(mine.get(), x, y) != at(before.get(), x, y);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(changed, 0);
  }
}

}  // namespace
}  // namespace fletch
