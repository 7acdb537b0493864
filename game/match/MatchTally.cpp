#include "game/match/MatchTally.h"

#include <algorithm>
#include <cmath>

#include "game/archers/EnemyController.h"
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

int MatchTally::rivalHealth() const {
  GameObject* rival = engine().scene().findWithTag(tags::enemy);
  auto* controller = rival ? rival->getComponent<EnemyController>() : nullptr;
  return controller ? controller->enemyCurrentHealth : 0;
}

void MatchTally::count(Zone zone) {
  ++rivalHits_;
  best_ = std::max(best_, zone);
}

void MatchTally::lateUpdate() {
  if (!GameModeController::isEnemyRequired()) return;
  follow();
  settle();
}

void MatchTally::follow() {
  // The archers hand every throw to the camera; the player's are those of owner 0.
  GameObject* camera = engine().scene().findWithTag(tags::MainCamera);
  auto* director = camera ? camera->getComponent<CameraController>() : nullptr;
  if (!director || !director->targetToFollow) return;
  GameObject* shot = director->targetToFollow.get();
  auto* launcher = shot->getComponent<MainLauncherController>();
  if (!launcher || launcher->ownerID != MainLauncherController::owners::player ||
      launcher->stopUpdate)
    return;
  bool known = std::any_of(shots_.begin(), shots_.end(),
                           [shot](const Shot& s) { return s.projectile.get() == shot; });
  if (!known) shots_.push_back({shot, rivalHealth()});
}

void MatchTally::settle() {
  std::vector<Shot> still;
  for (const Shot& s : shots_) {
    if (!s.projectile) {
      // Gone without sticking: a bomb set off in the air hurts by its blast.
      if (rivalHealth() < s.rivalHealth) count(Zone::blast);
      continue;
    }
    if (!s.projectile->need<MainLauncherController>().stopUpdate) {
      still.push_back(s);
      continue;
    }
    // Down: stuck in one of the rival's zones, or anywhere else (a miss).
    GameObject* stuckIn = s.projectile->parent();
    Zone zone = stuckIn ? rivalZone(stuckIn->tag()) : Zone::none;
    if (zone != Zone::none) count(zone);
  }
  shots_ = std::move(still);
}

}  // namespace fletch
