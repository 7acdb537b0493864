// A picture stretched to a size by nearest texels, drawn a part at a time straight into a
// surface: every part shows exactly the pixels the whole stretch has there, which SDL cannot
// do for a part (its stretch starts on a whole texel).
#pragma once

#include <SDL.h>

#include <vector>

namespace fletch {

class NearestStretch {
 public:
  // Whether `from` can be drawn into `to` this way: 32-bit pixels of one layout.
  static bool fits(const SDL_Surface* from, const SDL_Surface* to);
  // `src` texels of `from` stretched to `size` pixels placed at `at` in `to`; only `part` of
  // them (in those pixels, top-left origin) is drawn, replacing what was there.
  void draw(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size, const SDL_Rect& part,
            SDL_Surface* to, SDL_Point at);

 private:
  struct Run {
    int column;
    int pixels;
  };
  std::vector<Run> runs_;
};

}  // namespace fletch
