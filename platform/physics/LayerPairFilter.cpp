#include "platform/physics/LayerPairFilter.h"

namespace fletch {

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  // Group is the layer's bit, mask the layers it collides with.
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (!oa || !ob) return true;
  return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

}  // namespace fletch
