// Keeps Bullet in step with the scene objects, which have no change hooks: before the steps of
// a frame (and before a ray cast) it reads every collider's and body's object (switched on,
// parent, pose, scale, layer) and brings Bullet up to date; after each step it writes dynamic
// bodies back to their objects. It holds the bodies and colliders of the world.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace fletch {

class Collider;
class DynamicsWorld;
class GameObject;
class Rigidbody;
struct ProjectSettings;

class TransformSync {
 public:
  TransformSync(DynamicsWorld& world, const ProjectSettings& settings);
  // Takes everything out of the Bullet world and unhooks the components from it.
  ~TransformSync();
  TransformSync(const TransformSync&) = delete;
  TransformSync& operator=(const TransformSync&) = delete;

  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);
  void refilter(Rigidbody& body);

  // Something changed that the next sync must see (or a behaviour may have changed anything).
  void markDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }

  // Brings Bullet up to date with every object.
  void syncAll();
  // Between steps of one frame only kinematic bodies can have moved (with a moving parent).
  void syncKinematic();
  // After a step: dynamic bodies' poses go back to their objects.
  void writeBack();
  // The world's gravity changed: every body takes it again.
  void gravityChanged();

 private:
  void syncCollider(Collider& c);
  void pushPose(Rigidbody& b);
  void detachFromBody(Collider& c);
  void removeStatic(Collider& c);
  // Takes a body out of the world until its compound shape is rebuilt.
  void invalidateShape(Rigidbody& b);
  void rebuildShape(Rigidbody& b);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  Rigidbody* bodyOn(const GameObject* object) const;
  void mapBody(Rigidbody& body);
  int filterGroup(int layer) const;
  int filterMask(int layer) const;

  DynamicsWorld& world_;
  const ProjectSettings& settings_;
  uint64_t nextColliderId_ = 1;
  bool dirty_ = true;

  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  // Sorted by object: looked up for every ancestor of every collider at each sync, and there
  // are few bodies, so a flat search beats hashing.
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyByObject_;
};

}  // namespace fletch
