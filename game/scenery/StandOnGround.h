// Keeps an archer's feet on the terrain under it: at the start and whenever its x changes (a
// step back), and when a ground is built under it, its y becomes the height of the highest terrain
// collider below that x. On a flat ground that changes nothing; on the curved ground it walks the
// hills.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class StandOnGround : public Behaviour {
  FLETCH_COMPONENT(StandOnGround)
 public:
  // Late, so that it sees the x every step and sequence of the frame has set, and after every
  // object's first step, when the curved ground has been built.
  void lateUpdate() override;
  void start() override;

  // Puts the object's feet on the terrain under it now.
  void standNow();

  // The height of the terrain top under world (x, z), or false when there is none.
  static bool groundHeightAt(float x, float z, float& height);

 private:
  bool stood_ = false;
  float stoodX_ = 0;
};

}  // namespace fletch
