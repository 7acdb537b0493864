// A rectangle of one colour blended over what the frame holds, drawn straight into its 32-bit
// pixels four at a time: SDL's own blended fill, pixel for pixel, at a fraction of its cost
// (the flight inset's see-through panel is 60,000 pixels a frame).
#pragma once

#include <SDL.h>

namespace fletch {

class BlendedFill {
 public:
  // `color` blended (SDL_BLENDMODE_BLEND) over `r` of `to`, which must lie within it; `to`
  // holds 32-bit pixels with alpha on top (NearestStretch::fits).
  static void draw(SDL_Surface* to, const SDL_Rect& r, SDL_Color color);
};

}  // namespace fletch
