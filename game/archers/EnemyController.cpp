#include "game/archers/EnemyController.h"

#include "game/archers/ArcherThrow.h"
#include "game/archers/BodyReturn.h"
#include "game/archers/Difficulty.h"
#include "game/archers/PlayerController.h"
#include "game/camera/CameraController.h"
#include "game/match/ChosenDuel.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/HitWatcher.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(EnemyController);

void EnemyController::declareFields(Fields& f) {
  f.add("enemyHealth", enemyHealth);
  f.add("moveAfterEachHit", moveAfterEachHit);
  // Kept as optionals, so a scene that leaves the field out falls back to the single enemyHealth
  // value in awake().
  f.addSetter<std::array<int, 4>>("enemyHealthPerLevel",
                                  [this](const std::array<int, 4>& v) { enemyHealthPerLevel = v; });
  f.addSetter<std::array<bool, 4>>(
      "moveAfterEachHitPerLevel",
      [this](const std::array<bool, 4>& v) { moveAfterEachHitPerLevel = v; });
  f.add("arrow", arrow);
  f.add("enemyTurnPivot", enemyTurnPivot);
  f.add("enemyShootPosition", enemyShootPosition);
  f.add("shootSfx", shootSfx);
  f.add("hitSfx", hitSfx);
}

void EnemyController::awake() {
  Engine& e = engine();
  // The bird hunt has no enemy; the rest still runs so the class-wide flags are reset.
  if (!GameModeController::isEnemyRequired()) gameObject().setActive(false);
  canShoot = false;
  // The skill is the player's choice on the menu (or the daily's, or the challenge's), and with
  // it this level's health and step back.
  enemySkill = ChosenDuel::level();
  draws_ = ChosenDuel::rivalDraws();
  enemyHealth = Difficulty::pick(enemyHealthPerLevel, enemySkill, enemyHealth);
  moveAfterEachHit = Difficulty::pick(moveAfterEachHitPerLevel, enemySkill, moveAfterEachHit);
  if (enemyHealth <= 0) {
    e.log().warning("EnemyController.enemyHealth must be positive; using 100");
    enemyHealth = 100;
  }
  enemyCurrentHealth = enemyHealth;
  isEnemyDead = false;
  gotLastHit = false;
  gc = e.scene().findWithTag(tags::GameController);
  cam = e.scene().findWithTag(tags::MainCamera);
  shootAngleError = aimErrorOf(enemySkill);
  if (GameModeController::storedMode() == GameMode::friends) {
    // A person plays it: no step back, and the wind is the match director's, drawn each turn.
    moveAfterEachHit = false;
    fakeWindPower = 0;
  } else {
    fakeWindPower = float(draws_.wind(windLimit(enemySkill)));
  }
  setStartingPosition();
}

void EnemyController::setStartingPosition() {
  glm::vec3 p = transform().position();
  transform().setPosition({float(draws_.startX()), p.y, p.z});
}

int EnemyController::windLimit(enemySkillLevels level) {
  switch (level) {
    case enemySkillLevels::easy:
      return 20;
    case enemySkillLevels::normal:
      return 7;
    case enemySkillLevels::hard:
      return 3;
    case enemySkillLevels::Robinhood:
      break;
  }
  return 0;
}

float EnemyController::aimErrorOf(enemySkillLevels level) {
  switch (level) {
    case enemySkillLevels::easy:
      return 1.5f;
    case enemySkillLevels::normal:
      return 0.7f;
    case enemySkillLevels::hard:
      return 0.4f;
    case enemySkillLevels::Robinhood:
      break;
  }
  return 0;
}

void EnemyController::start() {
  // Two players start alike: the right archer has the player's health.
  if (GameModeController::storedMode() == GameMode::friends)
    if (GameObject* player = engine().scene().findWithTag(tags::Player))
      if (auto* left = player->getComponent<PlayerController>())
        enemyHealth = enemyCurrentHealth = left->playerHealth;
  startSequence(reactiveEnemyShoot(), "reactiveEnemyShoot");
}

Sequence EnemyController::reactiveEnemyShoot() {
  co_await waitSeconds(2.0f);
  canShoot = true;
}

void EnemyController::update() {
  if (!GameController::gameIsStarted || GameController::gameIsFinished) return;
  if (enemyCurrentHealth <= 0) {
    engine().log().info("Enemy is dead...");
    enemyCurrentHealth = 0;
    isEnemyDead = true;
    return;
  }
  // Between two players a person throws for it (FriendAim).
  if (GameModeController::storedMode() == GameMode::friends) return;
  if (GameController::enemysTurn && !GameController::isArrowInScene &&
      !GameController::noMoreShooting && canShoot)
    startSequence(shootArrow(), "shootArrow");
}

Sequence EnemyController::shootArrow() {
  Engine& e = engine();
  if (!canShoot) co_return;
  canShoot = false;
  draws_.beginThrow(shootAngleError);
  if (moveAfterEachHit && gotLastHit) {
    co_await waitSeconds(2.0f);
    float curPosX = transform().position().x;
    float newPosX = curPosX + float(draws_.stepBack());
    float a = 0;
    do {
      a += e.time().deltaTime();
      glm::vec3 p = transform().position();
      transform().setPosition({lerp(curPosX, newPosX, a), p.y, p.z});
      co_await waitFrame();
    } while (a < 1);
    gotLastHit = false;
  }
  GameController::isArrowInScene = true;
  co_await waitSeconds(0.95f);
  float targetAngle = -float(draws_.bowTurn());
  float t = 0;
  do {
    t = ArcherThrow::turnBow(*enemyTurnPivot, targetAngle, t);
    co_await waitFrame();
  } while (t < 1);
  e.log().info("Enemy Fired!");
  playSfx(randomClip(shootSfx, engine().random()));
  auto& launcher =
      ArcherThrow::release(arrow, *enemyShootPosition, MainLauncherController::owners::enemy,
                           baseShootAngle, [this] { return draws_.aimError(); });
  cam->need<CameraController>().targetToFollow = &launcher.gameObject();
  startSequence(reactiveEnemyShoot(), "reactiveEnemyShoot");
  startSequence(resetBodyRotation(), "resetBodyRotation");
}

Sequence EnemyController::resetBodyRotation() {
  // A second and a half, then a snap back.
  return BodyReturn::resetBodyRotation(enemyTurnPivot, 1.5f, 0);
}

void EnemyController::changeTurns() {
  GameController::changeTurnsFrom(*this, gc, "enemyCurrentHealth", enemyCurrentHealth);
}

void EnemyController::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

void EnemyController::takeHit(int damage) {
  enemyCurrentHealth -= damage;
  gotLastHit = true;
  HitWatcher::tell(gameObject(), {.damage = damage});
  playRandomHitSound();
}

void EnemyController::playRandomHitSound() {
  playHitSoundOn(gameObject(), hitSfx);
}

}  // namespace fletch
