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
  if (e.texture) return;
  // Part of a larger picture is worth keeping only once it stays put: a moving one would be
  // made again every frame.
  if (fresh && (key.part.w != key.size.x || key.part.h != key.size.y)) return;
  int64_t area = int64_t(key.part.w) * int64_t(key.part.h);
  if (held_ + area > budget_) return;
  e.texture = make(key);
  if (e.texture) {
    e.area = area;
    held_ += area;
  }
}

SDL_Texture* ScaledPictureCache::find(const Key& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second.texture.get();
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

TextureHandle ScaledPictureCache::make(const Key& key) {
  if (key.part.w <= 0 || key.part.h <= 0 || !key.pixels) return nullptr;
  // The whole stretch, as SDL would make it, when the part is all of it; otherwise the
  // stretch of the texels under the part (SDL cannot start a stretch between two texels).
  SDL_Rect src = texelsUnder(key.src, key.size, key.part);
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (SDL_QueryTexture(key.pixels, &format, &access, &w, &h) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;
  TextureHandle texture(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, key.part.w, key.part.h));
  if (!texture) return nullptr;
  // The picture's texels, read in place: its texture is the one copy of them there is.
  void* from = nullptr;
  int fromPitch = 0;
  if (SDL_LockTexture(key.pixels, nullptr, &from, &fromPitch) != 0) return nullptr;
  SurfaceHandle source(
      SDL_CreateRGBSurfaceWithFormatFrom(from, w, h, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888));
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture.get(), nullptr, &texels, &pitch) != 0) {
    SDL_UnlockTexture(key.pixels);
    return nullptr;
  }
  SurfaceHandle target(SDL_CreateRGBSurfaceWithFormatFrom(texels, key.part.w, key.part.h, 32, pitch,
                                                          SDL_PIXELFORMAT_ARGB8888));
  bool ok = false;
  if (source && target) {
    // A plain stretch: the tint and blending come when the stretched copy is drawn.
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    ok = SDL_BlitScaled(source.get(), &src, target.get(), nullptr) == 0;
  }
  source.reset();
  SDL_UnlockTexture(key.pixels);
  if (ok && (key.flip & SDL_FLIP_HORIZONTAL))
    for (int y = 0; y < key.part.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + y * pitch);
      std::reverse(row, row + key.part.w);
    }
  if (ok && (key.flip & SDL_FLIP_VERTICAL))
    for (int y = 0, z = key.part.h - 1; y < z; ++y, --z)
      std::swap_ranges(static_cast<Uint8*>(texels) + y * pitch,
                       static_cast<Uint8*>(texels) + y * pitch + key.part.w * 4,
                       static_cast<Uint8*>(texels) + z * pitch);
  SDL_UnlockTexture(texture.get());
  if (!ok) return nullptr;
  return texture;
}

}  // namespace fletch
