// A thrown weapon from its launch to its end: the launch impulse (or, for the computer
// archer, the speed that carries it to the player), its turning in flight, its clean-up, and
// what its first contact does: pinning, damage, blood or an explosion, and the turn hand-over.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class MainLauncherController : public Behaviour {
  FLETCH_COMPONENT(MainLauncherController)
 public:
  enum class arrowTypes { Arrow = 0, Grenade = 1, Sword = 2, Axe = 3, Bomb = 4 };
  // Who threw it: the values are the owner codes the archers write. Any other value launches
  // nothing and leaves an arrow's rotation alone.
  // The right archer of a duel between two players (rightArcher) throws by impulse, as the
  // player does, toward the left.
  enum class owners : std::int32_t { player = 0, enemy = 1, demo = 2, rightArcher = 3 };

  void declareFields(Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

  owners ownerID = owners::player;
  glm::vec3 playerShootVector{0.0f};
  float enemyShootAngle = 0;
  float timeOfShot = 0;
  float collisionCheckDelay = 0.1f;
  Ref<GameObject> enemy;
  Ref<GameObject> player;
  TemplateRef bloodFx;
  Ref<GameObject> trailFx;
  TemplateRef explosionFx;
  arrowTypes arrowType = arrowTypes::Arrow;
  static inline int damage = 0;
  bool stopUpdate = false;
  bool bypassCode = false;
  glm::vec3 v{0.0f};
  float zDir = 0;
  float yDir = 0;
  bool isChecking = false;
  // A press has set this bomb off: it has exploded and goes at once.
  bool isSetOff = false;
  // A strike has set this bomb (or grenade) off: it exploded there and goes at once.
  bool isGoing = false;
  // This throw has handed the turn over; it never does again.
  bool turnPassed = false;
  // Health this projectile has taken off the rival so far, by its strike and its blast. The
  // rival's health cannot say whose throw hurt it; the match tally reads this instead.
  int rivalHealthTaken = 0;

 private:
  void enemyShoot();
  void manageArrowRotation();
  void rotateWeapon(float rotationSpeed);
  void explodeOnTouch();
  // A bomb's kind: set off by a press of its thrower, or where it strikes.
  bool isBomb() const;
  // The archer the thrower aims at: the rival for the player, the player for the rival.
  GameObject* target() const;
  // The owner whose bombs a press sets off now: the player's, or in a duel between two players
  // the archer's whose turn it is.
  owners pressOwner() const;
  // Throws by impulse (the player, the demo archer, the right archer of two players).
  bool thrownByImpulse() const;
  // It explodes at `at` and goes a hundredth of a second later.
  void goOff(glm::vec3 at);
  // A bomb's blast: measured to the thrower's target, who loses bombExplosionDamage within
  // bombExplosionRadius; logged either way.
  void blast();
  // The blast that a bomb going off on `archer` adds to its hit: bombExplosionDamage when it
  // is the thrower's target, else none (the blast is then measured as ever).
  int blastOnStruck(const GameObject& archer);
  void logBlast(const GameObject& aim);
  void fallOut(GameObject& nextArcher);
  Sequence contact(Ref<GameObject> other, std::string otherTag, glm::vec3 point);
  void pin();
  // Hands the turn to the archer on `archer`, and keeps the frame on record.
  void passTurnTo(GameObject& archer);
  void notePassedTurn();
  void spawnEffect(const TemplateRef& effect, const char* name, glm::vec3 at);
  bool turnPassedThisFrame() const;

  // This bomb's blast has been measured and dealt.
  bool blastDealt_ = false;
  // The match director, which keeps the record of the match's last hand-over.
  Ref<GameObject> gc;
};

}  // namespace fletch
