#include "platform/render/SdlOverlayCanvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/FontCache.h"

namespace fletch {

namespace {

Uint8 channel(float v) {
  return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SdlOverlayCanvas::~SdlOverlayCanvas() {
  for (auto& [key, g] : glyphs_) SDL_DestroyTexture(g.texture);
}

void SdlOverlayCanvas::begin(glm::ivec2 size) {
  size_ = size;
  for (auto& [key, g] : glyphs_) g.seen = false;
}

void SdlOverlayCanvas::end() {
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    if (!it->second.seen) {
      SDL_DestroyTexture(it->second.texture);
      it = glyphs_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlOverlayCanvas::fill(const ScreenRect& rect, glm::vec4 colour) {
  // Whole pixels, so that touching rectangles share their edges.
  float x0 = std::round(rect.min.x), x1 = std::round(rect.max.x);
  float y0 = std::round(float(size_.y) - rect.max.y), y1 = std::round(float(size_.y) - rect.min.y);
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_SetRenderDrawBlendMode(renderer_, colour.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, channel(colour.r), channel(colour.g), channel(colour.b),
                         channel(colour.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

SdlOverlayCanvas::Glyphs* SdlOverlayCanvas::glyphsFor(const std::string& text, int pointSize) {
  auto key = std::make_pair(text, pointSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    it->second.seen = true;
    return &it->second;
  }
  TTF_Font* font = fonts_.at(pointSize);
  if (!font) return nullptr;
  // White glyphs, tinted at drawing time.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Glyphs g{texture, surface->w, surface->h, true};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  return &(glyphs_[key] = g);
}

void SdlOverlayCanvas::text(std::string_view text, glm::vec2 centre, float lineHeight,
                            glm::vec4 colour) {
  if (text.empty() || !(lineHeight >= 1.0f)) return;
  Glyphs* g = glyphsFor(std::string(text), fonts_.pointSizeForLine(lineHeight));
  if (!g) return;
  SDL_FRect dst{std::round(centre.x - g->width * 0.5f),
                std::round(float(size_.y) - centre.y - g->height * 0.5f), float(g->width),
                float(g->height)};
  SDL_SetTextureBlendMode(g->texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(g->texture, channel(colour.r), channel(colour.g), channel(colour.b));
  SDL_SetTextureAlphaMod(g->texture, channel(colour.a));
  SDL_RenderCopyF(renderer_, g->texture, nullptr, &dst);
}

}  // namespace fletch
