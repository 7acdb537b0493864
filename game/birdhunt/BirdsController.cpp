/*
 * Moves a bird sideways each frame until it is more than 12 units from the centre, and turns a hit
 * into its feedback and score. The side the bird started on, kept by start, decides its heading
 * and which way it faces from then on; die is called from outside when something hits it.
 */
#include "game/birdhunt/BirdsController.h"

#include <algorithm>
#include <cmath>

#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/HitWatcher.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(BirdsController);

void BirdsController::declareFields(Fields& f) {
  f.add("birdSpeed", birdSpeed);
  f.add("featherFx", featherFx);
  f.add("hitSfx", hitSfx);
}

void BirdsController::start() {
  // The editor offers speeds of 1 to 8.
  birdSpeed = std::clamp(birdSpeed, 1.0f, 8.0f);
  // The upper bound is left out, giving 1, 2 or 3; at the default birdSpeed of 5 that is 5, 10 or
  // 15 units per second.
  speedRandomness = float(engine().random().range(1, 4));
  startingPosition = transform().position();
}

void BirdsController::update() {
  move();
}

void BirdsController::move() {
  float v = birdSpeed * speedRandomness * engine().time().deltaTime();
  if (startingPosition.x > 0) {
    transform().translate({v, 0, 0});
  } else {
    transform().translate({-v, 0, 0});
    glm::vec3 s = transform().localScale();
    // Taking the absolute value first keeps the mirroring stable; plain negation would flip the
    // bird on every frame.
    transform().setLocalScale({-std::fabs(s.x), s.y, s.z});
  }
  float x = transform().position().x;
  if (x > 12 || x < -12) engine().scene().destroyNow(gameObject());
}

void BirdsController::die() {
  Engine& e = engine();
  GameObject& feathers = e.instantiate(featherFx, transform().position(), glm::vec3(-90, 0, 0));
  feathers.setName(names::FeatherFX);
  playSfx(hitSfx);
  // Outside the bird hunt the bonus reported stays 0, and neither the count nor the time is
  // touched here.
  int bonus = 0;
  if (GameModeController::storedMode() == GameMode::birdHunt) {
    GameController::birdsHit += 1;
    GameController::addBonusTime();
    bonus = GameController::bonusTime;
  }
  // The falling body takes the look before it goes out.
  HitWatcher::tell(gameObject(), {.bonusSeconds = bonus});
  if (auto* look = gameObject().getComponentInChildren<SpriteRenderer>()) look->setEnabled(false);
  e.scene().destroy(gameObject(), 1.0f);
}

void BirdsController::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
