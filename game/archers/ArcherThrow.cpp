#include "game/archers/ArcherThrow.h"

#include <fmt/format.h>

#include "game/match/GameNames.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"

namespace fletch {

float ArcherThrow::turnBow(GameObject& pivot, float targetAngle, float progress) {
  progress += engine().time().deltaTime();
  pivot.transform().setEulerAngles({0, 0, smoothStep(0, targetAngle, progress)});
  return progress;
}

MainLauncherController& ArcherThrow::release(const TemplateRef& weapon,
                                             const GameObject& throwPoint,
                                             MainLauncherController::owners owner, float baseAngle,
                                             float angleError) {
  return release(weapon, throwPoint, owner, baseAngle,
                 [angleError] { return engine().random().range(-angleError, angleError); });
}

MainLauncherController& ArcherThrow::release(const TemplateRef& weapon,
                                             const GameObject& throwPoint,
                                             MainLauncherController::owners owner, float baseAngle,
                                             const std::function<float()>& drawError) {
  Engine& e = engine();
  GameObject& clone =
      e.instantiate(weapon, throwPoint.transform().position(), glm::vec3(0, 0, -45));
  clone.setName(names::EnemyProjectile);
  auto& launcher = clone.need<MainLauncherController>();
  launcher.ownerID = owner;
  launcher.enemyShootAngle = baseAngle + drawError();
  e.log().info(fmt::format("Final enemy shoot angle: {}", launcher.enemyShootAngle));
  return launcher;
}

}  // namespace fletch
