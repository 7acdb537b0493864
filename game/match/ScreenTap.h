// Reading a tap on the 3D buttons of the menus: where it was, and what the main camera's ray
// through that point hits.
#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class Input;

class ScreenTap {
 public:
  // A tap in this frame: the first touch when it has just ended, else the mouse position when
  // button 0 was released this frame. False when there was none.
  static bool tapPoint(const Input& input, glm::vec2& point);
  // The ray from the main camera through `point` (pixels) and its nearest hit within
  // `maxDistance`. False when nothing is hit (or there is no main camera).
  static bool castFromMainCamera(glm::vec2 point, Ray& ray, RaycastHit& hit,
                                 float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace fletch
