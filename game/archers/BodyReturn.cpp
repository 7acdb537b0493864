#include "game/archers/BodyReturn.h"

#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"

namespace fletch {

Sequence BodyReturn::resetBodyRotation(Ref<GameObject> pivot, float wait, float returnsPerSecond) {
  co_await waitSeconds(wait);
  if (returnsPerSecond <= 0) {
    pivot->transform().setEulerAngles({0, 0, 0});
    co_return;
  }
  // The reading is 0-360; a bow turned the other way (the right archer's, below 0) must come
  // back the short way, not round through 180.
  float currentRotationAngle = pivot->transform().eulerAngles().z;
  if (currentRotationAngle > 180) currentRotationAngle -= 360;
  float t = 0;
  do {
    t += returnsPerSecond * engine().time().deltaTime();
    pivot->transform().setEulerAngles({0, 0, smoothStep(currentRotationAngle, 0, t)});
    co_await waitFrame();
  } while (t < 1);
}

}  // namespace fletch
