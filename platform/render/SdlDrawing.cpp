#include "platform/render/SdlDrawing.h"

namespace fletch {

void SdlDrawing::clip(const SDL_Rect* r) {
  const bool same = r ? clipSet_ && SDL_RectEquals(r, &clip_) : !clipSet_;
  if (same) return;
  clipSet_ = r != nullptr;
  if (r) clip_ = *r;
  SDL_RenderSetClipRect(&renderer_, r);
}

void SdlDrawing::clear(SDL_Color color, const SDL_Rect* part) {
  SDL_SetRenderDrawColor(&renderer_, color.r, color.g, color.b, 255);
  if (part) {
    SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(&renderer_, part);
  } else {
    SDL_RenderClear(&renderer_);
  }
}

void SdlDrawing::fill(const DrawOp& op, const SDL_Rect& r) {
  SDL_SetRenderDrawBlendMode(&renderer_, op.blend);
  SDL_SetRenderDrawColor(&renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
  if (SDL_RenderFillRect(&renderer_, &r) != 0) failure_ = SDL_GetError();
}

void SdlDrawing::copy(SDL_Texture* texture, const DrawOp& op, const SDL_Rect& src,
                      const SDL_Rect& dst, bool mirrored) {
  SDL_SetTextureBlendMode(texture, op.blend);
  SDL_SetTextureColorMod(texture, op.color.r, op.color.g, op.color.b);
  SDL_SetTextureAlphaMod(texture, op.color.a);
  const int rc =
      mirrored && op.flip != SDL_FLIP_NONE
          ? SDL_RenderCopyEx(&renderer_, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(op.flip))
          : SDL_RenderCopy(&renderer_, texture, &src, &dst);
  if (rc != 0) failure_ = SDL_GetError();
}

void SdlDrawing::quads(const DrawList& list, const DrawOp& op, SDL_Texture* texture) {
  const int quads = op.vertexCount / 4;
  indices_.clear();
  for (int q = 0; q < quads; ++q)
    for (int k : {0, 1, 2, 1, 3, 2}) indices_.push_back(q * 4 + k);
  if (texture) {
    SDL_SetTextureBlendMode(texture, op.blend);
  } else {
    SDL_SetRenderDrawBlendMode(&renderer_, op.blend);
  }
  if (SDL_RenderGeometry(&renderer_, texture, list.vertices().data() + op.firstVertex,
                         op.vertexCount, indices_.data(), int(indices_.size())) != 0)
    failure_ = SDL_GetError();
}

}  // namespace fletch
