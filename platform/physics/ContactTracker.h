// First contacts between colliders. After each step it reads Bullet's contact manifolds, keeps
// one entry per touching pair, and hands each pair that starts touching to the behaviours of
// its bodies' objects once the step is over.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/physics/Collision.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace fletch {

class Collider;
class GameObject;

using ContactSink = std::function<void(GameObject& bodyObject, const Collision& collision)>;

class ContactTracker {
 public:
  // Tags of Bullet objects (user index): a static collider's own object, or a body.
  static constexpr int kStaticTag = 1;
  static constexpr int kBodyTag = 2;

  explicit ContactTracker(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {}

  // Reads the pairs touching after the last step; those that just started are kept for
  // dispatch.
  void gather();
  // Hands out what gather() kept, skipping objects removed or switched off meanwhile. Returns
  // whether any behaviour was called (it may have moved, switched or removed anything).
  bool dispatch(const ContactSink& deliver);
  // Whether gather() kept contacts to hand out.
  bool pending() const { return !pending_.empty(); }

  // The collider behind a Bullet object; `childIndex` picks a body's part. Null if none.
  static Collider* colliderOf(const btCollisionObject* object, int childIndex);

 private:
  // Two colliders' ids, lower first.
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct TouchPoint {
    PairKey key;
    Collider* first;
    Collider* second;
    float distance;
    bool pushed;  // the solver applied an impulse at this point in the step
    glm::vec3 onFirst;
    glm::vec3 onSecond;
  };
  struct PendingContact {
    Ref<GameObject> bodyObject;
    Ref<Collider> self;
    Collision collision;
  };

  btCollisionDispatcher& dispatcher_;
  // Pairs touching after the last step, sorted; scratch buffers kept between steps.
  std::vector<PairKey> touching_;
  std::vector<PairKey> touchingNow_;
  std::vector<TouchPoint> points_;
  std::vector<PendingContact> pending_;
};

}  // namespace fletch
