// The short grow-and-shrink pulse of a tapped 3D button, which closes a tap gate while it runs.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace fletch {

class ButtonPulse {
 public:
  // Grows the button's x and y scale to 1.1 times and back, each phase advancing by
  // frame time x `speed`; `gate` is false meanwhile and true again once the shrink is done.
  // Start it on the object that owns `gate`, so that it stops with that object.
  static Sequence pulse(Ref<GameObject> button, float speed, bool& gate);
};

}  // namespace fletch
