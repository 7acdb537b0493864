// Bullet's closest-hit ray callback, limited to colliders whose object is on one of the given
// layers, with the exact ray test (the default one stops about 2 mm short of a box face).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace fletch {

class Collider;

class LayerRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  // A ray from `from` to `to` (world), hitting layers whose bit is set in `layerMask`.
  // `exact` selects GJK's exact test; without it Bullet's default test is used.
  LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask,
                   bool exact = true);
  // Layers are checked per collider in addSingleResult: a body's children may differ.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override;
  // The nearest collider hit so far, or null.
  Collider* collider() const { return collider_; }

 private:
  uint32_t layerMask_;
  Collider* collider_ = nullptr;
};

}  // namespace fletch
