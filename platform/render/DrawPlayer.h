// Plays a DrawList into SDL. A GPU gets the operations as they are (it clips for free); on
// SDL's software renderer, whose frame is a surface of ours, a SoftwarePlayer cuts, keeps and
// draws straight what SDL would draw slowly. Either way it counts the frame's quads and the
// runs of them a batching GPU would draw in one call.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SdlDrawing.h"
#include "platform/render/software/SoftwarePlayer.h"

namespace fletch {

class DrawPlayer {
 public:
  // `frame`: the surface SDL's software renderer draws into, null on a GPU. The straight
  // paths are those `paths` allows (by default those that draw as this SDL does), drawn by
  // `drawing` (null: the renderer's own).
  DrawPlayer(SDL_Renderer& renderer, SDL_Surface* frame,
             std::optional<StraightPaths> paths = std::nullopt, StraightDrawing* drawing = nullptr);

  // Before playing `list`: counters reset, its kept copies noted.
  void beginFrame(const DrawList& list);
  // Plays the operations of `list` that touch `area` (within the screen), cut to it; null
  // plays all of them on the whole screen. A GPU draws whole frames only.
  void play(const DrawList& list, const SDL_Rect* area);
  // After the frame: kept copies not drawn in it are dropped.
  void endFrame();
  // Forgets the kept copies (a resize, lost textures).
  void clear();

  // Where this frame shows a quad kept drawn from now on: drawn again even if it did not move.
  const std::vector<SDL_Rect>& freshAreas() const;
  // SDL calls that drew a quad or rectangle this frame.
  int quads() const { return quads_; }
  // Runs of consecutive calls with one texture and blend mode: a batching GPU's draw calls.
  int batches() const { return batches_; }
  // Pictures held pre-stretched, and their pixels.
  size_t scaledPictures() const { return software_ ? software_->scaledPictures() : 0; }
  int64_t scaledPixels() const { return software_ ? software_->scaledPixels() : 0; }
  // Why SDL refused the last operation it refused, or "" (the renderer reports it once).
  const std::string& failure() const { return sdl_.failure(); }

 private:
  // `texture`: what the operation draws from (a texture, or a picture's pixels).
  void noteRun(const void* texture, SDL_BlendMode blend);

  SdlDrawing sdl_;
  std::unique_ptr<SoftwarePlayer> software_;
  int quads_ = 0, batches_ = 0;
  bool runOpen_ = false;
  const void* runTexture_ = nullptr;
  SDL_BlendMode runBlend_ = SDL_BLENDMODE_NONE;
};

}  // namespace fletch
