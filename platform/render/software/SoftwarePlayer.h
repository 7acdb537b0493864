// Plays a DrawList on SDL's software renderer, whose frame is a surface of ours (SoftwareFrame).
// Every copy is first cut to the part of the screen being drawn, its source cut to match: SDL
// would otherwise stretch a copy that sticks out of the screen into a temporary surface of its
// whole size. Stretched and mirrored pictures drawn frame after frame come from a
// ScaledPictureCache and are copied texel for texel, and turned pictures that keep their turn
// from a TurnedQuadCache, straight into the frame; so are unblended stretches (NearestStretch)
// pictures that turn from frame to frame (StraightQuad) and blended fills (BlendedFill), where
// StraightPaths found them to draw as SDL does. It leaves out the rows of the part that a later
// opaque picture paints across.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/SdlDrawing.h"
#include "platform/render/software/KeptPerFrame.h"
#include "platform/render/software/ScaledPictureCache.h"
#include "platform/render/software/SoftwareFrame.h"
#include "platform/render/software/StraightDrawing.h"
#include "platform/render/software/StraightPaths.h"
#include "platform/render/software/TurnedQuadCache.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class SoftwarePlayer {
 public:
  // `sdl` draws into `frame`; the straight paths that `paths` allows are drawn by `drawing`
  // (null: the renderer's own).
  SoftwarePlayer(SdlDrawing& sdl, SDL_Surface& frame, StraightPaths paths,
                 StraightDrawing* drawing = nullptr);

  // Before playing `list`: its stretched copies and turned quads are noted in the caches.
  void beginFrame(const DrawList& list);
  // Plays the operations of `list` that touch `area` (within the screen), cut to it; null
  // plays all of them on the whole screen.
  void play(const DrawList& list, const SDL_Rect* area);
  // After the frame: what it did not draw is dropped from the caches.
  void endFrame();
  // Forgets what is kept (a resize, lost textures).
  void clear();

  // Where this frame shows a quad kept drawn from now on: drawn again even if it did not move.
  const std::vector<SDL_Rect>& freshAreas() const { return fresh_; }
  size_t scaledPictures() const { return scaled_.size(); }
  int64_t scaledPixels() const { return scaled_.held(); }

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
  // The texture SDL draws `op` with: its own, or one made of its picture's pixels (kept while
  // frames draw it).
  SDL_Texture* textureOf(const DrawOp& op);
  // One operation, within `limit`.
  void drawOp(const DrawList& list, const DrawOp& op, const SDL_Rect& limit, const SDL_Rect& whole,
              SDL_Point screen);
  // The rows of `op` that no pixel under it shows through, on the screen; false when none.
  bool solidPart(const DrawOp& op, SDL_Point screen, SDL_Rect& out) const;
  // `limit` less the rows that solid parts of operations after `index` cover across it.
  const std::vector<SDL_Rect>& uncovered(size_t index, const SDL_Rect& limit);

  SdlDrawing& sdl_;
  std::unique_ptr<StraightDrawing> ownDrawing_;
  SoftwareFrame frame_;
  ScaledPictureCache scaled_;
  TurnedQuadCache turned_;
  // Textures made of pictures' pixels, by pixels and content, for what SDL must draw.
  KeptPerFrame<std::pair<SDL_Surface*, uint64_t>, TextureHandle> textures_;
  struct Solid {
    size_t index;
    SDL_Rect rect;
  };
  std::vector<Solid> solids_;
  std::vector<SDL_Rect> covered_, bands_;
  std::vector<std::pair<int, int>> rows_;
  std::vector<SDL_Rect> fresh_;
};

}  // namespace fletch
