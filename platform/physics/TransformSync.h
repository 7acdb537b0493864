// Keeps Bullet in step with the scene objects, which have no change hooks: before the steps of
// a frame (and before a ray cast) it reads the colliders' and bodies' objects (switched on,
// parent, pose, scale, layer) that changed and brings Bullet up to date; after each step it
// writes dynamic bodies back to their objects. It holds the bodies and colliders of the world.
//
// Colliders are kept by the top object of their tree too: a tree whose stamp says nothing in
// it changed (the ground and its 180 tiles, most frames) is passed over without reading its
// colliders' objects.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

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

  // Something of `collider` changed that its object's stamps do not show (switched, resized):
  // the next sync reads it.
  void markChanged(Collider& collider);
  // Behaviours ran between two steps: the next step syncs first.
  void markDue() { due_ = true; }
  // Whether something waits for a sync before the next step.
  bool syncDue() const { return due_ || whole_; }

  // Brings Bullet up to date with every object.
  void syncAll();
  // Between steps of one frame only kinematic bodies can have moved (with a moving parent).
  void syncKinematic();
  // After a step: notes where the step left each dynamic body. Nothing reads the objects
  // between the steps of a frame unless a contact is handed out, so the poses go to the
  // objects only then, at the next sync and at the end of the frame's steps (writeBack).
  void noteStep();
  // Dynamic bodies' poses of the last step go back to their objects (nothing if none waits).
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
  // Regroups every collider by the top object of its tree.
  void rebuildTrees(uint64_t now);
  // The colliders whose objects changed since they were last read, in the order of colliders_.
  void collectChanged(uint64_t now);
  // The bodies in the world that the steps move (dynamic) or follow (kinematic), in the order
  // of bodies_; rebuilt when a body comes into the world or leaves it.
  void refreshStepLists();

  DynamicsWorld& world_;
  const ProjectSettings& settings_;
  uint64_t nextColliderId_ = 1;
  // The next sync reads every body and collider (the first one, and after a body went to NaN).
  bool whole_ = true;
  bool due_ = false;

  std::vector<Rigidbody*> bodies_;
  // In the order they came (so by id): the order Bullet hears of them in.
  std::vector<Collider*> colliders_;

  // The colliders under one top object, and the VisibleChanges count when they were last read.
  struct Tree {
    Ref<GameObject> top;
    const GameObject* topObject = nullptr;
    uint64_t readAt = 0;
    std::vector<Collider*> colliders;
  };
  std::vector<Tree> trees_;
  // Colliders added since the last sync, which no tree holds yet.
  bool treesLackNew_ = false;
  // Colliders to read at the next sync whatever their stamps say, each once (needsRead_).
  std::vector<Collider*> flagged_;
  std::vector<Collider*> changed_;                              // scratch
  std::vector<std::pair<const GameObject*, Collider*>> byTop_;  // scratch

  std::vector<Rigidbody*> dynamicInWorld_;
  std::vector<Rigidbody*> kinematicInWorld_;
  bool stepListsStale_ = true;
  // Where the last step with a finite pose left dynamicInWorld_[i], until written back.
  struct StepPose;
  std::vector<StepPose> stepPoses_;
  bool writePending_ = false;
  // Sorted by object: looked up for every ancestor of every collider at each sync, and there
  // are few bodies, so a flat search beats hashing.
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyByObject_;
};

}  // namespace fletch
