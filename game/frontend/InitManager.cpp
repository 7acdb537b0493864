/*
 * start() launches one sequence, which suspends itself for the wait and asks for the menu scene
 * when it resumes.
 */
#include "game/frontend/InitManager.h"

#include "game/match/GameNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(InitManager);

void InitManager::start() {
  startSequence(startUp(), "startUp");
}

Sequence InitManager::startUp() {
  co_await waitSeconds(0.5f);
  engine().loadScene(scenes::Menu);
}

}  // namespace fletch
