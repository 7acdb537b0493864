// The game's font (DejaVu Sans, shipped in assets/fonts) opened at the point sizes labels need, a
// few at a time.
#pragma once

#include <map>
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace fletch {

class FontCache {
 public:
  // `path` is the font file (assets/fonts/DejaVuSans.ttf by default, or FLETCH_FONT), read once
  // on first use, when SDL_ttf starts too.
  explicit FontCache(std::string path = defaultPath());
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at a point size (1 to 1024), or null when the file cannot be opened (see error()).
  TTF_Font* at(int pointSize);
  // SDL_ttf's functions, for the fonts at() gives: null until at() has given one.
  const TtfFunctions* ttf() const { return ttf_; }
  // The point size whose line spacing is closest to `linePixels` (a label's line height).
  int pointSizeForLine(float linePixels);
  // Why the font is unavailable, or "" while it works.
  const std::string& error() const { return error_; }

  static std::string defaultPath();

 private:
  // Loads and starts SDL_ttf, once; false (with error_ set) when it cannot.
  bool start();
  bool loadBytes();

  std::string path_;
  std::string bytes_;  // the whole font file, shared by every open size
  std::string error_;
  std::map<int, FontHandle> open_;
  float lineSkipPerPoint_ = 0;         // measured once: line spacing in pixels per point
  const TtfFunctions* ttf_ = nullptr;  // SDL_ttf, once started
  bool triedStart_ = false;
};

}  // namespace fletch
