/*
 * Lets a preview dot shrink and vanish by itself: start takes the scale the dot was created with,
 * hands both ends to the shrinking sequence and books the removal.
 */
#include "game/archers/trajectoryPointController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(trajectoryPointController);

void trajectoryPointController::start() {
  StartingScale = transform().localScale();
  targetScale = StartingScale / 4.0f;
  startSequence(changeScale(), "changeScale");
  engine().scene().destroy(gameObject(), 1.0f);
}

Sequence trajectoryPointController::changeScale() {
  float t = 0;
  do {
    // t gains 1 per second, in step with the one-second removal set in start; a dot of scale 0.4
    // ends near 0.1.
    t += engine().time().deltaTime();
    transform().setLocalScale({smoothStep(StartingScale.x, targetScale.x, t),
                               smoothStep(StartingScale.y, targetScale.y, t),
                               smoothStep(StartingScale.z, targetScale.z, t)});
    co_await waitFrame();
  } while (t < 1);
}

void trajectoryPointController::update() {
  if (engine().input().getMouseButtonUp(0)) engine().scene().destroyNow(gameObject());
}

}  // namespace fletch
