// Plays a DrawList into SDL. On the software renderer every copy is first cut to the part of
// the screen being drawn, its source cut to match: SDL would otherwise stretch a copy that
// sticks out of the screen into a temporary surface of its whole size. Stretched pictures
// drawn frame after frame come from a ScaledPictureCache and are copied texel for texel, and
// turned pictures that keep their turn from a TurnedQuadCache. Where it has the software
// renderer's own pixels it draws these straight into them, as it does unblended stretches
// (NearestStretch) and pictures that turn from frame to frame (StraightQuad), and it leaves
// out the rows of the part that a later opaque picture paints across.
// A GPU gets the copies as they are (it clips for free).
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/NearestStretch.h"
#include "platform/render/ScaledPictureCache.h"
#include "platform/render/TurnedQuadCache.h"

namespace fletch {

class DrawPlayer {
 public:
  // `software`: SDL's software renderer, where cutting and pre-stretching pay.
  DrawPlayer(SDL_Renderer& renderer, bool software);

  // Before playing `list`: its stretched copies are noted in the cache, counters reset.
  // `target`: the software renderer's own pixels this frame, where kept copies are drawn
  // straight; null when SDL draws into a texture.
  void beginFrame(const DrawList& list, SDL_Surface* target = nullptr);
  // Plays the operations of `list` that touch `area` (within the screen), cut to it; null
  // plays all of them on the whole screen.
  void play(const DrawList& list, const SDL_Rect* area);
  // After the frame: stretched pictures not drawn in it are dropped.
  void endFrame();
  // Forgets the stretched pictures (a resize, lost textures).
  void clear() {
    scaled_.clear();
    turned_.clear();
  }

  // Where this frame shows a quad kept drawn from now on: drawn again even if it did not move.
  const std::vector<SDL_Rect>& freshAreas() const { return fresh_; }
  // SDL calls that drew a quad or rectangle this frame.
  int quads() const { return quads_; }
  // Runs of consecutive calls with one texture and blend mode: a batching GPU's draw calls.
  int batches() const { return batches_; }
  // Pictures held pre-stretched, and their pixels.
  size_t scaledPictures() const { return scaled_.size(); }
  int64_t scaledPixels() const { return scaled_.held(); }
  // Why SDL refused the last operation it refused, or "" (the renderer reports it once).
  const std::string& failure() const { return failure_; }

 private:
  // What of a stretched copy's whole size the cache keeps: all of it when small enough,
  // else the part on the screen.
  ScaledPictureCache::Key keyOf(const DrawOp& op, SDL_Point screen) const;
  void copy(const DrawOp& op, const SDL_Rect& area, SDL_Point screen);
  // Copies drawn from the cache: mirrored ones, and stretched ones not drawn straight.
  bool cached(const DrawOp& op) const;
  // An unblended, untinted stretch, drawn by nearest texels straight into the frame.
  bool stretchedStraight(const DrawOp& op) const;
  // Draws `part` of a copy at `dst` from its kept stretch; false when none is kept.
  bool copyKept(const DrawOp& op, SDL_Point screen, const SDL_Rect& part, const SDL_Rect& dst);
  void noteRun(SDL_Texture* texture, SDL_BlendMode blend);
  // One operation, within `limit`.
  void drawOp(const DrawList& list, const DrawOp& op, const SDL_Rect& limit, const SDL_Rect& whole,
              SDL_Point screen);
  // The rows of `op` that no pixel under it shows through, on the screen; false when none.
  bool solidPart(const DrawOp& op, SDL_Point screen, SDL_Rect& out) const;
  // `limit` less the rows that solid parts of operations after `index` cover across it.
  const std::vector<SDL_Rect>& uncovered(size_t index, const SDL_Rect& limit);
  // SDL's clip rectangle, set only when it changes (null: none).
  void setClip(const SDL_Rect* r);

  SDL_Renderer& renderer_;
  bool software_;
  SDL_Surface* target_ = nullptr;
  ScaledPictureCache scaled_;
  NearestStretch straight_;
  TurnedQuadCache turned_;
  std::vector<int> indices_;
  struct Solid {
    size_t index;
    SDL_Rect rect;
  };
  std::vector<Solid> solids_;
  std::vector<SDL_Rect> covered_, bands_;
  std::vector<std::pair<int, int>> rows_;
  std::vector<SDL_Rect> fresh_;
  bool clipSet_ = false;
  SDL_Rect clip_{};
  int quads_ = 0, batches_ = 0;
  bool runOpen_ = false;
  SDL_Texture* runTexture_ = nullptr;
  SDL_BlendMode runBlend_ = SDL_BLENDMODE_NONE;
  std::string failure_;
};

}  // namespace fletch
