#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fletch {

namespace {
// Labels at a handful of sizes are the norm; a zooming camera could ask for many in turn.
constexpr size_t kMaxOpen = 8;
constexpr int kMeasureSize = 100;
}  // namespace

std::string FontCache::defaultPath() {
  if (const char* env = std::getenv("FLETCH_FONT"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

FontCache::FontCache(std::string path) : path_(std::move(path)) {
  if (TTF_Init() != 0) {
    error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return;
  }
  ttfStarted_ = true;
}

FontCache::~FontCache() {
  for (auto& [size, font] : open_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontCache::at(int pointSize) {
  if (!ttfStarted_) return nullptr;
  pointSize = std::clamp(pointSize, 1, 1024);
  if (auto it = open_.find(pointSize); it != open_.end()) return it->second;
  if (open_.size() >= kMaxOpen) {
    // Drop the size farthest from the one asked for: neighbours tend to be asked again.
    auto far = open_.begin();
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (std::abs(it->first - pointSize) > std::abs(far->first - pointSize)) far = it;
    TTF_CloseFont(far->second);
    open_.erase(far);
  }
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pointSize);
  if (!font) {
    error_ = "cannot open font \"" + path_ + "\": " + TTF_GetError();
    return nullptr;
  }
  error_.clear();
  open_[pointSize] = font;
  return font;
}

int FontCache::pointSizeForLine(float linePixels) {
  if (lineSkipPerPoint_ <= 0) {
    TTF_Font* f = at(kMeasureSize);
    if (!f) return 1;
    lineSkipPerPoint_ = float(TTF_FontLineSkip(f)) / kMeasureSize;
    if (lineSkipPerPoint_ <= 0) lineSkipPerPoint_ = 1;
  }
  float pt = linePixels / lineSkipPerPoint_;
  if (!std::isfinite(pt)) return 1;
  return std::clamp(int(std::lround(pt)), 1, 1024);
}

}  // namespace fletch
