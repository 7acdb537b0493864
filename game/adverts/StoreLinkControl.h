// The control that opens the store link (the menu's "MORE GAMES"): shown only when the
// project names an app to promote, so that a project without adverts has no button that
// does nothing but log an error.
#pragma once

#include "platform/core/Behaviour.h"

namespace fletch {

class StoreLinkControl : public Behaviour {
  FLETCH_COMPONENT(StoreLinkControl)
 public:
  // Switches its object off when project.json sets no adverts.promotedStoreId.
  void awake() override;
};

}  // namespace fletch
