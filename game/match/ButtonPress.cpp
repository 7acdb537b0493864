/*
 * Keeps the object hit at mouse-down and compares it with the object hit at release, both found
 * through the main camera.
 */
#include "game/match/ButtonPress.h"

#include "game/match/ScreenTap.h"
#include "platform/input/Input.h"

namespace fletch {

GameObject* ButtonPress::released(const Input& input, Ray& ray, RaycastHit& hit) {
  if (input.getMouseButtonDown(0)) {
    Ray pressRay;
    RaycastHit pressHit;
    // Cleared before the cast, so a press on nothing cannot leave an earlier object to match.
    pressedOn_.reset();
    if (ScreenTap::castFromMainCamera(input.mousePosition(), pressRay, pressHit))
      pressedOn_ = pressHit.gameObject;
  }
  glm::vec2 point;
  if (!ScreenTap::tapPoint(input, point)) return nullptr;
  GameObject* pressed = pressedOn_.get();
  pressedOn_.reset();
  if (!pressed || !ScreenTap::castFromMainCamera(point, ray, hit)) return nullptr;
  return hit.gameObject == pressed ? pressed : nullptr;
}

}  // namespace fletch
