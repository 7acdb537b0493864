#include "platform/render/software/SoftwareFrame.h"

namespace fletch {

SoftwareFrame::SoftwareFrame(SDL_Renderer& renderer, SDL_Surface& pixels, StraightDrawing& drawing,
                             StraightPaths paths)
    : renderer_(renderer), pixels_(pixels), drawing_(drawing), paths_(paths) {}

bool SoftwareFrame::stretches(const SDL_Surface* from) const {
  return paths_.stretch() && NearestStretch::fits(from, &pixels_);
}

bool SoftwareFrame::blit(SDL_Surface* from, const SDL_Rect& src, const SDL_Rect& dst) {
  SDL_RenderFlush(&renderer_);
  SDL_Rect clip{};
  SDL_GetClipRect(&pixels_, &clip);
  SDL_SetClipRect(&pixels_, nullptr);
  SDL_Rect part = src, to = dst;
  const bool ok =
      (src.w == dst.w && src.h == dst.h ? SDL_BlitSurface(from, &part, &pixels_, &to)
                                        : SDL_BlitScaled(from, &part, &pixels_, &to)) == 0;
  SDL_SetClipRect(&pixels_, &clip);
  return ok;
}

void SoftwareFrame::stretch(const SDL_Surface* from, const SDL_Rect& src, SDL_Point size,
                            const SDL_Rect& part, SDL_Point at) {
  SDL_RenderFlush(&renderer_);
  drawing_.stretch(from, src, size, part, &pixels_, at);
}

bool SoftwareFrame::quad(const SDL_Vertex* corners, const SDL_Surface* texels, SDL_BlendMode blend,
                         const SDL_Rect& limit) {
  if (!paths_.quad()) return false;
  SDL_RenderFlush(&renderer_);
  return drawing_.quad(corners, texels, blend, limit, &pixels_);
}

bool SoftwareFrame::blendedFill(const SDL_Rect& r, SDL_Color color) {
  if (!paths_.fill() || !NearestStretch::fits(&pixels_, &pixels_)) return false;
  SDL_RenderFlush(&renderer_);
  drawing_.fill(r, color, &pixels_);
  return true;
}

}  // namespace fletch
