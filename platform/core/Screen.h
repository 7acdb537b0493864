// The drawing surface's size in pixels, as the window (or the headless surface) last reported
// it. Cameras map through it; the advertising stand-in places its banner by it.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/VisibleChanges.h"

namespace fletch {

class Screen {
 public:
  explicit Screen(glm::ivec2 size) : size_(size) {}

  // Width and height in pixels (1280 x 720 unless a window says otherwise).
  glm::ivec2 size() const { return size_; }
  // A new size redraws the next frame: everything on screen moves with it.
  void setSize(glm::ivec2 size) {
    if (size != size_) VisibleChanges::mark();
    size_ = size;
  }

 private:
  glm::ivec2 size_;
};

}  // namespace fletch
