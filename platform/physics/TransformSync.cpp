#include "platform/physics/TransformSync.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/VisibleChanges.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fletch {

namespace {

// Thinner shapes (half extents, radius) would fold Bullet's collision margin inside out.
constexpr float kMinDimension = 1e-3f;

struct Pose {
  glm::vec3 pos{0.0f};
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// The pose of `object` in the space of `top`'s children (the world when `top` is null): the
// product of the local transforms from `object` up to, not including, `top`. Computed the same
// way everywhere, so that an unmoved object always compares equal to what was synced.
Pose chainPose(const GameObject& object, const GameObject* top) {
  Pose p;
  for (const GameObject* a = &object; a && a != top; a = a->parent()) {
    const Transform& t = a->transform();
    p.pos = t.localPosition() + t.localRotation() * (t.localScale() * p.pos);
    p.rot = t.localRotation() * p.rot;
    p.scale = t.localScale() * p.scale;
  }
  return p;
}

// The newest change stamp on the object and its parents: nothing the sync reads of it (its
// pose, switches, parent, layer, colliders switched on) is newer than this.
uint64_t chainStamp(const GameObject& object) {
  uint64_t s = 0;
  for (const GameObject* a = &object; a; a = a->parent()) s = std::max(s, a->changeStamp());
  return s;
}

const GameObject* topOf(const GameObject& object) {
  const GameObject* a = &object;
  while (a->parent()) a = a->parent();
  return a;
}

bool isFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isFinite(const Pose& p) {
  return isFinite(p.pos) && isFinite(p.scale) && std::isfinite(p.rot.w) && std::isfinite(p.rot.x) &&
         std::isfinite(p.rot.y) && std::isfinite(p.rot.z);
}

bool byObject(const std::pair<const GameObject*, Rigidbody*>& e, const GameObject* o) {
  return std::less<const GameObject*>()(e.first, o);
}

}  // namespace

struct TransformSync::StepPose {
  btTransform pose;
  bool waiting = false;
};

TransformSync::TransformSync(DynamicsWorld& world, const ProjectSettings& settings)
    : world_(world), settings_(settings) {}

TransformSync::~TransformSync() {
  // The objects may be going too: poses still waiting are dropped, not written.
  writePending_ = false;
  for (Collider* c : colliders_) {
    removeStatic(*c);
    c->body_ = nullptr;
    c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    removeBody(*b);
    b->parts_.clear();
    b->world_ = nullptr;
  }
}

// --- Registration ---

// A new body is read at the next sync (it was never read); a body added to an object already
// there stamps that object, so the colliders below it are read again too.
void TransformSync::add(Rigidbody& body) {
  bodies_.push_back(&body);
  // A second body on the same object is ignored (the first one keeps it).
  if (!bodyOn(&body.gameObject())) mapBody(body);
  due_ = true;
}

void TransformSync::remove(Rigidbody& body) {
  // Its object may be going: a pose of it still waiting is dropped, the others written.
  if (writePending_) {
    for (size_t i = 0; i < dynamicInWorld_.size(); ++i)
      if (dynamicInWorld_[i] == &body) stepPoses_[i].waiting = false;
    writeBack();
  }
  removeBody(body);
  // Its colliders find their new place (another body, or static) at the next sync.
  for (Collider* c : body.parts_) {
    c->body_ = nullptr;
    markChanged(*c);
  }
  body.parts_.clear();
  body.shapeDirty_ = true;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  if (bodyOn(&body.gameObject()) == &body) {
    const GameObject* key = &body.gameObject();
    bodyByObject_.erase(std::find_if(bodyByObject_.begin(), bodyByObject_.end(),
                                     [key](const auto& e) { return e.first == key; }));
    for (Rigidbody* other : bodies_)
      if (&other->gameObject() == key) {
        mapBody(*other);
        // It takes the object over: read it again, whatever its object's stamps say.
        other->syncedAt_ = 0;
        break;
      }
  }
  body.world_ = nullptr;
  due_ = true;
}

void TransformSync::add(Collider& collider) {
  collider.id_ = nextColliderId_++;
  colliders_.push_back(&collider);
  markChanged(collider);
  treesLackNew_ = true;
}

void TransformSync::remove(Collider& collider) {
  removeStatic(collider);
  detachFromBody(collider);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
  if (collider.needsRead_)
    flagged_.erase(std::remove(flagged_.begin(), flagged_.end(), &collider), flagged_.end());
  collider.needsRead_ = false;
  for (Tree& t : trees_)
    t.colliders.erase(std::remove(t.colliders.begin(), t.colliders.end(), &collider),
                      t.colliders.end());
  collider.world_ = nullptr;
  // Its body, if it had one, is rebuilt without it.
  due_ = true;
}

void TransformSync::markChanged(Collider& collider) {
  if (!collider.needsRead_) {
    collider.needsRead_ = true;
    flagged_.push_back(&collider);
  }
  due_ = true;
}

void TransformSync::refilter(Rigidbody& body) {
  if (!body.inWorld_) return;
  removeBody(body);
  addBody(body);
}

void TransformSync::gravityChanged() {
  for (Rigidbody* b : bodies_) b->applyProperties();
}

Rigidbody* TransformSync::bodyOn(const GameObject* object) const {
  auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), object, byObject);
  return it != bodyByObject_.end() && it->first == object ? it->second : nullptr;
}

void TransformSync::mapBody(Rigidbody& body) {
  const GameObject* key = &body.gameObject();
  auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), key, byObject);
  bodyByObject_.insert(it, {key, &body});
}

int TransformSync::filterGroup(int layer) const {
  return int(1u << (layer & 31));
}
int TransformSync::filterMask(int layer) const {
  return int(settings_.collisionMasks[layer & 31]);
}

// --- Bodies and shapes in Bullet ---

void TransformSync::addBody(Rigidbody& b) {
  if (b.inWorld_) return;
  // The step lists change: what waits for them goes out first.
  writeBack();
  btRigidBody* rb = b.body_.get();
  b.applyProperties();
  int layer = b.gameObject().layer();
  world_.addRigidBody(rb, filterGroup(layer), filterMask(layer));
  // Bullet puts mass-0 (kinematic) bodies to sleep on adding them; ours stay awake.
  rb->forceActivationState(DISABLE_DEACTIVATION);
  stepListsStale_ = true;
  b.inWorld_ = true;
  b.addedLayer_ = layer;
  b.addedKinematic_ = b.isKinematic_;
}

void TransformSync::removeBody(Rigidbody& b) {
  if (!b.inWorld_) return;
  writeBack();
  world_.removeRigidBody(b.body_.get());
  stepListsStale_ = true;
  b.inWorld_ = false;
}

void TransformSync::invalidateShape(Rigidbody& b) {
  // Out of the world first: the old compound may point at a shape about to be replaced.
  removeBody(b);
  b.shapeDirty_ = true;
}

void TransformSync::rebuildShape(Rigidbody& b) {
  auto compound = std::make_unique<btCompoundShape>();
  // Child i is parts_[i]: contacts and ray hits name the collider by that index.
  for (Collider* c : b.parts_)
    compound->addChildShape(toBt(c->partPos_, c->partRot_), c->shape_.get());
  b.body_->setCollisionShape(compound.get());
  b.compound_ = std::move(compound);
  b.shapeDirty_ = false;
  b.applyProperties();
}

void TransformSync::removeStatic(Collider& c) {
  if (!c.objectInWorld_) return;
  world_.removeCollisionObject(c.object_.get());
  c.objectInWorld_ = false;
}

void TransformSync::detachFromBody(Collider& c) {
  if (!c.body_) return;
  Rigidbody& b = *c.body_;
  b.parts_.erase(std::remove(b.parts_.begin(), b.parts_.end(), &c), b.parts_.end());
  invalidateShape(b);
  c.body_ = nullptr;
}

void TransformSync::pushPose(Rigidbody& b) {
  if (b.worldPos_ == b.syncedPos_ && b.worldRot_ == b.syncedRot_) return;
  btRigidBody* rb = b.body_.get();
  btTransform t = toBt(b.worldPos_, b.worldRot_);
  // Setting the interpolation transform too keeps Bullet from deriving a velocity from the
  // jump: a kinematic body moved by code must not hit what it touches at 1 m per step.
  rb->setWorldTransform(t);
  rb->setInterpolationWorldTransform(t);
  if (b.isKinematic_) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  world_.updateSingleAabb(rb);
  b.syncedPos_ = b.worldPos_;
  b.syncedRot_ = b.worldRot_;
}

// --- From the objects to Bullet ---

void TransformSync::syncAll() {
  // Only objects that changed since they were last read are read again: by their stamps, or
  // flagged for what the stamps do not show (a collider added, switched or resized, a body's
  // colliders when it goes, a body taking an object over). A new body was never read.
  writeBack();
  const bool whole = whole_;
  whole_ = false;
  due_ = false;
  const uint64_t now = VisibleChanges::count();
  for (Rigidbody* b : bodies_) {
    const GameObject& o = b->gameObject();
    if (!whole && b->syncedAt_ != 0 && chainStamp(o) <= b->syncedAt_) continue;
    b->syncedAt_ = now;
    b->live_ = o.activeInHierarchy() && bodyOn(&o) == b;
    if (!b->live_) continue;
    Pose p = chainPose(o, nullptr);
    // An object moved to NaN by a script stays out of the world rather than poison it.
    b->live_ = isFinite(p);
    b->worldPos_ = p.pos;
    b->worldRot_ = p.rot;
    b->worldScale_ = p.scale;
  }
  if (whole) {
    for (Collider* c : flagged_) c->needsRead_ = false;
    flagged_.clear();
    for (Collider* c : colliders_) {
      c->syncedAt_ = now;
      syncCollider(*c);
    }
    rebuildTrees(now);
  } else {
    collectChanged(now);
    for (Collider* c : changed_) {
      c->syncedAt_ = now;
      syncCollider(*c);
    }
    // Every tree was looked through above and the new colliders were read: the regrouped
    // trees are up to date as of now.
    if (treesLackNew_) rebuildTrees(now);
  }
  treesLackNew_ = false;
  for (Rigidbody* b : bodies_) {
    if (!b->live_) {
      removeBody(*b);
      continue;
    }
    if (b->inWorld_ &&
        (b->addedLayer_ != b->gameObject().layer() || b->addedKinematic_ != b->isKinematic_))
      removeBody(*b);
    if (b->shapeDirty_) {
      removeBody(*b);
      rebuildShape(*b);
    }
    // A kinematic body with no collider switched on (a pinned projectile) can neither touch
    // nor be hit: Bullet would still move it every step for nothing, so it stays out until a
    // collider comes back or it turns dynamic.
    if (b->isKinematic_ && b->parts_.empty()) {
      removeBody(*b);
      continue;
    }
    if (b->inWorld_) {
      pushPose(*b);
      continue;
    }
    btTransform t = toBt(b->worldPos_, b->worldRot_);
    b->body_->setWorldTransform(t);
    b->body_->setInterpolationWorldTransform(t);
    b->syncedPos_ = b->worldPos_;
    b->syncedRot_ = b->worldRot_;
    addBody(*b);
  }
}

void TransformSync::rebuildTrees(uint64_t now) {
  byTop_.clear();
  for (Collider* c : colliders_) byTop_.emplace_back(topOf(c->gameObject()), c);
  // By tree, and within a tree in the order of colliders_.
  std::stable_sort(byTop_.begin(), byTop_.end(), [](const auto& x, const auto& y) {
    return std::less<const GameObject*>()(x.first, y.first);
  });
  trees_.clear();
  for (const auto& [top, c] : byTop_) {
    if (trees_.empty() || trees_.back().topObject != top) {
      Tree t;
      t.top = Ref<GameObject>(const_cast<GameObject*>(top));
      t.topObject = top;
      t.readAt = now;
      trees_.push_back(std::move(t));
    }
    trees_.back().colliders.push_back(c);
  }
}

// What the sync before trees did by reading every collider's chain of stamps: a collider is
// read again when a stamp on its chain is newer than its last read. Its chain lies in its
// tree, so a tree whose top says nothing below it is newer than the tree's last look holds no
// such collider. A tree whose top has gone, or whose colliders moved to another tree, is read
// through and the trees regrouped (trees left alone keep their colliders' standing).
void TransformSync::collectChanged(uint64_t now) {
  changed_.clear();
  bool regroup = false;
  for (Tree& t : trees_) {
    const GameObject* top = t.top.get();
    if (top && top->treeStamp() <= t.readAt) continue;
    t.readAt = now;
    for (Collider* c : t.colliders) {
      if (chainStamp(c->gameObject()) > c->syncedAt_) changed_.push_back(c);
      if (!top || topOf(c->gameObject()) != top) regroup = true;
    }
  }
  if (regroup) rebuildTrees(now);
  // And those changed in ways no stamp shows, or new.
  for (Collider* c : flagged_) {
    c->needsRead_ = false;
    changed_.push_back(c);
  }
  flagged_.clear();
  // Bullet hears of them in the order of colliders_ (the order of ids), as a whole sync does.
  std::sort(changed_.begin(), changed_.end(),
            [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
}

void TransformSync::refreshStepLists() {
  if (!stepListsStale_) return;
  // The poses waiting are by place in the old lists.
  writeBack();
  dynamicInWorld_.clear();
  kinematicInWorld_.clear();
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    (b->isKinematic_ ? kinematicInWorld_ : dynamicInWorld_).push_back(b);
  }
  stepListsStale_ = false;
}

void TransformSync::syncKinematic() {
  refreshStepLists();
  // A kinematic body may hang below a dynamic one.
  if (!kinematicInWorld_.empty()) writeBack();
  const uint64_t now = VisibleChanges::count();
  for (Rigidbody* b : kinematicInWorld_) {
    if (!b->inWorld_ || !b->isKinematic_) continue;
    if (b->syncedAt_ != 0 && chainStamp(b->gameObject()) <= b->syncedAt_) continue;
    b->syncedAt_ = now;
    Pose p = chainPose(b->gameObject(), nullptr);
    if (!isFinite(p)) {
      whole_ = true;  // the next sync, read whole, takes it out
      continue;
    }
    b->worldPos_ = p.pos;
    b->worldRot_ = p.rot;
    pushPose(*b);
  }
}

void TransformSync::syncCollider(Collider& c) {
  const GameObject& o = c.gameObject();
  if (!c.enabled() || !o.activeInHierarchy()) {
    removeStatic(c);
    detachFromBody(c);
    return;
  }
  Rigidbody* owner = nullptr;
  for (const GameObject* a = &o; a && !owner; a = a->parent()) owner = bodyOn(a);
  if (owner && !owner->live_) {
    removeStatic(c);
    detachFromBody(c);
    return;
  }

  if (owner) {
    // Part of a body: where it sits in the body's (unscaled) frame.
    removeStatic(c);
    Pose rel = chainPose(o, &owner->gameObject());
    glm::vec3 scale = owner->worldScale_ * rel.scale;
    glm::vec3 pos = owner->worldScale_ * (rel.pos + rel.rot * (rel.scale * c.center_));
    glm::vec3 dims = glm::max(c.scaledDimensions(scale), glm::vec3(kMinDimension));
    if (!isFinite(pos) || !isFinite(dims) || !isFinite(rel)) {
      detachFromBody(c);
      return;
    }
    if (c.body_ != owner) {
      detachFromBody(c);
      owner->parts_.push_back(&c);
      c.body_ = owner;
      invalidateShape(*owner);
    }
    if (dims != c.dims_) {
      invalidateShape(*owner);
      c.shape_ = c.makeShape(dims);
      c.dims_ = dims;
    }
    if (pos != c.partPos_ || rel.rot != c.partRot_) {
      invalidateShape(*owner);
      c.partPos_ = pos;
      c.partRot_ = rel.rot;
    }
    return;
  }

  // Static: its own collision object, following the object.
  detachFromBody(c);
  Pose w = chainPose(o, nullptr);
  glm::vec3 pos = w.pos + w.rot * (w.scale * c.center_);
  glm::vec3 dims = glm::max(c.scaledDimensions(w.scale), glm::vec3(kMinDimension));
  if (!isFinite(w) || !isFinite(pos) || !isFinite(dims)) {
    removeStatic(c);
    return;
  }
  int layer = o.layer();
  if (dims != c.dims_) {
    removeStatic(c);
    c.shape_ = c.makeShape(dims);
    c.dims_ = dims;
    if (c.object_) c.object_->setCollisionShape(c.shape_.get());
  }
  if (!c.object_) {
    c.object_ = std::make_unique<btCollisionObject>();
    c.object_->setCollisionShape(c.shape_.get());
    c.object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    c.object_->setUserPointer(&c);
    c.object_->setUserIndex(ContactTracker::kStaticTag);
    // Asleep, so that the world's per-step passes skip it (its bounds change only when it is
    // pushed, below); it stays so while in the world.
    c.object_->forceActivationState(ISLAND_SLEEPING);
  }
  if (c.objectInWorld_ && layer != c.objectLayer_) removeStatic(c);
  if (!c.objectInWorld_) {
    c.object_->setWorldTransform(toBt(pos, w.rot));
    world_.addCollisionObject(c.object_.get(), filterGroup(layer), filterMask(layer));
    c.objectInWorld_ = true;
    c.objectLayer_ = layer;
    c.objectPos_ = pos;
    c.objectRot_ = w.rot;
    return;
  }
  if (pos != c.objectPos_ || w.rot != c.objectRot_) {
    c.object_->setWorldTransform(toBt(pos, w.rot));
    world_.updateSingleAabb(c.object_.get());
    c.objectPos_ = pos;
    c.objectRot_ = w.rot;
  }
}

// --- From Bullet back to the objects ---

void TransformSync::noteStep() {
  refreshStepLists();
  stepPoses_.resize(dynamicInWorld_.size());
  for (size_t i = 0; i < dynamicInWorld_.size(); ++i) {
    const Rigidbody* b = dynamicInWorld_[i];
    if (!b->inWorld_ || b->isKinematic_) continue;
    const btTransform& t = b->body_->getWorldTransform();
    // A body gone to NaN keeps the last finite pose it had.
    if (!isFinite(toGlm(t.getOrigin()))) continue;
    stepPoses_[i].pose = t;
    stepPoses_[i].waiting = true;
    writePending_ = true;
  }
}

// Writing a step's pose late, or the last of several steps only, leaves the objects as writing
// after every step would: a write sets the pose outright, and nothing read them in between.
void TransformSync::writeBack() {
  if (!writePending_) return;
  writePending_ = false;
  for (size_t i = 0; i < dynamicInWorld_.size(); ++i) {
    if (!stepPoses_[i].waiting) continue;
    stepPoses_[i].waiting = false;
    Rigidbody* b = dynamicInWorld_[i];
    GameObject& o = b->gameObject();
    const btTransform& t = stepPoses_[i].pose;
    o.transform().setPosition(toGlm(t.getOrigin()));
    o.transform().setRotation(toGlm(t.getRotation()));
    // Remember what the object now says, so that only a move by code counts as one.
    Pose p = chainPose(o, nullptr);
    b->worldPos_ = b->syncedPos_ = p.pos;
    b->worldRot_ = b->syncedRot_ = p.rot;
  }
}

}  // namespace fletch
