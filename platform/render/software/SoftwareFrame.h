// The frame's pixels on SDL's software renderer, which draws into a surface of ours: the one
// place that reaches them beside SDL. Whatever goes straight into them goes after what SDL has
// queued (flushed first), and a copy into them is cut to its part already, so it goes unclipped
// by the clip SDL last left on them, which is put back after it.
#pragma once

#include <SDL.h>

#include "platform/render/software/StraightDrawing.h"
#include "platform/render/software/StraightPaths.h"

namespace fletch {

class SoftwareFrame {
 public:
  // `renderer` draws into `pixels`; `drawing` draws the straight paths that `paths` allows.
  SoftwareFrame(SDL_Renderer& renderer, SDL_Surface& pixels, StraightDrawing& drawing,
                StraightPaths paths);

  // Whether `from` can be stretched straight into the frame (the path is on, the pixels fit).
  bool stretches(const SDL_Surface* from) const;
  // Whether turned pictures may be drawn straight into the frame.
  bool quads() const { return paths_.quad(); }
  // Copies `src` of `from` (by its own blend mode and tint) onto `dst`, stretched by nearest
  // texels where the sizes differ; false when SDL refused.
  bool blit(SDL_Surface* from, const SDL_Rect& src, const SDL_Rect& dst);
  // `src` texels of `from` stretched to `size` pixels at `at`; only `part` of them (top-left
  // origin) is drawn. Only where stretches(from).
  void stretch(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size, const SDL_Rect& part,
               SDL_Point at);
  // The quad of `corners` with `texels`, within `limit`; false (nothing drawn) when it cannot be
  // drawn straight.
  bool quad(const SDL_Vertex* corners, const SDL_Surface* texels, SDL_BlendMode blend,
            const SDL_Rect& limit);
  // `color` blended over `r` (within the frame); false (nothing drawn) when it cannot be drawn
  // straight.
  bool blendedFill(const SDL_Rect& r, SDL_Color color);

 private:
  SDL_Renderer& renderer_;
  SDL_Surface& pixels_;
  StraightDrawing& drawing_;
  StraightPaths paths_;
};

}  // namespace fletch
