// The physics world (Bullet): bodies, colliders, the fixed step, contacts and ray casts.
//
// Objects have no change hooks, so the world compares: before the steps of a frame (and before
// a ray cast) it reads every collider's and body's object (switched on, parent, pose, scale,
// layer) and brings Bullet up to date; after each step it writes dynamic bodies back to their
// objects. Contacts are gathered after a step, one entry per collider pair, and handed out once
// the step is over, so behaviours may remove objects or change bodies inside the callback.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ray.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace fletch {

class Collider;
class GameObject;
class Rigidbody;
struct ProjectSettings;

using ContactSink = std::function<void(GameObject& bodyObject, const Collision& collision)>;

class PhysicsWorld {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
  // Most game time one frame may simulate, seconds: a stall must not make the next frame slower.
  static constexpr float kMaxStepsTime = 0.25f;
  // Tags of Bullet objects (user index): a static collider's own object, or a body.
  static constexpr int kStaticTag = 1;
  static constexpr int kBodyTag = 2;

  explicit PhysicsWorld(const ProjectSettings& settings);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Runs as many fixed steps of `fixedStep` seconds (typically 0.002) as `scaledDt` (the
  // frame's scaled time, typically 1/60, 0 when paused) allows, carrying the remainder; after
  // each step every new contact goes to `deliver`.
  void simulate(float scaledDt, float fixedStep, const ContactSink& deliver);

  // World gravity, units per second squared; (0, -9.81, 0) by default.
  glm::vec3 gravity() const { return gravity_; }
  void setGravity(glm::vec3 gravity);

  // The nearest collider on the ray within `maxDistance` world units (unlimited by default)
  // whose object's layer is in `layerMask` (bit i = layer i). Fills `hit` and returns true, or
  // returns false and leaves `hit` alone. Colliders the ray starts inside are not hit.
  bool raycast(const Ray& ray, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = kAllLayers);

  // Fixed steps run so far.
  uint64_t stepCount() const { return stepCount_; }

  // --- The components' side ---
  // A body or collider joins the world (from attached()); Bullet hears of it at the next sync.
  void add(Rigidbody& body);
  // It leaves the world for good (from detached() or its destructor).
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);
  // Something changed (a switch, a size) that the next step or ray cast must see.
  void markDirty() { dirty_ = true; }
  // Puts a body in again so that the broadphase sees its new kind (dynamic or kinematic).
  void refilter(Rigidbody& body);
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
    glm::vec3 onFirst;
    glm::vec3 onSecond;
  };
  struct PendingContact {
    Ref<GameObject> bodyObject;
    Ref<Collider> self;
    Collision collision;
  };

  // Brings Bullet up to date with every object.
  void syncAll();
  // Between steps of one frame only kinematic bodies can have moved (with a moving parent).
  void syncKinematic();
  void syncCollider(Collider& c);
  void pushPose(Rigidbody& b);
  void detachFromBody(Collider& c);
  void removeStatic(Collider& c);
  // Takes a body out of the world until its compound shape is rebuilt.
  void invalidateShape(Rigidbody& b);
  void rebuildShape(Rigidbody& b);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void writeBack();
  void gatherContacts();
  void dispatch(const ContactSink& deliver);
  Rigidbody* bodyOn(const GameObject* object) const;
  void mapBody(Rigidbody& body);
  int filterGroup(int layer) const;
  int filterMask(int layer) const;

  const ProjectSettings& settings_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  glm::vec3 gravity_ = kDefaultGravity;
  double accumulator_ = 0;
  uint64_t stepCount_ = 0;
  uint64_t nextColliderId_ = 1;
  bool dirty_ = true;

  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  // Sorted by object: looked up for every ancestor of every collider at each sync, and there
  // are few bodies, so a flat search beats hashing.
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyByObject_;

  // Pairs touching after the last step, sorted; scratch buffers kept between steps.
  std::vector<PairKey> touching_;
  std::vector<PairKey> touchingNow_;
  std::vector<TouchPoint> points_;
  std::vector<PendingContact> pending_;
};

}  // namespace fletch
