#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace fletch {

void Screen::setSafeInsets(Insets insets) {
  auto held = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 0.45f) : 0.0f; };
  Insets next{held(insets.left), held(insets.bottom), held(insets.right), held(insets.top)};
  if (next != insets_) VisibleChanges::mark();
  insets_ = next;
}

glm::vec4 Screen::safeRect() const {
  glm::vec2 s(size_);
  return {insets_.left * s.x, insets_.bottom * s.y, (1.0f - insets_.right) * s.x,
          (1.0f - insets_.top) * s.y};
}

}  // namespace fletch
