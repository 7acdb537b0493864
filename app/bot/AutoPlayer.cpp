#include "app/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/archers/PlayerController.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/match/PauseManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace fletch {

namespace {

// What practice teaches about our throws: a projectile's mass and drag, and the launch
// strength of a pull: (power + the archer's base power) / 50 units of momentum, power 100
// from a 4-unit pull.
constexpr float kMass = 0.077f;
constexpr float kDrag = 0.0f;
constexpr float kGravity = 9.81f;
constexpr float kArmLength = 2.0f;  // from the turning shoulder to where throws appear
constexpr float kShoulderHeight = 1.95f;
constexpr float kChestHeight = 1.6f;  // where it aims on the rival

// Where a throw at `speed` and `angle` from `from` crosses the target's height, in x.
float landingX(glm::vec3 from, float targetY, float speed, float angle) {
  float vx = speed * std::cos(angle), vy = speed * std::sin(angle);
  float x = from.x, y = from.y;
  const float dt = 0.002f;
  float keep = std::exp(-kDrag * dt);
  for (int i = 0; i < 20000; ++i) {
    vy -= kGravity * dt;
    vx *= keep;
    vy *= keep;
    x += vx * dt;
    y += vy * dt;
    if (vy < 0 && y <= targetY) break;
  }
  return x;
}

glm::vec2 toScreen(Engine& engine, glm::vec3 world) {
  Camera* camera = Camera::main(engine.scene());
  return camera ? camera->worldToScreenPoint(world) : glm::vec2(0.0f);
}

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed, bool oneMatch, Kind kind)
    : random_(seed * 7919 + 17), oneMatch_(oneMatch) {
  if (kind == Kind::Novice) novice_.emplace(seed);
}

bool AutoPlayer::plan(glm::vec3 from, glm::vec3 target, float angleDegrees, float basePower,
                      float& pull) {
  float angle = glm::radians(angleDegrees);
  float lo = 1, hi = 60;
  for (int i = 0; i < 40; ++i) {
    float mid = 0.5f * (lo + hi);
    if (landingX(from, target.y, mid, angle) < target.x)
      lo = mid;
    else
      hi = mid;
  }
  float speed = 0.5f * (lo + hi);
  float power = speed * kMass * 50.0f - basePower;
  pull = std::clamp(power, 15.5f, 100.0f) / 100.0f * 4.0f;
  return power <= 100.0f;
}

bool AutoPlayer::myTurn(Engine& engine) const {
  // Between two players it plays both sides, each in its own turn.
  bool turn = GameController::playersTurn || (friendDuel() && GameController::enemysTurn);
  return engine.scene().findWithTag(tags::GameController) && GameController::gameIsStarted &&
         !GameController::gameIsFinished && turn && !GameController::isArrowInScene &&
         PauseManager::enableInput;
}

bool AutoPlayer::friendDuel() {
  return GameModeController::storedMode() == GameMode::friends;
}

GameObject* AutoPlayer::thrower(Engine& engine) {
  bool right = friendDuel() && GameController::enemysTurn;
  return engine.scene().findWithTag(right ? tags::enemy : tags::Player);
}

bool AutoPlayer::cameraOnPlayer(Engine& engine) const {
  // The camera glides to whoever plays after each round's short wait: a person waits for it.
  Camera* camera = Camera::main(engine.scene());
  GameObject* archer = thrower(engine);
  if (!camera || !archer) return false;
  // In the bird hunt the camera stays put wherever the archer stands.
  if (!engine.scene().findWithTag(tags::enemy)) return true;
  return std::fabs(camera->transform().position().x - archer->transform().position().x) < 0.5f;
}

void AutoPlayer::startAim(Engine& engine) {
  GameObject* player = engine.scene().findWithTag(tags::Player);
  GameObject* enemy = engine.scene().findWithTag(tags::enemy);
  if (!player) return;
  // The right archer of two players aims as the left one does, mirrored: it throws toward -x.
  side_ = friendDuel() && GameController::enemysTurn && enemy ? -1.0f : 1.0f;
  if (side_ < 0) std::swap(player, enemy);
  glm::vec3 p = player->transform().position();
  // Against the rival in a duel; in the bird hunt, at the sky where the birds cross.
  glm::vec3 target = enemy ? enemy->transform().position() + glm::vec3(0, kChestHeight, 0)
                           : glm::vec3(p.x + 12, 3, 0);
  float angle = 0, pull = 0;
  huntingBirds_ = novice_ && !enemy;
  if (huntingBirds_) {
    // The novice waits for a bird in reach.
    std::optional<NoviceAim::Throw> t = novice_->startBirdThrow(engine);
    if (!t) return;
    angle = t->angle;
    pull = t->pull;
  } else if (std::optional<NoviceAim::Throw> t =
                 novice_ && side_ > 0 ? novice_->next(engine) : std::nullopt) {
    angle = t->angle;
    pull = t->pull;
  } else {
    angle = std::clamp(42.0f + random_.normal(0.0f, 1.5f), 20.0f, 70.0f);
    glm::vec3 shoulder = p + glm::vec3(0.05f * side_, kShoulderHeight, 0);
    glm::vec3 from = shoulder + kArmLength * glm::vec3(side_ * std::cos(glm::radians(angle)),
                                                       std::sin(glm::radians(angle)), 0);
    // Both throw with the left player's launch strength.
    GameObject* left = engine.scene().findWithTag(tags::Player);
    auto* archer = left ? left->getComponent<PlayerController>() : nullptr;
    // Planned as a throw toward +x: the right archer's, mirrored.
    glm::vec3 flip(side_, 1, 1);
    plan(from * flip, target * flip, angle, archer ? float(archer->baseShootPower) : 30.0f, pull);
    pull = std::clamp(pull * random_.normal(1.0f, 0.025f), 0.62f, 4.0f);
  }
  // Press a little in front of the archer, then drag down and back along the aim.
  anchor_ = p + glm::vec3(1.5f * side_, 1.2f, 0);
  pullTo_ = pullFor(angle, pull);
  phase_ = Phase::Pressing;
  framesLeft_ = random_.range(30, 61);
  pullFrames_ = random_.range(18, 31);
  pullFrame_ = 0;
}

glm::vec3 AutoPlayer::pullFor(float angleDegrees, float pull) const {
  glm::vec3 back(side_ * std::cos(glm::radians(angleDegrees)), std::sin(glm::radians(angleDegrees)),
                 0);
  return anchor_ - back * pull;
}

void AutoPlayer::followBird(Engine& engine) {
  if (!huntingBirds_) return;
  if (std::optional<NoviceAim::Throw> t = novice_->followBird(engine))
    pullTo_ = pullFor(t->angle, t->pull);
}

void AutoPlayer::watchBomb(Engine& engine) {
  // The bomb of whoever threw last; it goes off near the other archer.
  bool right = friendDuel() && GameController::enemysTurn;
  const char* name = right ? names::EnemyProjectile : names::PlayerProjectile;
  GameObject* bomb = (right ? rivalShot_ : playerShot_).in(engine.scene());
  GameObject* enemy = engine.scene().findWithTag(right ? tags::Player : tags::enemy);
  Input& in = engine.input();
  if (bombPressed_) {
    in.releaseMouse(toScreen(engine, anchor_));
    bombPressed_ = false;
    return;
  }
  if (!bomb || !enemy || bomb->tag() != tags::bomb || bomb->name() != name) return;
  // The blast reaches three units from where the rival stands: set it off well inside that.
  if (glm::distance(bomb->transform().position(), enemy->transform().position()) < 2.4f) {
    in.pressMouse(toScreen(engine, anchor_));
    bombPressed_ = true;
  }
}

bool AutoPlayer::beforeFrame(Engine& engine) {
  Scene& scene = engine.scene();
  Input& in = engine.input();
  double now = engine.time().clock();
  // Every duel the novice starts as new: a fresh guess, a new angle of its own.
  double sinceLoad = engine.time().sinceSceneLoad();
  if (novice_ && sinceLoad < sinceLoad_) novice_->newDuel();
  sinceLoad_ = sinceLoad;

  if (scene.name() == scenes::Menu) {
    if (menuTapAt_ < 0) menuTapAt_ = now + 0.8;
    if (now >= menuTapAt_ && phase_ == Phase::Waiting) {
      if (GameObject* duel = scene.find(names::Button01)) {
        glm::vec2 at = toScreen(engine, duel->transform().position());
        in.pressMouse(at);
        in.releaseMouse(at);
        menuTapAt_ = now + 5;
      }
    }
    return true;
  }
  menuTapAt_ = -1;

  if (GameController::gameIsFinished && scene.findWithTag(tags::GameController)) {
    if (finishedAt_ < 0) finishedAt_ = now;
    if (oneMatch_ && now - finishedAt_ > 3.0) return false;
  } else {
    finishedAt_ = -1;
  }

  // Screen points mean other world points while the camera glides: aim only once it rests.
  if (Camera* camera = Camera::main(engine.scene())) {
    glm::vec3 at = camera->transform().position();
    cameraStill_ = glm::distance(at, lastCamera_) < 1e-4f ? cameraStill_ + 1 : 0;
    lastCamera_ = at;
  }

  switch (phase_) {
    case Phase::Waiting:
      if (myTurn(engine))
        startAim(engine);
      else if (GameController::isArrowInScene)
        watchBomb(engine);
      break;
    case Phase::Pressing:
      if (!myTurn(engine)) {
        phase_ = Phase::Waiting;
      } else if (--framesLeft_ <= 0 && cameraStill_ > 10 && cameraOnPlayer(engine)) {
        in.pressMouse(toScreen(engine, anchor_));
        phase_ = Phase::Pulling;
      }
      break;
    case Phase::Pulling: {
      followBird(engine);
      ++pullFrame_;
      float u = std::min(1.0f, float(pullFrame_) / float(pullFrames_));
      in.moveMouse(toScreen(engine, anchor_ + (pullTo_ - anchor_) * u));
      if (u >= 1) {
        phase_ = Phase::Holding;
        framesLeft_ = random_.range(24, 41);
      }
      break;
    }
    case Phase::Holding:
      if (huntingBirds_) {
        // The hand keeps the arc on the bird until it lets go.
        followBird(engine);
        in.moveMouse(toScreen(engine, pullTo_));
      }
      if (--framesLeft_ <= 0) {
        in.releaseMouse(toScreen(engine, pullTo_));
        phase_ = Phase::Released;
        framesLeft_ = 30;
      }
      break;
    case Phase::Released:
      if (--framesLeft_ <= 0) phase_ = Phase::Waiting;
      break;
  }
  return true;
}

}  // namespace fletch
