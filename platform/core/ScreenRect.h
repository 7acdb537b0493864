// A rectangle on the screen in pixels from the bottom-left corner (the convention of input
// positions and camera screen points).
#pragma once

#include <glm/glm.hpp>

namespace fletch {

struct ScreenRect {
  glm::vec2 min{0.0f};  // bottom-left corner, pixels
  glm::vec2 max{0.0f};  // top-right corner, pixels

  glm::vec2 size() const { return max - min; }
  // Edges count as inside, so a tap on the border of a button hits it.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace fletch
