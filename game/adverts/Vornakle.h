// The store link: opens the store page of the promoted app (the promotedStoreId setting of
// project.json). A control in the scene calls it through its event list.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class Vornakle : public Behaviour {
  FLETCH_COMPONENT(Vornakle)
 public:
  // Event-list operation: "ObjectShowInPlayStore".
  void declareOperations(Operations& ops) override;

  void ObjectShowInPlayStore();
};

}  // namespace fletch
