// The start-up scene's script: half a second on the title, then the menu.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class InitManager : public Behaviour {
  FLETCH_COMPONENT(InitManager)
 public:
  void start() override;

 private:
  Sequence startUp();
};

}  // namespace fletch
