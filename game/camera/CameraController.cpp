/*
 * Moves the main camera in x and y, and opens the match. start either runs the opening pan or
 * skips it, and both ways end by setting GameController::gameIsStarted, which update here waits
 * for. From then on update follows targetToFollow, which others set, and lateUpdate corrects the
 * height afterwards.
 */
#include "game/camera/CameraController.h"

#include <algorithm>

#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace fletch {

FLETCH_REGISTER(CameraController);

void CameraController::declareFields(Fields& f) {
  f.add("performStartMove", performStartMove);
  f.add("followSpeedDelay", followSpeedDelay);
}

void CameraController::applySize() {
  gameObject().need<Camera>().setOrthographicSize(cps);
}

void CameraController::awake() {
  // Without an enemy there is nothing to pan to: runDemo needs both an enemy and a player in the
  // scene.
  if (!GameModeController::isEnemyRequired()) performStartMove = false;
  // The editor offers 0 to 0.5 s for the follow's smooth time.
  followSpeedDelay = std::clamp(followSpeedDelay, 0.0f, 0.5f);
  applySize();
  cameraStartingPos = cameraCurrentPos = glm::vec3(0, 0, -10);
  transform().setPosition(cameraStartingPos);
  targetToLock.reset();
  targetToFollow.reset();
  startMoveIsDoneFlag = false;
  player = engine().scene().findWithTag(tags::Player);
  enemy = engine().scene().findWithTag(tags::enemy);
}

void CameraController::start() {
  if (performStartMove) {
    startSequence(runDemo(), "runDemo");
  } else {
    startMoveIsDoneFlag = true;
    GameController::gameIsStarted = true;
  }
}

Sequence CameraController::runDemo() {
  co_await waitSeconds(0.5f);
  float t = 0;
  do {
    // At 0.3 per second each pan takes about 3.3 seconds; with the waits of 0.5 and 1 the match
    // starts after roughly 8.2 seconds.
    t += engine().time().deltaTime() * 0.3f;
    glm::vec3 p = transform().position();
    transform().setPosition(
        {smoothStep(cameraStartingPos.x, enemy->transform().position().x, t), p.y, p.z});
    co_await waitFrame();
  } while (t < 1);
  co_await waitSeconds(1.0f);
  t = 0;
  do {
    t += engine().time().deltaTime() * 0.3f;
    glm::vec3 p = transform().position();
    transform().setPosition(
        {smoothStep(enemy->transform().position().x, player->transform().position().x, t), p.y,
         p.z});
    co_await waitFrame();
  } while (t < 1);
  startMoveIsDoneFlag = true;
  GameController::gameIsStarted = true;
}

void CameraController::update() {
  if (!GameController::gameIsStarted || GameController::gameIsFinished) return;
  handleCps();
  // A fresh sequence each frame carries one step of the follow; xVelocity and yVelocity carry the
  // motion over from one step to the next.
  if (targetToFollow)
    startSequence(smoothFollow(targetToFollow->transform().position()), "smoothFollow");
}

void CameraController::handleCps() {
  if (cps < 5) cps = 5;
  if (cps > 6) cps = 6;
  applySize();
}

Sequence CameraController::smoothFollow(glm::vec3 p) {
  if (!GameModeController::isEnemyRequired()) co_return;
  float dt = engine().time().deltaTime();
  glm::vec3 c = transform().position();
  float x = smoothDamp(c.x, p.x, xVelocity, followSpeedDelay, dt);
  // Aiming 2 units below keeps the target above the middle: a projectile at height 10 draws the
  // camera to 8.
  float y = smoothDamp(c.y, p.y - 2.0f, yVelocity, followSpeedDelay, dt);
  transform().setPosition({x, y, c.z});
  cameraCurrentPos = transform().position();
  co_await waitFrame();
}

void CameraController::lateUpdate() {
  glm::vec3 p = transform().position();
  if (p.y < 0) transform().setPosition({p.x, 0, p.z});
  p = transform().position();
  if (p.y > 25) transform().setPosition({p.x, 25, p.z});
}

// Each step is worked out from `from`, not from where the camera is, so a `from` that differs from
// the current place makes the camera jump at the start.
Sequence CameraController::goToPosition(glm::vec3 from, glm::vec3 to, float speed) {
  if (!GameModeController::isEnemyRequired()) co_return;
  float t = 0;
  do {
    t += engine().time().deltaTime() * speed;
    float z = transform().position().z;
    transform().setPosition({smoothStep(from.x, to.x, t), smoothStep(from.y, to.y, t), z});
    co_await waitFrame();
  } while (t < 1);
  cameraCurrentPos = transform().position();
}

}  // namespace fletch
