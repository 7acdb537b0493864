// Bullet's dynamics world with one per-step pass narrowed: the refresh of bounds. Bullet's own
// pass visits every collision object to skip those asleep; ours are the bodies (awake for good)
// and the static colliders (asleep for good, their bounds refreshed when their objects move),
// and a duel's ground alone is 180 of the latter. This pass visits only the awake objects it
// is told of, in Bullet's order, which is what Bullet's pass does with them.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace fletch {

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // An object that may be awake while in the world (a body); forgotten on `forget`.
  void watch(btCollisionObject* object);
  void forget(btCollisionObject* object);

  void updateAabbs() override;

 private:
  std::vector<btCollisionObject*> watched_;
  std::vector<btCollisionObject*> awake_;  // scratch, kept to save its allocation
};

}  // namespace fletch
