// The player's archer: aiming like a slingshot (the pull from where the press began turns the
// upper body and sets the power), the throw on release, the trajectory preview while aiming,
// its health and death flag, and the turn hand-over back to the player.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "game/archers/AimFingers.h"
#include "game/archers/Archer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Ray.h"
#include "platform/core/Template.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class PlayerController : public Behaviour, public Archer {
  FLETCH_COMPONENT(PlayerController)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void update() override;

  // The turn comes back to the player: logs the health and starts the next round, or stops
  // the shooting when the player has no health left.
  void changeTurns() override;
  void takeHit(int damage) override;
  // Plays one of the player's hit sounds, picked at random.
  void playRandomHitSound();

  // --- For what the screen shows of the aim ---
  // A press is being aimed this frame (anchored, in the player's turn).
  bool isAiming() const { return aiming_; }
  // The aim's anchor, carried along with the camera since it was taken.
  glm::vec2 anchorPoint() const;
  // A pull long enough to throw points toward the rival: the throw would drop at the archer's
  // feet or fly straight up, so the preview shows nothing and the readout says to pull back.
  bool pullIsWrongWay() const;
  // The launch velocity of a throw released now, units per second, for a body of `mass` kg.
  glm::vec3 launchVelocity(float mass) const;
  // The same for a pull of `pull` (the anchor minus the pointer, world units): what releasing
  // that pull would throw.
  glm::vec3 launchVelocityFor(glm::vec2 pull, float mass) const;
  // The least power that throws (a shorter pull cancels), percent.
  int leastPower() const { return minShootPower; }
  // The unit direction of `pull` held to the upper-right quarter (not normalised again, so a
  // pull outside it throws weaker, or not at all).
  static glm::vec3 clampedDirection(glm::vec2 pull);
  // How strong a throw of `power` percent is: (power + baseShootPower) / 50 units of momentum.
  float launchFactor(float power) const { return (power + float(baseShootPower)) / 50.0f; }

  bool useHelper = true;
  int baseShootPower = 30;
  int playerHealth = 100;
  int playerCurrentHealth = 0;
  static inline bool isPlayerDead = false;
  TemplateRef arrow;
  TemplateRef trajectoryHelper;
  Ref<GameObject> playerTurnPivot;
  Ref<GameObject> playerShootPosition;
  Ref<GameObject> infoPanel;
  Ref<GameObject> UiDynamicPower;
  Ref<GameObject> UiDynamicDegree;
  Ref<GameObject> gc;
  Ref<GameObject> cam;
  std::vector<AudioClipRef> shootSfx;
  std::vector<AudioClipRef> hitSfx;
  glm::vec2 icp{0.0f};
  Ray inputRay;
  RaycastHit hitInfo;
  float inputPosX = 0;
  float inputPosY = 0;
  glm::vec2 inputDirection{0.0f};
  float distanceFromFirstClick = 0;
  float shootPower = 0;
  float shootDirection = 0;
  glm::vec3 shootDirectionVector{0.0f};
  bool canCreateHelper = true;
  float helperShowTimer = 0;
  bool helperDelayIsDone = false;
  // Full health per difficulty level (easy, normal, hard, Robinhood), when the scene gives it,
  // in place of playerHealth.
  std::optional<std::array<int, 4>> playerHealthPerLevel;

 private:
  // The world point under a screen point (its ray kept in inputRay and hitInfo), when the ray
  // meets something within 50 units.
  std::optional<glm::vec2> castPointer(glm::vec2 screen);
  void turnPlayerBody();
  // The aim ended without its release (the turn passed, the pause, the end of the match).
  void endAim();
  void shootArrow();
  // The launch direction of the current pull: its unit vector held to the upper-right quarter.
  glm::vec3 clampedShootDirection() const { return clampedDirection(inputDirection); }
  float launchFactor() const { return launchFactor(shootPower); }
  Sequence resetBodyRotation();
  Sequence shootTrajectoryHelper();
  void playSfx(const AudioClipRef& _clip);

  // The camera's x and y now; (0, 0) when there is no camera.
  glm::vec2 cameraXY() const;

  // Which press aims (the mouse's, or one finger's), and its anchor.
  AimFingers fingers_;
  bool aiming_ = false;
  bool pressIsThePause_ = false;  // the current press began on a pause button
  const int minShootPower = 15;
  const float helperCreationDelay = 0.12f;
  const float helperShowDelay = 0.2f;
};

}  // namespace fletch
