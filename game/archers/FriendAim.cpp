#include "game/archers/FriendAim.h"

#include <fmt/format.h>

#include <cmath>

#include "game/archers/BodyReturn.h"
#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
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

FLETCH_REGISTER(FriendAim);

namespace {
// As the player's: a press must last this long before dots show, and they come this far apart.
constexpr float kDotDelay = 0.2f;
constexpr float kDotEvery = 0.12f;

glm::vec2 mirrored(glm::vec2 pull) {
  return {-pull.x, pull.y};
}
}  // namespace

float FriendAim::angleOf(glm::vec2 pull) {
  glm::vec2 m = mirrored(pull);
  return std::clamp(glm::degrees(std::atan2(m.y, m.x)), 0.0f, 90.0f);
}

glm::vec3 FriendAim::directionOf(glm::vec2 pull) {
  glm::vec3 d = PlayerController::clampedDirection(mirrored(pull));
  return {-d.x, d.y, d.z};
}

void FriendAim::awake() {
  aiming_ = false;
  throws = 0;
  canMakeDot_ = true;
  pressSeconds_ = 0;
}

PlayerController* FriendAim::left() const {
  GameObject* player = engine().scene().findWithTag(tags::Player);
  return player ? player->getComponent<PlayerController>() : nullptr;
}

EnemyController& FriendAim::self() const {
  return gameObject().need<EnemyController>();
}

glm::vec2 FriendAim::cameraXY() const {
  GameObject* cam = engine().scene().findWithTag(tags::MainCamera);
  if (!cam) return glm::vec2(0.0f);
  glm::vec3 p = cam->transform().position();
  return {p.x, p.y};
}

glm::vec2 FriendAim::anchorPoint() const {
  return fingers_.press().anchorNow(cameraXY());
}

bool FriendAim::pullIsWrongWay() const {
  const PlayerController* pc = left();
  return pc && shootPower >= float(pc->leastPower()) && inputDirection.x > 0;
}

glm::vec3 FriendAim::launchVelocity(float mass) const {
  const PlayerController* pc = left();
  if (!pc || mass <= 0) return glm::vec3(0.0f);
  return directionOf(inputDirection) * pc->launchFactor(shootPower) / mass;
}

bool FriendAim::previewShows() const {
  const PlayerController* pc = left();
  return pc && pc->useHelper && pressSeconds_ >= kDotDelay &&
         shootPower > float(pc->leastPower()) && !pullIsWrongWay();
}

glm::vec3 FriendAim::throwPoint() const {
  return self().enemyShootPosition->transform().position();
}

void FriendAim::update() {
  aiming_ = false;
  if (GameModeController::storedMode() != GameMode::friends) return;
  Engine& e = engine();
  const Input& in = e.input();
  // A press on a pause button is the pause's, as it is for the player.
  if (in.getMouseButtonDown(0)) pressIsThePause_ = PauseManager::takesPress(in);
  const bool pausePress = pressIsThePause_;
  if (!in.getMouseButton(0)) pressIsThePause_ = false;
  EnemyController& me = self();
  PlayerController* pc = left();
  // On a touch screen each finger's press is its own: one on a pause button never aims.
  const bool touches = in.touchCount() > 0;
  const bool allowed = pc && GameController::gameIsStarted && !GameController::gameIsFinished &&
                       me.enemyCurrentHealth > 0 && GameController::enemysTurn &&
                       !GameController::isArrowInScene && PauseManager::enableInput &&
                       (touches || !pausePress);
  const AimFingers::Frame frame = fingers_.update(
      in, allowed, GameController::round, cameraXY(),
      [this](glm::vec2 screen) { return castPointer(screen); },
      [](glm::vec2 screen) { return PauseManager::isPauseButtonAt(screen); });
  const AimPress::Step& step = frame.step;
  const AimPress::Finger& finger = frame.finger;
  if (finger.world) pointer_ = *finger.world;
  if (step.drop) endAim();
  if (!allowed) return;
  if (step.aim) {
    aiming_ = true;
    if (finger.world) turnBody();
    if (pc->infoPanel) pc->infoPanel->setActive(true);
    pressSeconds_ += e.time().deltaTime();
    if (previewShows()) startSequence(previewDot(), "previewDot");
  }
  if (step.release) {
    if (shootPower >= float(pc->leastPower())) {
      shoot();
    } else {
      startSequence(resetBodyRotation(), "resetBodyRotation");
    }
    if (pc->infoPanel) pc->infoPanel->setActive(false);
    pressSeconds_ = 0;
  }
}

std::optional<glm::vec2> FriendAim::castPointer(glm::vec2 screen) {
  if (!ScreenTap::castFromMainCamera(screen, ray_, hit_, 50.0f)) return std::nullopt;
  return glm::vec2(hit_.point.x, hit_.point.y);
}

void FriendAim::turnBody() {
  PlayerController& pc = *left();
  glm::vec2 anchor = fingers_.press().anchorNow(cameraXY());
  inputDirection = anchor - pointer_;
  shootDirection = angleOf(inputDirection);
  // The right archer's bow points left: a turn up is a turn the other way about z.
  self().enemyTurnPivot->transform().setEulerAngles({0, 0, -shootDirection});
  shootPower = clamp01(glm::length(inputDirection) * 0.25f) * 100.0f;
  if (pc.UiDynamicDegree)
    pc.UiDynamicDegree->need<TextLabel>().setText(std::to_string(int(shootDirection)));
  if (pc.UiDynamicPower)
    pc.UiDynamicPower->need<TextLabel>().setText(std::to_string(int(shootPower)) + "%");
}

void FriendAim::shoot() {
  Engine& e = engine();
  EnemyController& me = self();
  PlayerController& pc = *left();
  GameController::isArrowInScene = true;
  playSfxOn(gameObject(), randomClip(me.shootSfx, e.random()));
  ++throws;
  GameObject& clone = e.instantiate(me.arrow, me.enemyShootPosition->transform().position(),
                                    glm::vec3(0, 0, -shootDirection));
  clone.setName(names::EnemyProjectile);
  auto& launcher = clone.need<MainLauncherController>();
  launcher.ownerID = MainLauncherController::owners::rightArcher;
  glm::vec3 direction = directionOf(inputDirection);
  launcher.playerShootVector = direction * pc.launchFactor(shootPower);
  e.log().info(
      fmt::format("Right archer shootPower: {} --- shootDirectionVector: ({:.2f}, {:.2f}, {:.2f})",
                  shootPower, direction.x, direction.y, direction.z));
  if (GameObject* cam = e.scene().findWithTag(tags::MainCamera))
    cam->need<CameraController>().targetToFollow = &clone;
  startSequence(resetBodyRotation(), "resetBodyRotation");
}

void FriendAim::endAim() {
  if (PlayerController* pc = left())
    if (pc->infoPanel) pc->infoPanel->setActive(false);
  pressSeconds_ = 0;
  startSequence(resetBodyRotation(), "resetBodyRotation");
}

Sequence FriendAim::resetBodyRotation() {
  // The player's timing: this archer is aimed as the player is.
  return BodyReturn::resetBodyRotation(self().enemyTurnPivot, 0.25f, 3);
}

Sequence FriendAim::previewDot() {
  if (!canMakeDot_) co_return;
  PlayerController* pc = left();
  if (!pc || !pc->trajectoryHelper) co_return;
  canMakeDot_ = false;
  GameObject& dot = engine().instantiate(
      pc->trajectoryHelper, self().enemyShootPosition->transform().position(), glm::vec3(0.0f));
  dot.need<Rigidbody>().addForce(directionOf(inputDirection) * pc->launchFactor(shootPower),
                                 ForceMode::Impulse);
  co_await waitSeconds(kDotEvery);
  canMakeDot_ = true;
}

}  // namespace fletch
