// A computer-controlled player for headless runs and demos. It plays only through the input
// path a person uses: it looks at where the archers stand, presses near its archer, pulls back
// with a small human error, holds long enough to see the preview, and lets go. In the menu it
// picks the duel; a bomb in flight it sets off when the bomb is close to the rival. As a
// novice it aims as a new player does instead (NoviceAim), from what the screen shows, at the
// rival or, in the bird hunt, at a bird.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "app/bot/NoviceAim.h"
#include "game/match/GameNames.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLookup.h"

namespace fletch {

class Engine;
class GameObject;

class AutoPlayer {
 public:
  // `seed` varies its errors, so matches differ by seed. With `oneMatch`, it asks to stop a
  // few seconds after the results of the first match appear.
  enum class Kind { Bot, Novice };
  AutoPlayer(uint64_t seed, bool oneMatch, Kind kind = Kind::Bot);

  // Called before every frame; queues this frame's input. False once it wants the run to end.
  bool beforeFrame(Engine& engine);

  // The pull (world units) it would use to reach `target` from `from` at `angleDegrees`, for
  // an archer whose throws get `basePower` on top of the pull's power.
  static bool plan(glm::vec3 from, glm::vec3 target, float angleDegrees, float basePower,
                   float& pull);

 private:
  enum class Phase { Waiting, Pressing, Pulling, Holding, Released };

  bool myTurn(Engine& engine) const;
  // A duel between two players, of which it plays both sides.
  static bool friendDuel();
  // The archer whose turn it is to throw (the player's but between two players).
  static GameObject* thrower(Engine& engine);
  bool cameraOnPlayer(Engine& engine) const;
  void startAim(Engine& engine);
  void watchBomb(Engine& engine);
  // Where the pull ends for a throw at `angleDegrees` with a drag of `pull` world units.
  glm::vec3 pullFor(float angleDegrees, float pull) const;
  // The novice in the bird hunt moves its pull with its bird.
  void followBird(Engine& engine);

  Random random_;  // its own, so the game draws the same whether or not a bot plays
  bool oneMatch_;
  std::optional<NoviceAim> novice_;  // the novice's aim, with its own random source
  double sinceLoad_ = 0;             // the scene's age last frame: a new scene is younger
  Phase phase_ = Phase::Waiting;
  int framesLeft_ = 0;
  int pullFrames_ = 0;
  int pullFrame_ = 0;
  glm::vec3 anchor_{0.0f};
  glm::vec3 pullTo_{0.0f};
  float side_ = 1;  // +1 throwing toward +x (the player), -1 the right archer of two players
  double finishedAt_ = -1;
  double menuTapAt_ = -1;
  bool bombPressed_ = false;
  bool huntingBirds_ = false;  // the novice's throw of the moment is at a bird
  glm::vec3 lastCamera_{0.0f};
  int cameraStill_ = 0;  // frames the main camera has not moved
  // The bomb is looked for by name every frame of its flight.
  SceneLookup playerShot_ = SceneLookup::name(names::PlayerProjectile);
  SceneLookup rivalShot_ = SceneLookup::name(names::EnemyProjectile);
};

}  // namespace fletch
