#include "game/feedback/ArcherReaction.h"

#include <fmt/format.h>

#include <cmath>

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/feedback/PopupText.h"
#include "game/match/GameController.h"
#include "game/scenery/StandOnGround.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(ArcherReaction);

namespace {

constexpr float kFlinchSeconds = 0.35f;
constexpr float kFlashSeconds = 0.16f;
constexpr float kFallSeconds = 0.55f;
// From the feet to the top of the head, lying down.
constexpr float kBodyLength = 2.5f;

void collectSprites(GameObject& o, std::vector<GameObject*>& out) {
  if (o.getComponent<SpriteRenderer>()) out.push_back(&o);
  for (GameObject* c : o.children()) collectSprites(*c, out);
}

}  // namespace

void ArcherReaction::declareFields(Fields& f) {
  f.add("popupFx", popupFx);
  f.add("fallSfx", fallSfx);
  f.add("voice", voice);
  f.add("fallAngle", fallAngle);
  f.add("flinchAngle", flinchAngle);
  f.add("popupOffset", popupOffset);
}

void ArcherReaction::start() {
  // The archer's own pieces, gathered before anything can be stuck in him.
  std::vector<GameObject*> sprites;
  collectSprites(gameObject(), sprites);
  for (GameObject* o : sprites) parts_.push_back({o, o->need<SpriteRenderer>().material().color()});
}

int ArcherReaction::currentHealth() const {
  if (auto* p = gameObject().getComponent<PlayerController>()) return p->playerCurrentHealth;
  if (auto* e = gameObject().getComponent<EnemyController>()) return e->enemyCurrentHealth;
  return 1;
}

std::string ArcherReaction::damageText(int damage) {
  return fmt::format("-{}", damage);
}

void ArcherReaction::onHit(const Hit& hit) {
  if (popupFx)
    PopupText::spawn(popupFx, transform().position() + popupOffset, damageText(hit.damage),
                     {1.0f, 0.3f, 0.25f});
  if (fallen_) return;
  if (currentHealth() <= 0) {
    startSequence(fall(), "fall");
  } else if (!flinching_) {
    startSequence(flinch(), "flinch");
  }
}

void ArcherReaction::update() {
  // Health can also run out without a hit (a debug key): he falls all the same.
  if (!fallen_ && GameController::gameIsStarted && currentHealth() <= 0)
    startSequence(fall(), "fall");
}

void ArcherReaction::tint(glm::vec3 rgb) {
  for (const Part& p : parts_) {
    if (!p.object) continue;
    glm::vec4 c = p.colour;
    p.object->need<SpriteRenderer>().material().setColor({glm::vec3(c) * rgb, c.a});
  }
}

Sequence ArcherReaction::flinch() {
  flinching_ = true;
  // Knocked back: the top of the body leans away from the shot and swings back.
  const float away = fallAngle >= 0 ? flinchAngle : -flinchAngle;
  tint({1.0f, 0.45f, 0.45f});
  float t = 0;
  bool flashed = true;
  while (t < kFlinchSeconds && !fallen_) {
    t += engine().time().deltaTime();
    float u = clamp01(t / kFlinchSeconds);
    float lean = away * std::sin(u * 3.14159265f) * (1.0f - u * 0.5f);
    transform().setEulerAngles({0, 0, lean});
    if (flashed && t >= kFlashSeconds) {
      tint(glm::vec3(1.0f));
      flashed = false;
    }
    co_await waitFrame();
  }
  tint(glm::vec3(1.0f));
  if (!fallen_) transform().setEulerAngles({0, 0, 0});
  flinching_ = false;
}

Sequence ArcherReaction::fall() {
  if (fallen_) co_return;
  fallen_ = true;
  tint(glm::vec3(1.0f));
  const float from = transform().eulerAngles().z > 180 ? transform().eulerAngles().z - 360
                                                       : transform().eulerAngles().z;
  const glm::vec3 feet = transform().position();
  // He comes to lie along the ground, on the hills as on the flat: along the line from his
  // feet to the ground where his head will rest.
  float slope = 0;
  const float side = fallAngle < 0 ? 1.0f : -1.0f;
  float atFeet = 0, atHead = 0;
  if (StandOnGround::groundHeightAt(feet.x, feet.z, atFeet) &&
      StandOnGround::groundHeightAt(feet.x + side * kBodyLength, feet.z, atHead))
    slope = glm::degrees(std::atan2((atHead - atFeet) * side, kBodyLength));
  const float lying = fallAngle + slope;
  // Lying down, half of him would sink into the ground: lift him by half a body's width.
  // Straight up, so that his feet keep their x and the ground keeper leaves him be.
  const glm::vec3 lift(0, 0.35f / std::cos(glm::radians(slope)), 0);
  float t = 0;
  do {
    t += engine().time().deltaTime();
    float u = clamp01(t / kFallSeconds);
    // Slow to tip, quick to land, like a body going over.
    float angle = from + (lying - from) * u * u;
    transform().setEulerAngles({0, 0, angle});
    transform().setPosition(feet + lift * u);
    co_await waitFrame();
  } while (t < kFallSeconds);
  if (voice && fallSfx) playSfxOn(*voice, fallSfx);
}

}  // namespace fletch
