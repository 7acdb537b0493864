#include "platform/render/software/StraightDrawing.h"

#include "platform/render/software/BlendedFill.h"
#include "platform/render/software/StraightQuad.h"

namespace fletch {

void StraightDrawing::stretch(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size,
                              const SDL_Rect& part, SDL_Surface* to, SDL_Point at) {
  stretch_.draw(from, src, size, part, to, at);
}

bool StraightDrawing::quad(const SDL_Vertex* corners, const SDL_Surface* texels,
                           SDL_BlendMode blend, const SDL_Rect& limit, SDL_Surface* to) {
  return StraightQuad::draw(corners, texels, blend, limit, to);
}

void StraightDrawing::fill(const SDL_Rect& r, SDL_Color color, SDL_Surface* to) {
  BlendedFill::draw(to, r, color);
}

}  // namespace fletch
