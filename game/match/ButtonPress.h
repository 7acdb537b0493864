// A tap on one of the 3D buttons counts only when the press began on that same button and is
// let go over it: a drag that started elsewhere and ends over RETRY presses nothing, and a
// press that slides off a button before it is let go is a change of mind.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class Input;

class ButtonPress {
 public:
  // Reads this frame's input; call it in every frame, whether or not taps are taken now, so
  // that no press is missed. Remembers the object under a press (the main camera's ray
  // through it). On a release (the first touch ended, else the mouse button let go), gives
  // the object under the release point when it is the one the press began on, else null;
  // `ray` and `hit` hold the release's ray and hit.
  GameObject* released(const Input& input, Ray& ray, RaycastHit& hit);

 private:
  Ref<GameObject> pressedOn_;
};

}  // namespace fletch
