/*
 * Turns each press of button 0 into a ray query and shows the outcome in the scene and as text.
 * start() hides the marker; update() then returns early until a press, when a hit or a miss sets
 * the marker's state and builds the text.
 */
#include "game/sandbox/TapRayMarker.h"

#include <fmt/format.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(TapRayMarker);

void TapRayMarker::declareFields(Fields& f) {
  f.add("marker", marker, Fields::Required);
  f.add("readout", readout);
}

void TapRayMarker::start() {
  marker->setActive(false);
}

void TapRayMarker::update() {
  Input& input = engine().input();
  if (!input.getMouseButtonDown(0)) return;
  Camera* camera = Camera::main(gameObject().scene());
  if (!camera) throw ScriptError("no main camera to cast the ray from");
  glm::vec2 tap = input.mousePosition();
  RaycastHit hit;
  std::string text;
  if (engine().physics().raycast(camera->screenPointToRay(tap), hit)) {
    // Just in front of the face that was hit, so the marker is drawn over it.
    glm::vec3 toCamera = -camera->screenPointToRay(tap).direction;
    // The reversed ray direction points back towards the camera: with a ray along (0, 0, -1), a
    // hit at z = 0 puts the marker at z = 0.05.
    marker->transform().setPosition(hit.point + toCamera * 0.05f);
    marker->setActive(true);
    text = fmt::format("ray hit {} at ({:.2f}, {:.2f})", hit.gameObject->name(), hit.point.x,
                       hit.point.y);
  } else {
    marker->setActive(false);
    text = fmt::format("ray from ({:.0f}, {:.0f}) hit nothing", tap.x, tap.y);
  }
  engine().log().info(text);
  if (readout)
    if (auto* label = readout->getComponent<TextLabel>()) label->setText(text);
}

}  // namespace fletch
