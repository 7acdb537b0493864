// Slides its object's main texture sideways at 0.4 x coef texture widths per second of scaled
// game time (drifting clouds); it stands still while the game is paused.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class SimpleScroller : public Behaviour {
  FLETCH_COMPONENT(SimpleScroller)
 public:
  void declareFields(Fields& f) override;
  void lateUpdate() override;

  // How far the texture has slid, in texture widths; it only grows.
  float offset = 0;
  float coef = 1;

 private:
  float damper = 0.4f;
};

}  // namespace fletch
