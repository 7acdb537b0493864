// Decides which broadphase pairs Bullet looks at: the layers' collision matrix, and only pairs
// with a dynamic side (static and kinematic objects never push each other).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace fletch {

class LayerPairFilter : public btOverlapFilterCallback {
 public:
  // True when the two proxies' layers collide and at least one is a dynamic body.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace fletch
