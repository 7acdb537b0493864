/*
 * Finds where a tap ended and casts a physics ray from the main camera through a screen point.
 */
#include "game/match/ScreenTap.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace fletch {

bool ScreenTap::tapPoint(const Input& input, glm::vec2& point) {
  // A first touch still in progress does not end the search: the mouse button is checked next.
  if (input.touchCount() > 0 && input.getTouch(0).phase == TouchPhase::Ended) {
    point = input.getTouch(0).position;
    return true;
  }
  if (input.getMouseButtonUp(0)) {
    point = input.mousePosition();
    return true;
  }
  return false;
}

bool ScreenTap::castFromMainCamera(glm::vec2 point, Ray& ray, RaycastHit& hit, float maxDistance) {
  Camera* camera = Camera::main(engine().scene());
  if (!camera) throw ScriptError("no main camera (an object tagged \"MainCamera\" with a Camera)");
  // Written before the cast, so the caller has the ray even on a miss.
  ray = camera->screenPointToRay(point);
  return engine().physics().raycast(ray, hit, maxDistance);
}

}  // namespace fletch
