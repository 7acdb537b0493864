/*
 * Asks the scene once, at start, to remove the whole object after destroyDelay.
 */
#include "game/projectiles/QuickDestroy.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(QuickDestroy);

void QuickDestroy::start() {
  engine().scene().destroy(gameObject(), destroyDelay);
}

}  // namespace fletch
