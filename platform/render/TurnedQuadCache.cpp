#include "platform/render/TurnedQuadCache.h"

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
  Key key = keyOf(texture, content, corners);
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& e = it->second;
  const bool again = !fresh && !e.drawn;
  e.drawn = true;
  if (!again || e.texture) return false;
  return make(key, corners, e);
}

bool TurnedQuadCache::make(const Key& key, const SDL_Vertex* corners, Entry& e) {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 1; i < 4; ++i) {
    float dx = corners[i].position.x - corners[0].position.x;
    float dy = corners[i].position.y - corners[0].position.y;
    x0 = std::min(x0, dx), x1 = std::max(x1, dx), y0 = std::min(y0, dy), y1 = std::max(y1, dy);
  }
  // The first corner on a whole pixel, one pixel of room all round.
  SDL_Point origin{1 + int(std::ceil(-x0)), 1 + int(std::ceil(-y0))};
  SDL_Point size{origin.x + int(std::ceil(x1)) + 2, origin.y + int(std::ceil(y1)) + 2};
  int64_t area = int64_t(size.x) * int64_t(size.y);
  if (held_ + area > budget_) return false;
  TextureHandle target(SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size.x, size.y));
  if (!target) return false;
  SDL_Texture* was = SDL_GetRenderTarget(&renderer_);
  if (SDL_SetRenderTarget(&renderer_, target.get()) != 0) return false;
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(&renderer_, nullptr);
  SDL_Vertex moved[4];
  for (int i = 0; i < 4; ++i) {
    moved[i] = corners[i];
    moved[i].position.x = float(origin.x) + (corners[i].position.x - corners[0].position.x);
    moved[i].position.y = float(origin.y) + (corners[i].position.y - corners[0].position.y);
  }
  // The texels as they are: blending happens when the kept quad is copied.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(key.texture, &blend);
  SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
  const int indices[] = {0, 1, 2, 1, 3, 2};
  bool ok = SDL_RenderGeometry(&renderer_, key.texture, moved, 4, indices, 6) == 0;
  SDL_RenderFlush(&renderer_);
  SDL_SetTextureBlendMode(key.texture, blend);
  SDL_SetRenderTarget(&renderer_, was);
  if (!ok) return false;
  e.texture = std::move(target);
  e.origin = origin;
  e.size = size;
  held_ += area;
  return true;
}

TurnedQuadCache::Placed TurnedQuadCache::find(SDL_Texture* texture, uint64_t content,
                                              const SDL_Vertex* corners) const {
  auto it = entries_.find(keyOf(texture, content, corners));
  if (it == entries_.end() || !it->second.texture) return {};
  const Entry& e = it->second;
  int x = int(std::lround(corners[0].position.x)) - e.origin.x;
  int y = int(std::lround(corners[0].position.y)) - e.origin.y;
  return {e.texture.get(), {x, y, e.size.x, e.size.y}};
}

void TurnedQuadCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.drawn) {
      held_ -= int64_t(it->second.size.x) * int64_t(it->second.size.y);
      it = entries_.erase(it);
    } else {
      it->second.drawn = false;
      ++it;
    }
  }
}

void TurnedQuadCache::clear() {
  entries_.clear();
  held_ = 0;
}

}  // namespace fletch
