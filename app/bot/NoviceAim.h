// How a new player aims, for measuring how fair a duel is. It knows only what the screen
// shows: where the archers stand, the pin where its last throw came down and the words beside
// the distance ("short by 6 m"), and the aim preview's arc. Its first throw of a duel is at an
// angle it picks once (40 to 60 degrees) with a pull that would land on the rival by the
// preview's own model, misjudged by a factor of 0.75 to 1.25. Each later throw aims at the
// last landing point moved 0.7 of the told miss toward the rival, by the same model; after
// the rival steps back it guesses afresh. Every throw carries a shaky hand: 3 degrees on the
// angle and 4 % of full power on the pull (one standard deviation).
//
// In the bird hunt it picks the bird on screen nearest its archer that an arc can reach, aims
// a little above it (by an allowance of 10 to 20 degrees it picks once a hunt) and, while it
// holds the pull, keeps the preview's arc on the bird where it flies now. Like a newcomer it
// never leads the bird for the arrow's time in the air; the same shaky hand goes with it.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace fletch {

class Engine;
class GameObject;
class PlayerController;

class NoviceAim {
 public:
  explicit NoviceAim(uint64_t seed);

  struct Throw {
    float angle = 45;  // degrees above the line toward the rival
    float pull = 0;    // length of the drag, world units
  };
  // A new duel: it forgets its angle and its last throw.
  void newDuel();
  // The next throw of the player's archer in the duel shown now, as the hand does it; none
  // without both archers.
  std::optional<Throw> next(Engine& engine);
  // The same throw as it is meant, before the hand shakes (next() is this, shaken).
  std::optional<Throw> plan(Engine& engine);

  // A new throw in the bird hunt: picks its bird and draws the hand's shake for the throw;
  // none while no bird on screen is in reach.
  std::optional<Throw> startBirdThrow(Engine& engine);
  // The same throw a frame later, the arc kept on the bird (or, once it is gone, on the next
  // in reach); none when no bird is left in reach, and the hand stays where it was.
  std::optional<Throw> followBird(Engine& engine);
  // That throw as it is meant, before the hand shakes (followBird() is this, shaken).
  std::optional<Throw> birdPlan(Engine& engine);

  // The pull whose arc at `angleDegrees` passes through `target`, as the aim preview draws it;
  // none when even the full pull passes below it.
  static std::optional<float> pullToPass(const PlayerController& archer, float angleDegrees,
                                         glm::vec2 target, glm::vec3 gravity);

  // The miss the screen tells, in metres: negative short of the rival, positive past him; none
  // for any other text (a hit tells nothing).
  static std::optional<int> toldMiss(const std::string& text);
  // The pull that lands a throw at `angleDegrees` on the height `groundY` at `targetX`, as the
  // aim preview draws it: its throw point, its launch velocity and the world's gravity. A
  // target out of reach gets the full pull.
  static float pullToLand(const PlayerController& archer, float angleDegrees, float targetX,
                          float groundY, glm::vec3 gravity);

  static constexpr float kFullPull = 4.0f;  // world units for full power

 private:
  Random random_;
  std::optional<float> angle_;  // picked at the first throw, kept for the duel
  float lastPull_ = 0;
  float rivalXAtThrow_ = 0;
  bool thrown_ = false;

  // The bird hunt.
  std::optional<float> allowance_;  // degrees above the line to the bird, picked once a hunt
  Ref<GameObject> bird_;            // the bird of this throw
  Throw shake_;                     // this throw's error of the hand
};

}  // namespace fletch
