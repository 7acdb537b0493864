// The face an archer shows the hit resolution: the player's PlayerController and the rival's
// EnemyController both take hits and pass the turn through it, so a projectile needs neither
// class nor their health fields.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace fletch {

class GameObject;

class Archer {
 public:
  // The hit resolution took `damage` off this archer: its health goes down by it (health is
  // not clamped), its watchers hear of the hit, and one of its hit sounds plays.
  virtual void takeHit(int damage) = 0;
  // Logs this archer's health and, while it is above 0, starts the next round; otherwise the
  // shooting is over.
  virtual void changeTurns() = 0;

  // The archer on `object`; a ScriptError naming the object when it has none.
  static Archer& of(const GameObject& object);

 protected:
  ~Archer() = default;
  // One of `hitSfx` at random on `archer`'s audio source: the hit sound of both duelling
  // archers (their `playRandomHitSound`).
  static void playHitSoundOn(GameObject& archer, const std::vector<AudioClipRef>& hitSfx);
};

}  // namespace fletch
