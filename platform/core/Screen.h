// The drawing surface's size in pixels, as the window (or the headless surface) last reported
// it, and the largest texture side its renderer takes. Cameras map through the size; the
// advertising stand-in places its banner by it; pictures larger than the side are refused
// when they load.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/VisibleChanges.h"

namespace fletch {

class Screen {
 public:
  // The texture side every renderer is sure to take, assumed until a renderer says.
  static constexpr int kMaxTextureSide = 16384;

  explicit Screen(glm::ivec2 size) : size_(size) {}

  // Width and height in pixels (1280 x 720 unless a window says otherwise).
  glm::ivec2 size() const { return size_; }
  // A new size redraws the next frame: everything on screen moves with it.
  void setSize(glm::ivec2 size) {
    if (size != size_) VisibleChanges::mark();
    size_ = size;
  }
  // Largest width or height of a texture in texels (16384 headless; a phone's GPU may take
  // only 4096).
  int maxTextureSide() const { return maxTextureSide_; }
  void setMaxTextureSide(int side) { maxTextureSide_ = side; }

 private:
  glm::ivec2 size_;
  int maxTextureSide_ = kMaxTextureSide;
};

}  // namespace fletch
