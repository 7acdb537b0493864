// How the software renderer draws straight into the frame's pixels what SDL would otherwise
// draw slowly: unblended stretches by nearest texels (NearestStretch), turned pictures
// (StraightQuad) and blended fills (BlendedFill). Each copies SDL's own rules, so StraightPaths
// checks them against SDL before they are used; a test puts in a drawing that breaks them.
#pragma once

#include <SDL.h>

#include "platform/render/software/NearestStretch.h"

namespace fletch {

class StraightDrawing {
 public:
  virtual ~StraightDrawing() = default;
  // `src` texels of `from` stretched to `size` pixels placed at `at` in `to`; only `part` of
  // them (in those pixels, top-left origin) is drawn, replacing what was there. `from` and `to`
  // fit (NearestStretch::fits).
  virtual void stretch(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size,
                       const SDL_Rect& part, SDL_Surface* to, SDL_Point at);
  // The quad of `corners` (0, 1, 2 and 1, 3, 2 make its two triangles; their texture
  // coordinates map into `texels`, tinted by their colour) into `to`, only within `limit`;
  // false, with nothing drawn, when it cannot be drawn this way.
  virtual bool quad(const SDL_Vertex* corners, const SDL_Surface* texels, SDL_BlendMode blend,
                    const SDL_Rect& limit, SDL_Surface* to);
  // `color` blended over `r` of `to` (within it), as SDL's blended fill; `to` holds 32-bit
  // pixels (NearestStretch::fits).
  virtual void fill(const SDL_Rect& r, SDL_Color color, SDL_Surface* to);

 private:
  NearestStretch stretch_;
};

}  // namespace fletch
