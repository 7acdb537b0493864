#include "platform/render/software/ScaledPictureCache.h"

#include <algorithm>
#include <cmath>

namespace fletch {

SDL_Rect ScaledPictureCache::texelsUnder(const SDL_Rect& src, SDL_Point size,
                                         const SDL_Rect& part) {
  if (part.x == 0 && part.y == 0 && part.w == size.x && part.h == size.y) return src;
  double sx = double(src.w) / size.x, sy = double(src.h) / size.y;
  auto edge = [](double v) { return int(std::lround(v)); };
  int x0 = edge(src.x + part.x * sx), x1 = edge(src.x + (part.x + part.w) * sx);
  int y0 = edge(src.y + part.y * sy), y1 = edge(src.y + (part.y + part.h) * sy);
  return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

void ScaledPictureCache::note(const Key& key) {
  auto noted = kept_.note(key);
  Entry& e = noted.slot.entry;
  if (e.pixels) return;
  // Part of a larger picture is worth keeping only once it stays put: a moving one would be
  // made again every frame.
  if (noted.first && (key.part.w != key.size.x || key.part.h != key.size.y)) return;
  const int64_t area = int64_t(key.part.w) * int64_t(key.part.h);
  if (!kept_.fits(area)) return;
  e.pixels = make(key);
  if (!e.pixels) return;
  // Rows with no clear or see-through pixel hide whatever is under them.
  const SDL_Surface* p = e.pixels.get();
  for (int y = 0, run = 0; y < p->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) + y * p->pitch);
    const bool solid = std::all_of(row, row + p->w, [](Uint32 t) { return (t >> 24) == 0xff; });
    run = solid ? run + 1 : 0;
    if (run > e.solidTo - e.solidFrom) e.solidFrom = y + 1 - run, e.solidTo = y + 1;
  }
  kept_.hold(noted.slot, area);
}

SDL_Surface* ScaledPictureCache::find(const Key& key) const {
  const auto* slot = kept_.find(key);
  return slot ? slot->entry.pixels.get() : nullptr;
}

std::pair<int, int> ScaledPictureCache::solidRows(const Key& key) const {
  const auto* slot = kept_.find(key);
  if (!slot || !slot->entry.pixels) return {0, 0};
  return {slot->entry.solidFrom, slot->entry.solidTo};
}

SurfaceHandle ScaledPictureCache::make(const Key& key) {
  if (key.part.w <= 0 || key.part.h <= 0 || !key.pixels) return nullptr;
  // The whole stretch, as SDL would make it, when the part is all of it; otherwise the
  // stretch of the texels under the part (SDL cannot start a stretch between two texels).
  SDL_Rect src = texelsUnder(key.src, key.size, key.part);
  SurfaceHandle target(
      SDL_CreateRGBSurfaceWithFormat(0, key.part.w, key.part.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!target) return nullptr;
  // A plain stretch: the tint and blending come when the stretched copy is drawn.
  SDL_BlendMode was = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(key.pixels, &was);
  SDL_SetSurfaceBlendMode(key.pixels, SDL_BLENDMODE_NONE);
  bool ok = SDL_BlitScaled(key.pixels, &src, target.get(), nullptr) == 0;
  SDL_SetSurfaceBlendMode(key.pixels, was);
  if (!ok) return nullptr;
  auto* texels = static_cast<Uint8*>(target->pixels);
  const int pitch = target->pitch;
  if (key.flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < key.part.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(texels + y * pitch);
      std::reverse(row, row + key.part.w);
    }
  if (key.flip & SDL_FLIP_VERTICAL)
    for (int y = 0, z = key.part.h - 1; y < z; ++y, --z)
      std::swap_ranges(texels + y * pitch, texels + y * pitch + key.part.w * 4, texels + z * pitch);
  SDL_SetSurfaceBlendMode(target.get(), key.blend);
  if (key.blend == SDL_BLENDMODE_BLEND) SDL_SetSurfaceRLE(target.get(), 1);
  return target;
}

}  // namespace fletch
