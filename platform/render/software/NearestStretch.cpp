#include "platform/render/software/NearestStretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fletch {

namespace {

// The texel SDL's own stretch shows at pixel `i` of `n`, stretching `texels` texels: a step of
// 16.16 fixed point, from the middle of the first pixel.
int texelAt(int i, int n, int texels) {
  const int64_t step = (int64_t(texels) << 16) / n;
  return int((step / 2 + i * step) >> 16);
}

bool xrgb(Uint32 format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

bool NearestStretch::fits(const SDL_Surface* from, const SDL_Surface* to) {
  return from && to && from->format && to->format && xrgb(from->format->format) &&
         xrgb(to->format->format) && !SDL_MUSTLOCK(from) && !SDL_MUSTLOCK(to);
}

void NearestStretch::draw(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size,
                          const SDL_Rect& part, SDL_Surface* to, SDL_Point at) {
  if (size.x <= 0 || size.y <= 0 || part.w <= 0 || part.h <= 0) return;
  // The part's columns as runs of pixels that show one texel column: a picture stretched
  // wide fills each run with one texel.
  runs_.clear();
  for (int x = 0; x < part.w; ++x) {
    const int column = src.x + texelAt(part.x + x, size.x, src.w);
    if (!runs_.empty() && runs_.back().column == column)
      ++runs_.back().pixels;
    else
      runs_.push_back({column, 1});
  }
  const auto* texels = static_cast<const Uint8*>(from->pixels);
  auto* pixels = static_cast<Uint8*>(to->pixels);
  int lastRow = -1;
  Uint32* lastLine = nullptr;
  for (int y = 0; y < part.h; ++y) {
    const int row = src.y + texelAt(part.y + y, size.y, src.h);
    auto* line = reinterpret_cast<Uint32*>(pixels + int64_t(at.y + part.y + y) * to->pitch) +
                 (at.x + part.x);
    if (row == lastRow) {
      // A texel row shown on several pixel rows: the same pixels again.
      std::memcpy(line, lastLine, size_t(part.w) * 4);
    } else {
      const auto* texelRow = reinterpret_cast<const Uint32*>(texels + int64_t(row) * from->pitch);
      // A texel row of one colour over the columns shown (every row of a sky) is one fill;
      // the runs of a picture stretched wide are two or three pixels each.
      const Uint32* first = texelRow + runs_.front().column;
      const Uint32* last = texelRow + runs_.back().column;
      if (std::all_of(first, last + 1, [c = *first](Uint32 t) { return t == c; })) {
        std::fill_n(line, part.w, *first);
      } else {
        Uint32* out = line;
        for (const Run& run : runs_) out = std::fill_n(out, run.pixels, texelRow[run.column]);
      }
    }
    lastRow = row;
    lastLine = line;
  }
}

}  // namespace fletch
