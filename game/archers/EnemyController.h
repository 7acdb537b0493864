// The computer archer: its skill (aim error and the match's wind), its starting distance, its
// turns (a step back after being hit, the body turn, the throw), health and death flag, and the
// turn hand-over to it. In the bird hunt it switches itself off at creation.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/archers/Archer.h"
#include "game/archers/RivalDraws.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class EnemyController : public Behaviour, public Archer {
  FLETCH_COMPONENT(EnemyController)
 public:
  enum class enemySkillLevels { easy = 0, normal = 1, hard = 2, Robinhood = 3 };

  void declareFields(Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  // The turn passes to the computer archer: logs its health and starts the next round, or
  // stops the shooting when it has no health left.
  void changeTurns() override;
  void takeHit(int damage) override;
  // Plays one of its hit sounds, picked at random.
  void playRandomHitSound();

  // The winds of `level` are whole numbers below this (0: no wind at all).
  static int windLimit(enemySkillLevels level);
  // The half-width of the aim error at `level`, degrees.
  static float aimErrorOf(enemySkillLevels level);
  // The numbers the rival drew in this duel, for a challenge of it.
  const RivalDraws& draws() const { return draws_; }

  enemySkillLevels enemySkill = enemySkillLevels::easy;
  int enemyHealth = 100;
  float shootAngleError = 0;
  static inline float fakeWindPower = 0;
  int enemyCurrentHealth = 0;
  static inline bool isEnemyDead = false;
  bool moveAfterEachHit = true;
  bool gotLastHit = false;
  TemplateRef arrow;
  Ref<GameObject> enemyTurnPivot;
  Ref<GameObject> enemyShootPosition;
  Ref<GameObject> gc;
  Ref<GameObject> cam;
  std::vector<AudioClipRef> shootSfx;
  std::vector<AudioClipRef> hitSfx;
  bool canShoot = false;
  // Per difficulty level (easy, normal, hard, Robinhood), when the scene gives them: the full
  // health and the step back, in place of enemyHealth and moveAfterEachHit.
  std::optional<std::array<int, 4>> enemyHealthPerLevel;
  std::optional<std::array<bool, 4>> moveAfterEachHitPerLevel;

 private:
  void setStartingPosition();
  Sequence reactiveEnemyShoot();
  Sequence shootArrow();
  Sequence resetBodyRotation();
  void playSfx(const AudioClipRef& _clip);

  const float baseShootAngle = 61.5f;
  RivalDraws draws_;
};

}  // namespace fletch
