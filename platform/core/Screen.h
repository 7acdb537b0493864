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
  // The safe area: what a notch, rounded corners or a home bar leave of the screen, as the
  // fractions of its width (left, right) and height (bottom, top) they hide. All 0 on a
  // desktop; a phone held sideways may hide 0.06 of each side.
  struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const Insets&) const = default;
  };
  Insets safeInsets() const { return insets_; }
  // Each held to [0, 0.45]: whatever a browser says, the middle of the screen stays.
  void setSafeInsets(Insets insets);
  // The safe area in pixels from the bottom-left corner: (min x, min y, max x, max y).
  glm::vec4 safeRect() const;

  // Largest width or height of a texture in texels (16384 headless; a phone's GPU may take
  // only 4096).
  int maxTextureSide() const { return maxTextureSide_; }
  void setMaxTextureSide(int side) { maxTextureSide_ = side; }

 private:
  glm::ivec2 size_;
  Insets insets_;
  int maxTextureSide_ = kMaxTextureSide;
};

}  // namespace fletch
