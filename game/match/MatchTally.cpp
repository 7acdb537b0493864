#include "game/match/MatchTally.h"

#include <algorithm>
#include <cmath>

#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(MatchTally);

int MatchTally::throws() const {
  return GameController::playerArrowShot;
}

int MatchTally::hits() const {
  return GameModeController::isEnemyRequired() ? rivalHits_ : GameController::birdsHit;
}

int MatchTally::accuracy(int hits, int throws) {
  if (throws <= 0 || hits <= 0) return 0;
  // 2 hits from 3 throws give 66.67, shown as 67; 3 hits from 2 throws would give 150 and are held
  // at 100.
  return std::min(100, int(std::lround(100.0 * hits / throws)));
}

const char* MatchTally::zoneName(Zone zone) {
  switch (zone) {
    case Zone::head:
      return "Head";
    case Zone::body:
      return "Body";
    case Zone::leg:
      return "Leg";
    case Zone::blast:
      return "Blast";
    case Zone::none:
      break;
  }
  return "-";
}

MatchTally::Zone MatchTally::rivalZone(const std::string& tag) {
  if (tag == tags::enemyHead) return Zone::head;
  if (tag == tags::enemyBody) return Zone::body;
  if (tag == tags::enemyLeg) return Zone::leg;
  return Zone::none;
}

MatchTally::Zone MatchTally::struck(const GameObject& projectile) {
  if (projectile.need<MainLauncherController>().rivalHealthTaken <= 0) return Zone::none;
  const GameObject* stuckIn = projectile.parent();
  // A projectile that sticks in the rival is parented to the part it struck, so the parent's tag
  // names the zone. A bomb set off by a press near the rival takes health without such a parent
  // and falls through to blast.
  Zone zone = stuckIn ? rivalZone(stuckIn->tag()) : Zone::none;
  return zone != Zone::none ? zone : Zone::blast;
}

void MatchTally::lateUpdate() {
  if (!GameModeController::isEnemyRequired()) return;
  // Following comes first, so a throw first seen in this frame is also settled in it.
  follow();
  settle();
}

void MatchTally::follow() {
  // The archers hand every throw to the camera; the player's are those of owner 0.
  GameObject* camera = camera_.in(engine().scene());
  auto* director = camera ? camera->getComponent<CameraController>() : nullptr;
  if (!director || !director->targetToFollow) return;
  GameObject* shot = director->targetToFollow.get();
  auto* launcher = shot->getComponent<MainLauncherController>();
  if (!launcher || launcher->ownerID != MainLauncherController::owners::player ||
      launcher->stopUpdate)
    return;
  bool known = std::any_of(shots_.begin(), shots_.end(),
                           [shot](const Shot& s) { return s.projectile.get() == shot; });
  if (!known) shots_.push_back({shot});
}

void MatchTally::settle() {
  // Whatever hurts the rival does so before the late step and goes no sooner than the end of
  // the frame (a bomb's blast lingers a hundredth of a second), so each hurt is seen here.
  std::erase_if(shots_, [](const Shot& s) { return !s.projectile; });
  for (Shot& s : shots_) {
    Zone zone = struck(*s.projectile);
    if (zone == Zone::none) continue;
    if (s.counted == Zone::none) ++rivalHits_;
    if (zone == Zone::head && s.counted != Zone::head) ++headHits_;
    s.counted = std::max(s.counted, zone);
    best_ = std::max(best_, zone);
  }
}

}  // namespace fletch
