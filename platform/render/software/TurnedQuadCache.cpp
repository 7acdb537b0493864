#include "platform/render/software/TurnedQuadCache.h"

#include <algorithm>
#include <cmath>

namespace fletch {

TurnedQuadCache::Key TurnedQuadCache::keyOf(SDL_Texture* texture, uint64_t content,
                                            const SDL_Vertex* corners) {
  Key k{texture, content, {}, {}, 0};
  for (int i = 1; i < 4; ++i) {
    // 1/256 pixel: the same turn seen from a moving camera differs in the last bits.
    k.shape[size_t(2 * i - 2)] =
        int32_t(std::lround((corners[i].position.x - corners[0].position.x) * 256.0f));
    k.shape[size_t(2 * i - 1)] =
        int32_t(std::lround((corners[i].position.y - corners[0].position.y) * 256.0f));
  }
  for (int i = 0; i < 4; ++i) {
    k.uv[size_t(2 * i)] = corners[i].tex_coord.x;
    k.uv[size_t(2 * i + 1)] = corners[i].tex_coord.y;
  }
  const SDL_Color c = corners[0].color;
  k.color = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
  return k;
}

bool TurnedQuadCache::note(SDL_Texture* texture, uint64_t content, const SDL_Vertex* corners) {
  const Key key = keyOf(texture, content, corners);
  auto noted = kept_.note(key);
  if (!noted.again || noted.slot.entry.surface) return false;
  const int64_t area = make(key, corners, noted.slot.entry);
  if (area == 0) return false;
  kept_.hold(noted.slot, area);
  return true;
}

int64_t TurnedQuadCache::make(const Key& key, const SDL_Vertex* corners, Entry& e) {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 1; i < 4; ++i) {
    float dx = corners[i].position.x - corners[0].position.x;
    float dy = corners[i].position.y - corners[0].position.y;
    x0 = std::min(x0, dx), x1 = std::max(x1, dx), y0 = std::min(y0, dy), y1 = std::max(y1, dy);
  }
  // The first corner on a whole pixel, one pixel of room all round.
  SDL_Point origin{1 + int(std::ceil(-x0)), 1 + int(std::ceil(-y0))};
  SDL_Point size{origin.x + int(std::ceil(x1)) + 2, origin.y + int(std::ceil(y1)) + 2};
  const int64_t area = int64_t(size.x) * int64_t(size.y);
  if (!kept_.fits(area)) return 0;
  TextureHandle target(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size.x, size.y));
  if (!target) return 0;
  SDL_Texture* was = SDL_GetRenderTarget(&renderer_);
  if (SDL_SetRenderTarget(&renderer_, target.get()) != 0) return 0;
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(&renderer_, nullptr);
  // Drawn at the fraction of a pixel where it is now: a quad that then moves by whole pixels
  // shows exactly what its triangles would.
  const SDL_FPoint fraction{corners[0].position.x - std::floor(corners[0].position.x),
                            corners[0].position.y - std::floor(corners[0].position.y)};
  SDL_Vertex moved[4];
  for (int i = 0; i < 4; ++i) {
    moved[i] = corners[i];
    moved[i].position.x =
        float(origin.x) + fraction.x + (corners[i].position.x - corners[0].position.x);
    moved[i].position.y =
        float(origin.y) + fraction.y + (corners[i].position.y - corners[0].position.y);
  }
  // The texels as they are: blending happens when the kept quad is copied.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(key.texture, &blend);
  SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
  const int indices[] = {0, 1, 2, 1, 3, 2};
  const bool drawn = SDL_RenderGeometry(&renderer_, key.texture, moved, 4, indices, 6) == 0;
  SDL_SetTextureBlendMode(key.texture, blend);
  // Read back into a surface of ours: a texture's own memory is SDL's.
  SurfaceHandle surface(
      SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
  const bool read = drawn && surface &&
                    SDL_RenderReadPixels(&renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         surface->pixels, surface->pitch) == 0;
  SDL_SetRenderTarget(&renderer_, was);
  if (!read) return 0;
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceRLE(surface.get(), 1);
  e.surface = std::move(surface);
  e.origin = origin;
  e.fraction = fraction;
  return area;
}

TurnedQuadCache::Placed TurnedQuadCache::find(SDL_Texture* texture, uint64_t content,
                                              const SDL_Vertex* corners) const {
  const auto* slot = kept_.find(keyOf(texture, content, corners));
  if (!slot || !slot->entry.surface) return {};
  const Entry& e = slot->entry;
  // Moved by the nearest whole number of pixels from where it was drawn.
  int x = int(std::lround(corners[0].position.x - e.fraction.x)) - e.origin.x;
  int y = int(std::lround(corners[0].position.y - e.fraction.y)) - e.origin.y;
  return {e.surface.get(), {x, y, e.surface->w, e.surface->h}};
}

}  // namespace fletch
