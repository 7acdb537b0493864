#include "game/feedback/EdgeMarker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/match/GameController.h"
#include "game/match/GameNames.h"
#include "game/match/PauseManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(EdgeMarker);

void EdgeMarker::declareFields(Fields& f) {
  f.add("target", target, Fields::Required);
  f.add("from", from);
  f.add("marker", marker, Fields::Required);
  f.add("arrow", arrow);
  f.add("label", label);
  f.add("margins", margins);
}

glm::vec2 EdgeMarker::edgePoint(glm::vec2 point, glm::vec2 innerMin, glm::vec2 innerMax) {
  glm::vec2 centre = (innerMin + innerMax) * 0.5f;
  // The floor keeps the division below valid when the margins leave no room on a small screen.
  glm::vec2 half = glm::max((innerMax - innerMin) * 0.5f, glm::vec2(1e-3f));
  glm::vec2 d = point - centre;
  // The largest share of the way that stays inside on both axes.
  float k = std::max(std::fabs(d.x) / half.x, std::fabs(d.y) / half.y);
  if (k <= 1) return point;
  // Dividing by k brings the farther axis exactly onto the border and keeps the direction. For a
  // rectangle from (100, 100) to (700, 500) and a point at (1000, 500), d = (600, 200) and k = 2,
  // which gives (700, 400).
  return centre + d / k;
}

std::string EdgeMarker::distanceText(float metres) {
  // The cast drops the fraction, so 12.9 reads "12 m", and a target on either side gives a
  // positive figure.
  return fmt::format("{} m", int(std::fabs(metres)));
}

void EdgeMarker::hide() {
  if (marker && marker->activeSelf()) marker->setActive(false);
  showing_ = false;
}

void EdgeMarker::lateUpdate() {
  Scene& scene = engine().scene();
  Camera* main = Camera::main(scene);
  GameObject* display = display_.in(scene);
  Camera* ui = display ? display->getComponent<Camera>() : nullptr;
  if (!target || !target->activeInHierarchy() || !main || !ui || !ui->enabled() ||
      GameController::isArrowInScene || GameController::gameIsFinished ||
      PauseManager::isGamePaused) {
    hide();
    return;
  }
  glm::vec2 screen = main->screenSize();
  glm::vec2 at = main->worldToScreenPoint(target->transform().position());
  if (at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y) {
    hide();
    return;
  }
  float ppu = ui->pixelsPerUnit();
  glm::vec2 lo = glm::vec2(margins.x, margins.y) * ppu;
  glm::vec2 hi = screen - glm::vec2(margins.z, margins.w) * ppu;
  glm::vec2 edge = edgePoint(at, lo, hi);
  marker->setActive(true);
  float depth = marker->transform().position().z;
  glm::vec3 world = ui->screenToWorldPoint(edge);
  marker->transform().setPosition({world.x, world.y, depth});
  if (arrow) {
    glm::vec2 d = at - edge;
    arrow->transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
  }
  if (label && from) {
    float metres = target->transform().position().x - from->transform().position().x;
    label->need<TextLabel>().setText(distanceText(metres));
  }
  showing_ = true;
}

}  // namespace fletch
