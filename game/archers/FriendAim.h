// The right archer's hands in a duel between two players on one device: in its turns it aims
// exactly as the player does (press, pull away from the target, let go), mirrored, so that a
// pull down and to the right throws up and to the left, with the player's readout and its own
// preview dots. Its throws carry the owner code of the right archer and leave by impulse, with
// the weapon the left player has equipped. In a duel against the computer it does nothing.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "game/archers/AimFingers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class PlayerController;
class EnemyController;

class FriendAim : public Behaviour {
  FLETCH_COMPONENT(FriendAim)
 public:
  void awake() override;
  void update() override;

  // The throw angle of a pull (the anchor minus the pointer) for the right archer, degrees
  // above the horizontal toward the left: 0 to 90.
  static float angleOf(glm::vec2 pull);
  // The launch direction of a pull for the right archer: the player's, mirrored.
  static glm::vec3 directionOf(glm::vec2 pull);

  // A press is being aimed this frame.
  bool isAiming() const { return aiming_; }
  // The aim's anchor, carried along with the camera since it was taken.
  glm::vec2 anchorPoint() const;
  // A pull long enough to throw points toward the left archer (the throw would drop at its
  // feet or fly straight up).
  bool pullIsWrongWay() const;
  // The launch velocity of a throw released now, for a body of `mass` kg.
  glm::vec3 launchVelocity(float mass) const;
  // The preview shows: the press has lasted long enough and the pull throws.
  bool previewShows() const;
  // Where its throws appear.
  glm::vec3 throwPoint() const;
  float shootPower = 0;
  float shootDirection = 0;
  glm::vec2 inputDirection{0.0f};
  // The right archer's throws this match.
  int throws = 0;

 private:
  std::optional<glm::vec2> castPointer(glm::vec2 screen);
  void turnBody();
  void shoot();
  void endAim();
  Sequence resetBodyRotation();
  Sequence previewDot();
  glm::vec2 cameraXY() const;
  PlayerController* left() const;
  EnemyController& self() const;

  // Which finger aims, as for the left archer: a resting finger never takes the aim.
  AimFingers fingers_;
  Ray ray_;
  RaycastHit hit_;
  glm::vec2 pointer_{0.0f};
  bool aiming_ = false;
  bool pressIsThePause_ = false;
  bool canMakeDot_ = true;
  float pressSeconds_ = 0;
};

}  // namespace fletch
