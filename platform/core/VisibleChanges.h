// A count of changes to anything that shows on screen (transforms, active flags, parents,
// layers, components, sprites, labels, cameras, the screen's size), so that the loop can skip
// drawing a frame that would look exactly like the last one drawn. Whatever the renderer reads
// marks it when it changes: marking too often costs one redraw, missing a change leaves a stale
// picture on the screen.
#pragma once

#include <cstdint>

namespace fletch {

class VisibleChanges {
 public:
  // Something drawn has changed (or may have); returns the new count, which stamps the change.
  static uint64_t mark() { return ++count_; }
  // Grows with every mark; equal counts mean nothing drawn has changed in between.
  static uint64_t count() { return count_; }

 private:
  // One count for the process: every engine runs on the one thread, and a mark made by
  // another engine (tests build several) only costs a redraw.
  static inline uint64_t count_ = 0;
};

}  // namespace fletch
