// The game's font (DejaVu Sans, shipped in assets/fonts) opened at the point sizes labels need, a
// few at a time.
#pragma once

#include <map>
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

class FontCache {
 public:
  // Starts SDL_ttf; `path` is the font file (assets/fonts/DejaVuSans.ttf by default, or
  // FLETCH_FONT), read once on first use.
  explicit FontCache(std::string path = defaultPath());
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at a point size (1 to 1024), or null when the file cannot be opened (see error()).
  TTF_Font* at(int pointSize);
  // The point size whose line spacing is closest to `linePixels` (a label's line height).
  int pointSizeForLine(float linePixels);
  // Why the font is unavailable, or "" while it works.
  const std::string& error() const { return error_; }

  static std::string defaultPath();

 private:
  bool loadBytes();

  std::string path_;
  std::string bytes_;  // the whole font file, shared by every open size
  std::string error_;
  std::map<int, FontHandle> open_;
  float lineSkipPerPoint_ = 0;  // measured once: line spacing in pixels per point
  bool ttfStarted_ = false;
};

}  // namespace fletch
