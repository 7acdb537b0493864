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
  float currentRotationAngle = pivot->transform().eulerAngles().z;
  float t = 0;
  do {
    t += returnsPerSecond * engine().time().deltaTime();
    pivot->transform().setEulerAngles({0, 0, smoothStep(currentRotationAngle, 0, t)});
    co_await waitFrame();
  } while (t < 1);
}

}  // namespace fletch
