#include "platform/render/software/BlendedFill.h"

#include <cstdint>
#include <cstring>

namespace fletch {

namespace {

// SDL blends a fill as out = (255 - a) * dst / 255 + a * colour / 255 in each channel, alpha
// too, each division rounded down: with the colour's part worked out once, each channel is a
// product and an exact division by 255 of a number below 65,536.
using Bytes = uint8_t __attribute__((vector_size(16)));
using Words = uint16_t __attribute__((vector_size(32)));

uint32_t down255(uint32_t t) {
  return (t + 1 + (t >> 8)) >> 8;
}

}  // namespace

void BlendedFill::draw(SDL_Surface* to, const SDL_Rect& r, SDL_Color color) {
  if (r.w <= 0 || r.h <= 0) return;
  const uint32_t keep = 255u - color.a;
  // The colour's part of each channel in the pixels' memory order (blue first on a
  // little-endian machine).
  const uint32_t blue = color.b * color.a / 255u, green = color.g * color.a / 255u,
                 red = color.r * color.a / 255u, alpha = color.a;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  const uint32_t add[4] = {blue, green, red, alpha};
#else
  const uint32_t add[4] = {alpha, red, green, blue};
#endif
  Words plus{};
  for (int i = 0; i < 16; ++i) plus[i] = uint16_t(add[i % 4]);
  const uint16_t times = uint16_t(keep);
  for (int y = 0; y < r.h; ++y) {
    auto* row = static_cast<uint8_t*>(to->pixels) + int64_t(r.y + y) * to->pitch + r.x * 4;
    int x = 0;
    for (; x + 4 <= r.w; x += 4) {
      Bytes in;
      std::memcpy(&in, row + x * 4, sizeof in);
      Words w = __builtin_convertvector(in, Words) * times;
      w = ((w + 1 + (w >> 8)) >> 8) + plus;
      const Bytes out = __builtin_convertvector(w, Bytes);
      std::memcpy(row + x * 4, &out, sizeof out);
    }
    for (uint8_t* p = row + x * 4; x < r.w; ++x)
      for (int c = 0; c < 4; ++c, ++p) *p = uint8_t(down255(keep * *p) + add[c]);
  }
}

}  // namespace fletch
