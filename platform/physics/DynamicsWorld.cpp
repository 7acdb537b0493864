#include "platform/physics/DynamicsWorld.h"

#include <algorithm>

namespace fletch {

void DynamicsWorld::watch(btCollisionObject* object) {
  if (std::find(watched_.begin(), watched_.end(), object) == watched_.end())
    watched_.push_back(object);
}

void DynamicsWorld::forget(btCollisionObject* object) {
  watched_.erase(std::remove(watched_.begin(), watched_.end(), object), watched_.end());
}

void DynamicsWorld::updateAabbs() {
  if (getForceUpdateAllAabbs()) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  // Bullet's pass: in the order of the world's array, every awake object. Updating bounds
  // changes the broadphase's tree, so the order is kept exactly.
  awake_.clear();
  for (btCollisionObject* o : watched_)
    if (o->getWorldArrayIndex() >= 0 && o->isActive()) awake_.push_back(o);
  std::sort(awake_.begin(), awake_.end(),
            [](const btCollisionObject* a, const btCollisionObject* b) {
              return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
  for (btCollisionObject* o : awake_) updateSingleAabb(o);
}

}  // namespace fletch
