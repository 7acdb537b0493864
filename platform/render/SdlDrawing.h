// SDL's own drawing of DrawList operations, as both the GPU's player and the software one call
// it: clears, fills, copies (tinted, blended, mirrored) and triangles, with SDL's clip set only
// when it changes, and the last refusal kept for the renderer to report once.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace fletch {

class SdlDrawing {
 public:
  explicit SdlDrawing(SDL_Renderer& renderer) : renderer_(renderer) {}
  SDL_Renderer& renderer() const { return renderer_; }

  // SDL's clip rectangle (null: none), set only when it changes.
  void clip(const SDL_Rect* r);
  // The whole screen in one opaque colour, or only `part` of it.
  void clear(SDL_Color color, const SDL_Rect* part);
  // The fill of `op`, on `r` (the part of it being drawn).
  void fill(const DrawOp& op, const SDL_Rect& r);
  // `src` of `texture` onto `dst` with the blend and tint of `op`, mirrored by its flip when
  // `mirrored`.
  void copy(SDL_Texture* texture, const DrawOp& op, const SDL_Rect& src, const SDL_Rect& dst,
            bool mirrored);
  // The triangles of `op` in `list`, with `texture` (the operation's own by default).
  void quads(const DrawList& list, const DrawOp& op) { quads(list, op, op.texture); }
  void quads(const DrawList& list, const DrawOp& op, SDL_Texture* texture);
  // Why SDL refused the last call it refused, or "".
  const std::string& failure() const { return failure_; }
  // Keeps SDL's reason for a call of another's it refused.
  void refused() { failure_ = SDL_GetError(); }

 private:
  SDL_Renderer& renderer_;
  std::vector<int> indices_;
  bool clipSet_ = false;
  SDL_Rect clip_{};
  std::string failure_;
};

}  // namespace fletch
