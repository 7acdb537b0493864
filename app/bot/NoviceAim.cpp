#include "app/bot/NoviceAim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/archers/PlayerController.h"
#include "game/birdhunt/BirdsController.h"
#include "game/feedback/AimGuide.h"
#include "game/feedback/ShotReport.h"
#include "game/match/GameNames.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"

namespace fletch {

namespace {

// The model of a newcomer; these figures are the model itself, not settings to tune.
constexpr float kFirstAngleLow = 40, kFirstAngleHigh = 60;    // degrees
constexpr float kMisjudgeLow = 0.75f, kMisjudgeHigh = 1.25f;  // of the first pull
constexpr float kCorrection = 0.7f;                           // of the told miss
constexpr float kAngleShake = 3.0f;                           // degrees, one sigma
constexpr float kPullShake = 0.04f * NoviceAim::kFullPull;    // 4 % of full power, one sigma
// A rival further off than this since the last throw has stepped back.
constexpr float kRivalMoved = 0.5f;
// The shortest pull that throws (15 %), with a hair to spare: a shaky hand still throws.
constexpr float kLeastPull = 0.62f;
// In the bird hunt: how far above the line to the bird it aims, picked once a hunt.
constexpr float kAllowanceLow = 10, kAllowanceHigh = 20;  // degrees

// Where a throw at `angle` (radians) leaves from: the throw point turns with the body, so
// where it will be once the body follows the aim.
glm::vec3 throwPoint(const PlayerController& archer, float angle) {
  glm::vec3 from = archer.transform().position();
  if (archer.playerTurnPivot && archer.playerShootPosition) {
    glm::vec3 pivot = archer.playerTurnPivot->transform().position();
    glm::vec3 arm = archer.playerShootPosition->transform().position() - pivot;
    float turn = angle - glm::radians(archer.playerTurnPivot->transform().eulerAngles().z);
    float c = std::cos(turn), s = std::sin(turn);
    from = pivot + glm::vec3(c * arm.x - s * arm.y, s * arm.x + c * arm.y, arm.z);
  }
  return from;
}

// The player's miss report on screen: its words and its pin, when shown.
struct ShownMiss {
  std::string text;
  std::optional<float> pinX;
};

ShownMiss shownMiss(Engine& engine) {
  ShownMiss shown;
  for (const auto& o : engine.scene().objects()) {
    auto* report = o->isGone() ? nullptr : o->getComponent<ShotReport>();
    if (!report) continue;
    if (report->label && report->label->activeInHierarchy())
      if (auto* label = report->label->getComponent<TextLabel>()) shown.text = label->text();
    if (report->marker && report->marker->activeInHierarchy())
      shown.pinX = report->marker->transform().position().x;
    break;
  }
  return shown;
}

}  // namespace

NoviceAim::NoviceAim(uint64_t seed) : random_(seed * 104729 + 31) {}

void NoviceAim::newDuel() {
  angle_.reset();
  allowance_.reset();
  bird_.reset();
  lastPull_ = 0;
  thrown_ = false;
}

std::optional<int> NoviceAim::toldMiss(const std::string& text) {
  char word[8] = {};
  int metres = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%7s by %d m%c", word, &metres, &end) != 2 || metres < 0)
    return std::nullopt;
  std::string w(word);
  if (w == "short") return -metres;
  if (w == "long") return metres;
  return std::nullopt;
}

float NoviceAim::pullToLand(const PlayerController& archer, float angleDegrees, float targetX,
                            float groundY, glm::vec3 gravity) {
  float angle = glm::radians(angleDegrees);
  glm::vec2 along(std::cos(angle), std::sin(angle));
  glm::vec3 from = throwPoint(archer, angle);
  float mass = AimGuide::templateMass(archer.arrow);
  auto lands = [&](float pull) {
    return AimGuide::landingX(from, archer.launchVelocityFor(along * pull, mass), gravity, groundY);
  };
  // Further with every bit more pull, up to full power.
  if (lands(kFullPull) <= targetX) return kFullPull;
  float lo = kLeastPull, hi = kFullPull;
  if (lands(lo) >= targetX) return lo;
  for (int i = 0; i < 40; ++i) {
    float mid = 0.5f * (lo + hi);
    (lands(mid) < targetX ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

std::optional<float> NoviceAim::pullToPass(const PlayerController& archer, float angleDegrees,
                                           glm::vec2 target, glm::vec3 gravity) {
  float angle = glm::radians(angleDegrees);
  glm::vec2 along(std::cos(angle), std::sin(angle));
  glm::vec3 from = throwPoint(archer, angle);
  float mass = AimGuide::templateMass(archer.arrow);
  // The arc's height over the target, or below everything once it can no longer get there.
  auto heightAt = [&](float pull) {
    glm::vec3 v = archer.launchVelocityFor(along * pull, mass);
    if (v.x <= 1e-4f || target.x <= from.x) return -1e9f;
    float t = (target.x - from.x) / v.x;
    return from.y + v.y * t + 0.5f * gravity.y * t * t;
  };
  // Higher at the target with every bit more pull.
  if (heightAt(kFullPull) < target.y) return std::nullopt;
  float lo = kLeastPull, hi = kFullPull;
  if (heightAt(lo) >= target.y) return lo;
  for (int i = 0; i < 40; ++i) {
    float mid = 0.5f * (lo + hi);
    (heightAt(mid) < target.y ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

std::optional<NoviceAim::Throw> NoviceAim::startBirdThrow(Engine& engine) {
  bird_.reset();
  std::optional<Throw> t = birdPlan(engine);
  if (!t) return t;
  shake_.angle = random_.normal(0.0f, kAngleShake);
  shake_.pull = random_.normal(0.0f, kPullShake);
  return followBird(engine);
}

std::optional<NoviceAim::Throw> NoviceAim::followBird(Engine& engine) {
  std::optional<Throw> t = birdPlan(engine);
  if (!t) return t;
  t->angle = std::clamp(t->angle + shake_.angle, 1.0f, 89.0f);
  t->pull = std::clamp(t->pull + shake_.pull, kLeastPull, kFullPull);
  return t;
}

std::optional<NoviceAim::Throw> NoviceAim::birdPlan(Engine& engine) {
  GameObject* player = engine.scene().findWithTag(tags::Player);
  auto* archer = player ? player->getComponent<PlayerController>() : nullptr;
  Camera* camera = Camera::main(engine.scene());
  if (!archer || !camera) return std::nullopt;
  if (!allowance_) allowance_ = random_.range(kAllowanceLow, kAllowanceHigh);
  glm::vec3 gravity = engine.physics().gravity();
  glm::vec3 eye = archer->playerTurnPivot ? archer->playerTurnPivot->transform().position()
                                          : player->transform().position();
  // Above the line from the shoulder to the bird: a newcomer's feel for the arc.
  auto aimAt = [&](glm::vec3 at) -> std::optional<Throw> {
    float sight = glm::degrees(std::atan2(at.y - eye.y, at.x - eye.x));
    Throw t;
    t.angle = std::clamp(sight + *allowance_, 1.0f, 89.0f);
    std::optional<float> pull = pullToPass(*archer, t.angle, {at.x, at.y}, gravity);
    if (!pull) return std::nullopt;
    t.pull = *pull;
    return t;
  };
  const glm::vec2 screen = glm::vec2(engine.screenSize());
  auto onScreen = [&](glm::vec3 at) {
    glm::vec2 p = camera->worldToScreenPoint(at);
    return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
  };
  if (bird_ && onScreen(bird_->transform().position()))
    if (std::optional<Throw> t = aimAt(bird_->transform().position())) return t;
  // Its bird flew off or out of reach: the hand waits.
  if (bird_) return std::nullopt;
  // The bird on screen nearest the archer, of those an arc can reach.
  bird_.reset();
  std::optional<Throw> best;
  float nearest = 1e9f;
  for (const auto& o : engine.scene().objects()) {
    if (o->isGone() || !o->activeInHierarchy() || !o->getComponent<BirdsController>()) continue;
    glm::vec3 at = o->transform().position();
    float d = glm::distance(at, eye);
    if (d >= nearest || !onScreen(at)) continue;
    if (std::optional<Throw> t = aimAt(at)) {
      best = t;
      nearest = d;
      bird_ = o.get();
    }
  }
  return best;
}

std::optional<NoviceAim::Throw> NoviceAim::next(Engine& engine) {
  std::optional<Throw> t = plan(engine);
  if (!t) return t;
  t->angle = std::clamp(t->angle + random_.normal(0.0f, kAngleShake), 1.0f, 89.0f);
  t->pull = std::clamp(t->pull + random_.normal(0.0f, kPullShake), kLeastPull, kFullPull);
  return t;
}

std::optional<NoviceAim::Throw> NoviceAim::plan(Engine& engine) {
  GameObject* player = engine.scene().findWithTag(tags::Player);
  GameObject* rival = engine.scene().findWithTag(tags::enemy);
  auto* archer = player ? player->getComponent<PlayerController>() : nullptr;
  if (!archer || !rival) return std::nullopt;
  glm::vec3 rivalAt = rival->transform().position();
  float toward = rivalAt.x >= player->transform().position().x ? 1.0f : -1.0f;
  glm::vec3 gravity = engine.physics().gravity();

  if (!angle_) angle_ = random_.range(kFirstAngleLow, kFirstAngleHigh);
  float pull = lastPull_;
  ShownMiss shown = shownMiss(engine);
  std::optional<int> miss = toldMiss(shown.text);
  if (!thrown_ || std::fabs(rivalAt.x - rivalXAtThrow_) > kRivalMoved) {
    // A guess at the rival himself, misjudged as a newcomer does.
    pull = pullToLand(*archer, *angle_, rivalAt.x, rivalAt.y, gravity) *
           random_.range(kMisjudgeLow, kMisjudgeHigh);
  } else if (miss && shown.pinX) {
    // Short by 6 m: aim 4.2 m beyond the pin; long by 6 m: 4.2 m before it.
    float target = *shown.pinX - toward * kCorrection * float(*miss);
    pull = pullToLand(*archer, *angle_, target, rivalAt.y, gravity);
  }
  // Otherwise it hit him, or the throw was lost from view: the same again.
  lastPull_ = pull;
  rivalXAtThrow_ = rivalAt.x;
  thrown_ = true;

  Throw t;
  t.angle = *angle_;
  t.pull = pull;
  return t;
}

}  // namespace fletch
