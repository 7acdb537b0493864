// Pictures that SDL's software renderer would stretch (or mirror: its flipped copy turns a
// temporary surface through its rotation code) every frame, kept stretched to their size on
// screen and mirrored as shown, so that each frame copies them texel for texel (and a copy cut to
// part of the screen shows exactly the pixels the whole copy would). Only what is drawn frame after
// frame is kept: a whole stretch is made the first frame it is drawn (a frame drawn in parts
// keeps its pixels, so they must be right at once), the part on screen of a larger picture the
// second frame in a row; either is dropped the first frame it is not drawn. A resize changes
// every size on screen and so drops them all. Entries are surfaces, blended ones run-length
// coded; a stretch drawn straight by nearest texels needs none.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <tuple>
#include <utility>

#include "platform/render/software/KeptPerFrame.h"
#include "platform/sdl/SdlHandles.h"

namespace fletch {

class ScaledPictureCache {
 public:
  // What one entry holds: `src` texels of `pixels` stretched to `size` pixels, of which only
  // `part` (pixels of that size, top-left origin) is kept.
  struct Key {
    SDL_Surface* pixels;
    uint64_t content;
    SDL_Rect src;
    SDL_Point size;
    SDL_Rect part;
    uint8_t flip = SDL_FLIP_NONE;  // mirrored (only whole stretches)
    // Blended copies are kept run-length coded: runs of clear texels cost nothing to draw, and
    // runs of opaque ones are copied whole.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    auto tied() const {
      return std::make_tuple(pixels, content, src.x, src.y, src.w, src.h, size.x, size.y, part.x,
                             part.y, part.w, part.h, flip, blend);
    }
    friend bool operator<(const Key& a, const Key& b) { return a.tied() < b.tied(); }
  };

  // At most `pixels` pixels held in all (entries beyond it are not made).
  void setBudget(int64_t pixels) { kept_.setBudget(pixels); }
  // This frame draws `key`: made now if it is due and fits the budget.
  void note(const Key& key);
  // The stretched pixels of `key`, or null when there is none.
  SDL_Surface* find(const Key& key) const;
  // The rows [first, second) of the kept part of `key` whose every pixel is opaque (the
  // longest such run; empty when none or nothing is kept).
  std::pair<int, int> solidRows(const Key& key) const;
  // Drops the entries this frame did not draw.
  void endFrame() { kept_.endFrame(); }
  // Drops every entry (a resize, or the device lost its textures).
  void clear() { kept_.clear(); }
  // The texels of `src` under `part` of its stretch to `size`, to the nearest texel edge.
  static SDL_Rect texelsUnder(const SDL_Rect& src, SDL_Point size, const SDL_Rect& part);
  // Pixels held now.
  int64_t held() const { return kept_.held(); }
  size_t size() const { return kept_.size(); }

 private:
  struct Entry {
    SurfaceHandle pixels;
    int solidFrom = 0, solidTo = 0;  // its longest run of wholly opaque rows
  };
  static SurfaceHandle make(const Key& key);

  KeptPerFrame<Key, Entry> kept_;
};

}  // namespace fletch
