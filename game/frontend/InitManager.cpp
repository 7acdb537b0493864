#include "game/frontend/InitManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace fletch {

FLETCH_REGISTER(InitManager);

void InitManager::start() {
  startSequence(startUp(), "startUp");
}

Sequence InitManager::startUp() {
  co_await waitSeconds(0.5f);
  engine().loadScene("Menu");
}

}  // namespace fletch
