#include "platform/render/ScaledPictureCache.h"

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
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  e.drawn = true;
  if (e.pixels) return;
  // Part of a larger picture is worth keeping only once it stays put: a moving one would be
  // made again every frame.
  if (fresh && (key.part.w != key.size.x || key.part.h != key.size.y)) return;
  int64_t area = int64_t(key.part.w) * int64_t(key.part.h);
  if (held_ + area > budget_) return;
  e.pixels = make(key);
  if (e.pixels) {
    e.area = area;
    held_ += area;
  }
}

SDL_Surface* ScaledPictureCache::find(const Key& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second.pixels.get();
}

SDL_Texture* ScaledPictureCache::texture(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.pixels) return nullptr;
  Entry& e = it->second;
  if (!e.texture) e.texture.reset(SDL_CreateTextureFromSurface(&renderer_, e.pixels.get()));
  return e.texture.get();
}

void ScaledPictureCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.drawn) {
      held_ -= it->second.area;
      it = entries_.erase(it);
    } else {
      it->second.drawn = false;
      ++it;
    }
  }
}

void ScaledPictureCache::clear() {
  entries_.clear();
  held_ = 0;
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
