/*
 * Accepts or rejects Bullet's ray hits one at a time: each is traced back to its collider and
 * recorded only if that collider's layer bit is set.
 */
#include "platform/physics/LayerRayCallback.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"

namespace fletch {

LayerRayCallback::LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask,
                                   bool exact)
    : ClosestRayResultCallback(from, to), layerMask_(layerMask) {
  if (exact) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

btScalar LayerRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                           bool normalInWorld) {
  // For a compound (a body) Bullet passes the child's index as the "triangle" index.
  int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  Collider* c = ContactTracker::colliderOf(result.m_collisionObject, child);
  // Returning the unchanged fraction leaves the ray unclipped, so colliders behind a rejected one
  // can still be hit.
  if (!c) return m_closestHitFraction;
  uint32_t layer = uint32_t(c->gameObject().layer()) & 31u;
  if (!((layerMask_ >> layer) & 1u)) return m_closestHitFraction;
  // Bullet passes in hits no farther than the closest so far, so the last one accepted is the
  // nearest.
  collider_ = c;
  return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
}

}  // namespace fletch
