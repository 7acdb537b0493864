#include "platform/render/SdlOverlayCanvas.h"

#include <cmath>

#include "platform/render/FontCache.h"
#include "platform/render/QuadPainter.h"

namespace fletch {

void SdlOverlayCanvas::begin(glm::ivec2 size) {
  size_ = size;
  for (auto& [key, g] : glyphs_) g.seen = false;
}

void SdlOverlayCanvas::end() {
  std::erase_if(glyphs_, [](const auto& entry) { return !entry.second.seen; });
}

void SdlOverlayCanvas::fill(const ScreenRect& rect, glm::vec4 colour) {
  // Whole pixels, so that touching rectangles share their edges.
  float x0 = std::round(rect.min.x), x1 = std::round(rect.max.x);
  float y0 = std::round(float(size_.y) - rect.max.y), y1 = std::round(float(size_.y) - rect.min.y);
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_Color c = QuadPainter::toColor(colour);
  SDL_SetRenderDrawBlendMode(&renderer_, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(&renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(&renderer_, &dst);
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
  SurfaceHandle surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!surface) return nullptr;
  TextureHandle texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
  if (!texture) return nullptr;
  Glyphs& g = glyphs_[key];
  g = Glyphs{std::move(texture), surface->w, surface->h, true};
  return &g;
}

void SdlOverlayCanvas::text(std::string_view text, glm::vec2 centre, float lineHeight,
                            glm::vec4 colour) {
  if (text.empty() || !(lineHeight >= 1.0f)) return;
  Glyphs* g = glyphsFor(std::string(text), fonts_.pointSizeForLine(lineHeight));
  if (!g) return;
  SDL_FRect dst{std::round(centre.x - g->width * 0.5f),
                std::round(float(size_.y) - centre.y - g->height * 0.5f), float(g->width),
                float(g->height)};
  SDL_Color c = QuadPainter::toColor(colour);
  SDL_SetTextureBlendMode(g->texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(g->texture.get(), c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(g->texture.get(), c.a);
  SDL_RenderCopyF(&renderer_, g->texture.get(), nullptr, &dst);
}

}  // namespace fletch
