#include "platform/render/FontCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/AssetStore.h"
#include "platform/sdl/SdlFile.h"
#include "platform/sdl/SdlLibraries.h"

namespace fletch {

namespace {
// Labels at a handful of sizes are the norm; a zooming camera could ask for many in turn.
constexpr size_t kMaxOpen = 8;
constexpr int kMeasureSize = 100;
}  // namespace

std::string FontCache::defaultPath() {
  if (const char* env = std::getenv("FLETCH_FONT"); env && *env) return env;
  // The game ships its font: no system folder is assumed (there is none on a phone).
  return (AssetStore::defaultRoot() / "fonts" / "DejaVuSans.ttf").string();
}

FontCache::FontCache(std::string path) : path_(std::move(path)) {}

FontCache::~FontCache() {
  // Every font closes before SDL_ttf stops.
  open_.clear();
  if (ttf_) ttf_->TTF_Quit();
}

bool FontCache::start() {
  if (ttf_ || triedStart_) return ttf_ != nullptr;
  triedStart_ = true;
  std::string why;
  const TtfFunctions* ttf = SdlLibraries::ttf(&why);
  if (!ttf) {
    error_ = "cannot start SDL_ttf: " + why;
    return false;
  }
  if (ttf->TTF_Init() != 0) {
    error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return false;
  }
  ttf_ = ttf;
  return true;
}

TTF_Font* FontCache::at(int pointSize) {
  if (!start()) return nullptr;
  pointSize = std::clamp(pointSize, 1, 1024);
  if (auto it = open_.find(pointSize); it != open_.end()) return it->second.get();
  if (open_.size() >= kMaxOpen) {
    // Drop the size farthest from the one asked for: neighbours tend to be asked again.
    auto far = open_.begin();
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (std::abs(it->first - pointSize) > std::abs(far->first - pointSize)) far = it;
    open_.erase(far);
  }
  if (!loadBytes()) return nullptr;
  // The bytes stay with the cache, so every size opens from memory (on Android the file
  // lives in the APK and cannot be reopened cheaply).
  TTF_Font* font =
      ttf_->TTF_OpenFontRW(SDL_RWFromConstMem(bytes_.data(), int(bytes_.size())), 1, pointSize);
  if (!font) {
    error_ = "cannot open font \"" + path_ + "\": " + TTF_GetError();
    return nullptr;
  }
  error_.clear();
  open_[pointSize] = FontHandle(font);
  return font;
}

bool FontCache::loadBytes() {
  if (!bytes_.empty()) return true;
  std::optional<std::string> bytes = SdlFile::read(path_);
  if (!bytes) {
    error_ = "cannot open font \"" + path_ + "\": " + SDL_GetError();
    return false;
  }
  bytes_ = std::move(*bytes);
  if (bytes_.empty()) error_ = "the font \"" + path_ + "\" is empty";
  return !bytes_.empty();
}

int FontCache::pointSizeForLine(float linePixels) {
  if (lineSkipPerPoint_ <= 0) {
    TTF_Font* f = at(kMeasureSize);
    if (!f) return 1;
    lineSkipPerPoint_ = float(ttf_->TTF_FontLineSkip(f)) / kMeasureSize;
    if (lineSkipPerPoint_ <= 0) lineSkipPerPoint_ = 1;
  }
  float pt = linePixels / lineSkipPerPoint_;
  if (!std::isfinite(pt)) return 1;
  return std::clamp(int(std::lround(pt)), 1, 1024);
}

}  // namespace fletch
