#include "app/bot/NoviceAim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/archers/PlayerController.h"
#include "game/feedback/AimGuide.h"
#include "game/feedback/ShotReport.h"
#include "game/match/GameNames.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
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
  // The throw point turns with the body: where it will be once the body follows the aim.
  glm::vec3 from = archer.transform().position();
  if (archer.playerTurnPivot && archer.playerShootPosition) {
    glm::vec3 pivot = archer.playerTurnPivot->transform().position();
    glm::vec3 arm = archer.playerShootPosition->transform().position() - pivot;
    float turn = angle - glm::radians(archer.playerTurnPivot->transform().eulerAngles().z);
    float c = std::cos(turn), s = std::sin(turn);
    from = pivot + glm::vec3(c * arm.x - s * arm.y, s * arm.x + c * arm.y, arm.z);
  }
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
