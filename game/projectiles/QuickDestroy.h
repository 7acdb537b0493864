// Removes its object a fixed time after it starts (effects that clean up after themselves).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace fletch {

class QuickDestroy : public Behaviour {
  FLETCH_COMPONENT(QuickDestroy)
 public:
  void declareFields(Fields& f) override { f.add("destroyDelay", destroyDelay); }
  void start() override;

  float destroyDelay = 1.5f;  // seconds of scaled game time
};

}  // namespace fletch
