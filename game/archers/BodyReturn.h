// How an archer's upper body goes back to angle 0 after a throw (or a cancelled aim): a wait,
// then eased back by smooth steps or snapped. Each archer has its own timing: the player (and
// the friend duel's right archer) waits 0.25 s and eases over a third of a second, the rival
// waits 1.5 s and snaps, the menu's demo archer waits 0.5 s and eases over half a second.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace fletch {

class BodyReturn {
 public:
  // The `resetBodyRotation` sequence: after `wait` seconds, turns `pivot` about z from where
  // it is back to 0 by smooth steps, `returnsPerSecond` of the whole way a second (3: a third
  // of a second), or at once for 0.
  static Sequence resetBodyRotation(Ref<GameObject> pivot, float wait, float returnsPerSecond);
};

}  // namespace fletch
