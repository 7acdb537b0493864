// The throw that both computer-played archers make, the rival in the duel and the demo archer
// on the menu: the bow turns up by smooth steps over one second of frames, then the weapon
// leaves the throw point at the base angle plus a random error.
#pragma once

#include <functional>

#include "game/projectiles/MainLauncherController.h"
#include "platform/core/Template.h"

namespace fletch {

class GameObject;

class ArcherThrow {
 public:
  // One frame of the bow's turn from 0 to `targetAngle` degrees about z: adds this frame's time
  // to `progress` (1 is the whole turn), turns `pivot` to match and returns the new progress.
  static float turnBow(GameObject& pivot, float targetAngle, float progress);
  // Clones `weapon` at `throwPoint` turned (0, 0, -45) and names it "EnemyProjectile"; gives it
  // `owner` and the angle `baseAngle` plus a random error within ±`angleError`, drawn once the
  // clone is made, and logs that angle.
  static MainLauncherController& release(const TemplateRef& weapon, const GameObject& throwPoint,
                                         MainLauncherController::owners owner, float baseAngle,
                                         float angleError);
  // The same with the error drawn by `drawError` once the clone is made.
  static MainLauncherController& release(const TemplateRef& weapon, const GameObject& throwPoint,
                                         MainLauncherController::owners owner, float baseAngle,
                                         const std::function<float()>& drawError);
};

}  // namespace fletch
