// A turned picture drawn by nearest texels straight into the frame of SDL's software renderer.
// SDL's own triangles cost tens of nanoseconds a pixel for a blended picture (they stage it
// through temporary surfaces); a quad that turns from frame to frame, such as an archer's arm,
// cannot be kept drawn, and is drawn this way instead.
#pragma once

#include <SDL.h>

namespace fletch {

class StraightQuad {
 public:
  // Draws the quad of `corners` (0, 1, 2 and 1, 3, 2 make its two triangles; their texture
  // coordinates map into `texels`, tinted by their colour) into `to`, only within `limit`.
  // False, with nothing drawn, when it cannot: corners not a parallelogram, pixels of another
  // layout, or a blend other than none or blend.
  static bool draw(const SDL_Vertex* corners, const SDL_Surface* texels, SDL_BlendMode blend,
                   const SDL_Rect& limit, SDL_Surface* to);
};

}  // namespace fletch
