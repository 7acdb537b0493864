#include "game/archers/PlayerController.h"

#include <fmt/format.h>

#include <cmath>

#include "game/archers/BodyReturn.h"
#include "game/archers/Difficulty.h"
#include "game/camera/CameraController.h"
#include "game/match/ChosenDuel.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/HitWatcher.h"
#include "game/match/PauseManager.h"
#include "game/match/ScreenTap.h"
#include "game/projectiles/MainLauncherController.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(PlayerController);

void PlayerController::declareFields(Fields& f) {
  f.add("useHelper", useHelper);
  f.add("baseShootPower", baseShootPower);
  f.add("playerHealth", playerHealth);
  f.add("arrow", arrow);
  f.add("trajectoryHelper", trajectoryHelper);
  f.add("playerTurnPivot", playerTurnPivot);
  f.add("playerShootPosition", playerShootPosition);
  f.add("infoPanel", infoPanel);
  f.add("UiDynamicPower", UiDynamicPower);
  f.add("UiDynamicDegree", UiDynamicDegree);
  f.add("shootSfx", shootSfx);
  f.add("hitSfx", hitSfx);
  f.addSetter<std::array<int, 4>>(
      "playerHealthPerLevel", [this](const std::array<int, 4>& v) { playerHealthPerLevel = v; });
}

void PlayerController::awake() {
  icp = glm::vec2(0.0f);
  if (infoPanel) infoPanel->setActive(false);
  shootDirectionVector = glm::vec3(0.0f);
  playerHealth = Difficulty::pick(playerHealthPerLevel, ChosenDuel::level(), playerHealth);
  // Full health must be positive: the health bar divides by it.
  if (playerHealth <= 0) {
    engine().log().warning("PlayerController.playerHealth must be positive; using 100");
    playerHealth = 100;
  }
  playerCurrentHealth = playerHealth;
  isPlayerDead = false;
  gc = engine().scene().findWithTag(tags::GameController);
  cam = engine().scene().findWithTag(tags::MainCamera);
  canCreateHelper = true;
  helperShowTimer = 0;
  helperDelayIsDone = false;
}

void PlayerController::update() {
  aiming_ = false;
  // A press on a pause button is the pause's through to its release: it never begins an aim,
  // so nothing of one (the angle and power panel) is left over the match after RESUME.
  Engine& e = engine();
  const Input& in = e.input();
  if (in.getMouseButtonDown(0)) pressIsThePause_ = PauseManager::takesPress(in);
  const bool pausePress = pressIsThePause_;
  if (!in.getMouseButton(0)) pressIsThePause_ = false;
  const bool playing = GameController::gameIsStarted && !GameController::gameIsFinished;
  if (playing && playerCurrentHealth <= 0) {
    e.log().info("Player is dead...");
    playerCurrentHealth = 0;
    isPlayerDead = true;
  }
  // On a touch screen each finger's press is its own: one on a pause button never aims.
  const bool touches = in.touchCount() > 0;
  const bool allowed = playing && playerCurrentHealth > 0 && GameController::playersTurn &&
                       !GameController::isArrowInScene && PauseManager::enableInput &&
                       (touches || !pausePress);
  // The presses are followed in every frame, so that one held from before the turn is known
  // for what it is when the turn comes.
  const AimFingers::Frame frame = fingers_.update(
      in, allowed, GameController::round, cameraXY(),
      [this](glm::vec2 screen) { return castPointer(screen); },
      [](glm::vec2 screen) { return PauseManager::isPauseButtonAt(screen); });
  const AimPress::Step& step = frame.step;
  const AimPress::Finger& finger = frame.finger;
  if (finger.world) {
    inputPosX = finger.world->x;
    inputPosY = finger.world->y;
  }
  if (step.drop) endAim();
  if (!allowed) return;
  if (step.anchored) {
    icp = frame.anchor;
    e.log().info(fmt::format("icp: ({:.2f}, {:.2f})", icp.x, icp.y));
    e.log().info(fmt::format("icp magnitude: {}", glm::length(icp)));
  }
  if (step.aim) {
    aiming_ = true;
    if (finger.world) turnPlayerBody();
    if (GameModeController::isEnemyRequired() && infoPanel) infoPanel->setActive(true);
    helperShowTimer += e.time().deltaTime();
    if (helperShowTimer >= helperShowDelay) helperDelayIsDone = true;
  }
  if (step.release) {
    if (shootPower >= float(minShootPower)) {
      shootArrow();
    } else {
      startSequence(resetBodyRotation(), "resetBodyRotation");
    }
    icp = glm::vec2(0.0f);
    if (infoPanel) infoPanel->setActive(false);
    helperDelayIsDone = false;
    helperShowTimer = 0;
  }
}

void PlayerController::endAim() {
  // The turn went by other means than this aim's release: its panel goes and the body turns
  // back, as after a cancelled pull.
  icp = glm::vec2(0.0f);
  if (infoPanel) infoPanel->setActive(false);
  helperDelayIsDone = false;
  helperShowTimer = 0;
  startSequence(resetBodyRotation(), "resetBodyRotation");
}

std::optional<glm::vec2> PlayerController::castPointer(glm::vec2 screen) {
  // The ray may meet nothing within 50 units: then this frame's aim is skipped.
  if (!ScreenTap::castFromMainCamera(screen, inputRay, hitInfo, 50.0f)) return std::nullopt;
  return glm::vec2(hitInfo.point.x, hitInfo.point.y);
}

void PlayerController::turnPlayerBody() {
  glm::vec2 anchor = anchorPoint();
  inputDirection = glm::vec2(anchor.x - inputPosX, anchor.y - inputPosY);
  shootDirection = glm::degrees(std::atan2(inputDirection.y, inputDirection.x));
  shootDirection = std::clamp(shootDirection, 0.0f, 90.0f);
  playerTurnPivot->transform().setEulerAngles({0, 0, shootDirection});
  distanceFromFirstClick = glm::length(inputDirection) * 0.25f;
  shootPower = clamp01(distanceFromFirstClick) * 100.0f;
  if (UiDynamicDegree)
    UiDynamicDegree->need<TextLabel>().setText(std::to_string(int(shootDirection)));
  if (UiDynamicPower)
    UiDynamicPower->need<TextLabel>().setText(std::to_string(int(shootPower)) + "%");
  if (useHelper && shootPower > float(minShootPower) && helperDelayIsDone && !pullIsWrongWay())
    startSequence(shootTrajectoryHelper(), "shootTrajectoryHelper");
}

glm::vec2 PlayerController::cameraXY() const {
  if (!cam) return glm::vec2(0.0f);
  glm::vec3 p = cam->transform().position();
  return {p.x, p.y};
}

glm::vec2 PlayerController::anchorPoint() const {
  if (!fingers_.aiming()) return icp;
  return fingers_.press().anchorNow(cameraXY());
}

bool PlayerController::pullIsWrongWay() const {
  // Inside the cancel distance nothing would be thrown: nothing to warn about.
  if (!GameModeController::isEnemyRequired() || shootPower < float(minShootPower)) return false;
  Ref<GameObject> rival = engine().scene().findWithTag(tags::enemy);
  // A missing rival counts as standing on the right. There, a pointer to the right of the anchor
  // makes inputDirection.x negative, and the pull is wrong.
  float side = rival && rival->transform().position().x < transform().position().x ? -1.0f : 1.0f;
  return inputDirection.x * side < 0;
}

glm::vec3 PlayerController::launchVelocity(float mass) const {
  if (mass <= 0) return glm::vec3(0.0f);
  return clampedShootDirection() * launchFactor() / mass;
}

// The 0.25 scale and the clamp must match those in turnPlayerBody, or a predicted throw would
// differ from the real one. The fields of the current pull are left alone.
glm::vec3 PlayerController::launchVelocityFor(glm::vec2 pull, float mass) const {
  if (mass <= 0) return glm::vec3(0.0f);
  float power = clamp01(glm::length(pull) * 0.25f) * 100.0f;
  return clampedDirection(pull) * launchFactor(power) / mass;
}

glm::vec3 PlayerController::clampedDirection(glm::vec2 pull) {
  glm::vec3 d(pull.x, pull.y, 0.0f);
  float length = glm::length(d);
  if (length <= 0) return glm::vec3(0.0f);
  // For a pull of (3, -4) the unit vector is (0.6, -0.8) and the result (0.6, 0, 0), a throw at
  // 0.6 of the strength.
  d /= length;
  // Not normalised again: a pull outside the upper-right quarter throws weaker, or not at all.
  return {std::clamp(d.x, 0.0f, 1.0f), std::clamp(d.y, 0.0f, 1.0f), 0.0f};
}

void PlayerController::shootArrow() {
  Engine& e = engine();
  GameController::isArrowInScene = true;
  playSfx(randomClip(shootSfx, engine().random()));
  GameController::playerArrowShot += 1;
  GameObject& clone = e.instantiate(arrow, playerShootPosition->transform().position(),
                                    glm::vec3(0, 180, -shootDirection));
  clone.setName(names::PlayerProjectile);
  auto& launcher = clone.need<MainLauncherController>();
  launcher.ownerID = MainLauncherController::owners::player;
  shootDirectionVector = clampedShootDirection();
  // With the default baseShootPower of 30, launchFactor runs from 0.9 at the least power, (15 +
  // 30) / 50, to 2.6 at full power, (100 + 30) / 50.
  launcher.playerShootVector = shootDirectionVector * launchFactor();
  e.log().info(fmt::format("shootPower: {} --- shootDirectionVector: ({:.2f}, {:.2f}, {:.2f})",
                           shootPower, shootDirectionVector.x, shootDirectionVector.y,
                           shootDirectionVector.z));
  cam->need<CameraController>().targetToFollow = &clone;
  startSequence(resetBodyRotation(), "resetBodyRotation");
}

Sequence PlayerController::resetBodyRotation() {
  // A quarter second, then eased back over a third of one.
  return BodyReturn::resetBodyRotation(playerTurnPivot, 0.25f, 3);
}

// turnPlayerBody starts this on every frame that qualifies; canCreateHelper stays false through
// the wait, so the other starts end at once and about one dot appears per helperCreationDelay.
Sequence PlayerController::shootTrajectoryHelper() {
  if (!canCreateHelper) co_return;
  canCreateHelper = false;
  Engine& e = engine();
  GameObject& dot = e.instantiate(trajectoryHelper, playerShootPosition->transform().position(),
                                  glm::vec3(0, 180, -shootDirection));
  shootDirectionVector = clampedShootDirection();
  dot.need<Rigidbody>().addForce(shootDirectionVector * launchFactor(), ForceMode::Impulse);
  co_await waitSeconds(helperCreationDelay);
  canCreateHelper = true;
}

void PlayerController::changeTurns() {
  GameController::changeTurnsFrom(*this, gc, "playerCurrentHealth", playerCurrentHealth);
}

void PlayerController::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

void PlayerController::takeHit(int damage) {
  playerCurrentHealth -= damage;
  HitWatcher::tell(gameObject(), {.damage = damage});
  playRandomHitSound();
}

void PlayerController::playRandomHitSound() {
  playHitSoundOn(gameObject(), hitSfx);
}

}  // namespace fletch
