#include "platform/render/SdlOverlayCanvas.h"

#include <cmath>

#include "platform/render/FontCache.h"
#include "platform/render/QuadPainter.h"

namespace fletch {

namespace {
// Overlay keys, apart from the scene's.
constexpr uint64_t kOverlayKeys = 0xad00000000000000ull;
}  // namespace

void SdlOverlayCanvas::begin(glm::ivec2 size, DrawList& list) {
  size_ = size;
  list_ = &list;
  drawn_ = 0;
  list.beginOverlays();
  for (auto& [key, g] : glyphs_) g.seen = false;
}

void SdlOverlayCanvas::end() {
  std::erase_if(glyphs_, [](const auto& entry) { return !entry.second.seen; });
}

void SdlOverlayCanvas::fill(const ScreenRect& rect, glm::vec4 colour) {
  // Whole pixels, so that touching rectangles share their edges.
  float x0 = std::round(rect.min.x), x1 = std::round(rect.max.x);
  // The y axis flips, so the upper edge gives y0: on a screen 100 pixels high, y from 10 to 30
  // becomes rows 70 to 90.
  float y0 = std::round(float(size_.y) - rect.max.y), y1 = std::round(float(size_.y) - rect.min.y);
  SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
  SDL_Color c = QuadPainter::toColor(colour);
  if (list_)
    list_->fill(kOverlayKeys + ++drawn_, dst, c,
                c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SdlOverlayCanvas::Glyphs* SdlOverlayCanvas::glyphsFor(const std::string& text, int pointSize) {
  auto key = std::make_pair(text, pointSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    it->second.seen = true;
    return &it->second;
  }
  TTF_Font* font = fonts_.at(pointSize);
  const TtfFunctions* ttf = fonts_.ttf();
  if (!font || !ttf) return nullptr;
  // White glyphs, tinted at drawing time.
  SurfaceHandle surface(
      ttf->TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!surface) return nullptr;
  TextureHandle texture(SDL_CreateTextureFromSurface(&renderer_, surface.get()));
  if (!texture) return nullptr;
  Glyphs& g = glyphs_[key];
  g = Glyphs{std::move(texture), surface->w, surface->h, true, ++generations_};
  return &g;
}

void SdlOverlayCanvas::text(std::string_view text, glm::vec2 centre, float lineHeight,
                            glm::vec4 colour) {
  // Written as a negation so that a NaN height is turned away too.
  if (text.empty() || !(lineHeight >= 1.0f)) return;
  Glyphs* g = glyphsFor(std::string(text), fonts_.pointSizeForLine(lineHeight));
  if (!g) return;
  SDL_Rect dst{int(std::round(centre.x - g->width * 0.5f)),
               int(std::round(float(size_.y) - centre.y - g->height * 0.5f)), g->width, g->height};
  SDL_Color c = QuadPainter::toColor(colour);
  if (list_)
    list_->copy(kOverlayKeys + ++drawn_, g->texture.get(), nullptr, g->generation,
                {0, 0, g->width, g->height}, dst, c, SDL_BLENDMODE_BLEND);
}

}  // namespace fletch
