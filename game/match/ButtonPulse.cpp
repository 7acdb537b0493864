/*
 * Runs two timed loops over the button's scale, one up and one down, and holds the caller's gate
 * shut until the second ends. At speed 12 each loop lasts about 1/12 s.
 */
#include "game/match/ButtonPulse.h"

#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"

namespace fletch {

Sequence ButtonPulse::pulse(Ref<GameObject> button, float speed, bool& gate) {
  gate = false;
  // Taken as the size to return to, so a pulse begun in mid-swell would settle too large; callers
  // test the gate first.
  glm::vec3 start = button->transform().localScale();
  glm::vec3 target = start * 1.1f;
  float t = 0;
  do {
    t += engine().time().deltaTime() * speed;
    float z = button->transform().localScale().z;
    button->transform().setLocalScale(
        {smoothStep(start.x, target.x, t), smoothStep(start.y, target.y, t), z});
    co_await waitFrame();
  } while (t <= 1);
  float r = 0;
  // The grow phase ends exactly on the target, so the shrink normally runs.
  if (button->transform().localScale().x >= target.x) {
    do {
      r += engine().time().deltaTime() * speed;
      float z = button->transform().localScale().z;
      button->transform().setLocalScale(
          {smoothStep(target.x, start.x, r), smoothStep(target.y, start.y, r), z});
      co_await waitFrame();
    } while (r <= 1);
  }
  if (r >= 1) gate = true;
}

}  // namespace fletch
