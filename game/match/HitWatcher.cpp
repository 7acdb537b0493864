/*
 * Calls onHit on each HitWatcher component of the struck object, in turn.
 */
#include "game/match/HitWatcher.h"

#include "platform/core/GameObject.h"

namespace fletch {

void HitWatcher::tell(const GameObject& object, const Hit& hit) {
  for (HitWatcher* watcher : object.getComponents<HitWatcher>()) watcher->onHit(hit);
}

}  // namespace fletch
