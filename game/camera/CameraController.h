// The main camera's director: the opening pan of a duel (centre, enemy, back to the player)
// that starts the match, the smoothed follow of a thrown projectile, the glides between
// turns, and the bounds on its size and height.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class CameraController : public Behaviour {
  FLETCH_COMPONENT(CameraController)
 public:
  void declareFields(Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  // Glides the camera from `from` to `to` (x and y; z kept) with the Hermite ease; `speed` 1
  // takes one second. Records where it ends in cameraCurrentPos.
  Sequence goToPosition(glm::vec3 from, glm::vec3 to, float speed);

  // Orthographic size of the main camera (half the visible height), kept within 5 to 6.
  static inline float cps = 6;

  bool performStartMove = true;
  bool startMoveIsDoneFlag = false;
  glm::vec3 cameraStartingPos{0, 0, -10};
  glm::vec3 cameraCurrentPos{0, 0, -10};
  Ref<GameObject> targetToLock;
  Ref<GameObject> targetToFollow;
  Ref<GameObject> player;
  Ref<GameObject> enemy;
  float followSpeedDelay = 0.1f;
  float xVelocity = 0;
  float yVelocity = 0;

 private:
  Sequence runDemo();
  Sequence smoothFollow(glm::vec3 p);
  void handleCps();
  void applySize();
};

}  // namespace fletch
