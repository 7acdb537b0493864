/*
 * Switches its object off in awake() when the project's promotedStoreId is empty, and otherwise
 * leaves it alone.
 */
#include "game/adverts/StoreLinkControl.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(StoreLinkControl);

void StoreLinkControl::awake() {
  if (engine().settings().adverts.promotedStoreId.empty()) gameObject().setActive(false);
}

}  // namespace fletch
