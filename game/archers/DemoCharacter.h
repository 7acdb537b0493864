// The archer of the menu, throwing for show: every few seconds it turns its bow up, throws a
// weapon picked at random with a fixed push, and eases its bow back down. It takes no turns,
// has no health and reads no match state; its throws (owner 2) pass no turn.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class DemoCharacter : public Behaviour {
  FLETCH_COMPONENT(DemoCharacter)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  // The push every throw gets, whatever the weapon (a momentum, world units).
  static constexpr glm::vec3 kShootVector{1.0f, 1.1f, 0.0f};

  std::vector<TemplateRef> weapons;
  Ref<GameObject> enemyTurnPivot;
  Ref<GameObject> enemyShootPosition;
  std::vector<AudioClipRef> shootSfx;
  std::vector<AudioClipRef> hitSfx;
  bool canShoot = false;

 private:
  Sequence shootArrow();
  Sequence resetBodyRotation();
  Sequence reactiveEnemyShoot();
  void playSfx(const AudioClipRef& _clip);

  const float baseShootAngle = 61.5f;
  float shootAngleError = 1.5f;
};

}  // namespace fletch
