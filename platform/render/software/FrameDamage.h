// Where one frame's drawing differs from the last one's: the screen rectangles to draw again
// when the last frame's pixels are still on the screen. Operations are matched by who drew
// them; one that appeared, went, changed or moved in the stacking damages what it covered and
// what it covers now. Nearby rectangles are merged, and a frame that changes most of the
// screen is drawn whole.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

namespace fletch {

class FrameDamage {
 public:
  // At most this many rectangles: more are merged into their nearest neighbour.
  static constexpr int kMaxRects = 8;

  // Compares the frames, `also` changed besides; false when the whole screen should be drawn
  // (most of it changed).
  bool find(const DrawList& before, const DrawList& now, const std::vector<SDL_Rect>& also = {});
  // The rectangles of the last find, within the screen (none when nothing changed).
  const std::vector<SDL_Rect>& rects() const { return rects_; }
  // Their area in pixels.
  int64_t area() const;

 private:
  void add(const SDL_Rect& r);
  void merge();

  std::unordered_map<uint64_t, uint32_t> before_;
  std::vector<bool> matched_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace fletch
