#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/ScriptError.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerPairFilter.h"
#include "platform/physics/LayerRayCallback.h"
#include "platform/physics/Rigidbody.h"

namespace fletch {

namespace {

// A pair starts touching when its closest points are this near, world units; it then stays
// touching while Bullet keeps any contact point for it (within about 2 cm), so that a resting
// body whose contact jitters around zero does not touch "again".
constexpr float kTouchDistance = 1e-3f;
// Thinner shapes (half extents, radius) would fold Bullet's collision margin inside out.
constexpr float kMinDimension = 1e-3f;
// A frame's time is rarely a whole number of steps (1/60 s is 8.33 steps of 0.002 s), and
// summed float steps do not land exactly on it: this share of a step counts as a whole one.
constexpr double kStepTolerance = 1e-4;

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

bool isFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isFinite(const Pose& p) {
  return isFinite(p.pos) && isFinite(p.scale) && std::isfinite(p.rot.w) && std::isfinite(p.rot.x) &&
         std::isfinite(p.rot.y) && std::isfinite(p.rot.z);
}

bool isLive(const Collider* c) {
  return c && c->enabled() && c->gameObject().activeInHierarchy();
}

}  // namespace

PhysicsWorld::PhysicsWorld(const ProjectSettings& settings) : settings_(settings) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<LayerPairFilter>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(toBt(gravity_));
  // Bullet corrects shallow overlaps by adding velocity (0.2 × depth / step), which at 2 ms
  // steps makes a box landing at 4 m/s hop off again; split impulses move it out instead.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Static colliders move only when their objects do, and their bounds are updated then:
  // no need to refresh them all every step.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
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

void PhysicsWorld::add(Rigidbody& body) {
  body.world_ = this;
  bodies_.push_back(&body);
  // A second body on the same object is ignored (the first one keeps it).
  if (!bodyOn(&body.gameObject())) mapBody(body);
  dirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& body) {
  removeBody(body);
  // Its colliders find their new place (another body, or static) at the next sync.
  for (Collider* c : body.parts_) c->body_ = nullptr;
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
        break;
      }
  }
  body.world_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::add(Collider& collider) {
  collider.world_ = this;
  collider.id_ = nextColliderId_++;
  colliders_.push_back(&collider);
  dirty_ = true;
}

void PhysicsWorld::remove(Collider& collider) {
  removeStatic(collider);
  detachFromBody(collider);
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
  collider.world_ = nullptr;
  dirty_ = true;
}

void PhysicsWorld::refilter(Rigidbody& body) {
  if (!body.inWorld_) return;
  removeBody(body);
  addBody(body);
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  if (!isFinite(gravity)) throw ScriptError("gravity is not a finite vector");
  gravity_ = gravity;
  world_->setGravity(toBt(gravity));
  for (Rigidbody* b : bodies_) b->applyProperties();
}

Rigidbody* PhysicsWorld::bodyOn(const GameObject* object) const {
  auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), object,
                             [](const auto& e, const GameObject* o) {
                               return std::less<const GameObject*>()(e.first, o);
                             });
  return it != bodyByObject_.end() && it->first == object ? it->second : nullptr;
}

void PhysicsWorld::mapBody(Rigidbody& body) {
  const GameObject* key = &body.gameObject();
  auto it = std::lower_bound(bodyByObject_.begin(), bodyByObject_.end(), key,
                             [](const auto& e, const GameObject* o) {
                               return std::less<const GameObject*>()(e.first, o);
                             });
  bodyByObject_.insert(it, {key, &body});
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kStaticTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyTag) {
    auto* b = static_cast<Rigidbody*>(object->getUserPointer());
    if (childIndex >= 0 && size_t(childIndex) < b->parts_.size()) return b->parts_[childIndex];
  }
  return nullptr;
}

int PhysicsWorld::filterGroup(int layer) const {
  return int(1u << (layer & 31));
}
int PhysicsWorld::filterMask(int layer) const {
  return int(settings_.collisionMasks[layer & 31]);
}

// --- Bodies and shapes in Bullet ---

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.inWorld_) return;
  btRigidBody* rb = b.body_.get();
  b.applyProperties();
  int layer = b.gameObject().layer();
  world_->addRigidBody(rb, filterGroup(layer), filterMask(layer));
  // Bullet puts mass-0 (kinematic) bodies to sleep on adding them; ours stay awake.
  rb->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld_ = true;
  b.addedLayer_ = layer;
  b.addedKinematic_ = b.isKinematic_;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  if (!b.inWorld_) return;
  world_->removeRigidBody(b.body_.get());
  b.inWorld_ = false;
}

void PhysicsWorld::invalidateShape(Rigidbody& b) {
  // Out of the world first: the old compound may point at a shape about to be replaced.
  removeBody(b);
  b.shapeDirty_ = true;
}

void PhysicsWorld::rebuildShape(Rigidbody& b) {
  auto compound = std::make_unique<btCompoundShape>();
  // Child i is parts_[i]: contacts and ray hits name the collider by that index.
  for (Collider* c : b.parts_)
    compound->addChildShape(toBt(c->partPos_, c->partRot_), c->shape_.get());
  b.body_->setCollisionShape(compound.get());
  b.compound_ = std::move(compound);
  b.shapeDirty_ = false;
  b.applyProperties();
}

void PhysicsWorld::removeStatic(Collider& c) {
  if (!c.objectInWorld_) return;
  world_->removeCollisionObject(c.object_.get());
  c.objectInWorld_ = false;
}

void PhysicsWorld::detachFromBody(Collider& c) {
  if (!c.body_) return;
  Rigidbody& b = *c.body_;
  b.parts_.erase(std::remove(b.parts_.begin(), b.parts_.end(), &c), b.parts_.end());
  invalidateShape(b);
  c.body_ = nullptr;
}

void PhysicsWorld::pushPose(Rigidbody& b) {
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
  world_->updateSingleAabb(rb);
  b.syncedPos_ = b.worldPos_;
  b.syncedRot_ = b.worldRot_;
}

// --- Sync from the objects ---

void PhysicsWorld::syncAll() {
  dirty_ = false;
  for (Rigidbody* b : bodies_) {
    const GameObject& o = b->gameObject();
    b->live_ = o.activeInHierarchy() && bodyOn(&o) == b;
    if (!b->live_) continue;
    Pose p = chainPose(o, nullptr);
    // An object moved to NaN by a script stays out of the world rather than poison it.
    b->live_ = isFinite(p);
    b->worldPos_ = p.pos;
    b->worldRot_ = p.rot;
    b->worldScale_ = p.scale;
  }
  for (Collider* c : colliders_) syncCollider(*c);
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

void PhysicsWorld::syncKinematic() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_ || !b->isKinematic_) continue;
    Pose p = chainPose(b->gameObject(), nullptr);
    if (!isFinite(p)) {
      dirty_ = true;  // the next full sync takes it out
      continue;
    }
    b->worldPos_ = p.pos;
    b->worldRot_ = p.rot;
    pushPose(*b);
  }
}

void PhysicsWorld::syncCollider(Collider& c) {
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
    c.object_->setUserIndex(kStaticTag);
    // Asleep, so that the world skips its bounds each step (they change only when pushed).
    c.object_->forceActivationState(ISLAND_SLEEPING);
  }
  if (c.objectInWorld_ && layer != c.objectLayer_) removeStatic(c);
  if (!c.objectInWorld_) {
    c.object_->setWorldTransform(toBt(pos, w.rot));
    world_->addCollisionObject(c.object_.get(), filterGroup(layer), filterMask(layer));
    c.objectInWorld_ = true;
    c.objectLayer_ = layer;
    c.objectPos_ = pos;
    c.objectRot_ = w.rot;
    return;
  }
  if (pos != c.objectPos_ || w.rot != c.objectRot_) {
    c.object_->setWorldTransform(toBt(pos, w.rot));
    world_->updateSingleAabb(c.object_.get());
    c.objectPos_ = pos;
    c.objectRot_ = w.rot;
  }
}

// --- The step ---

void PhysicsWorld::simulate(float scaledDt, float fixedStep, const ContactSink& deliver) {
  // Paused (time scale 0): no step at all.
  if (!(scaledDt > 0.0f) || !(fixedStep > 0.0f)) return;
  accumulator_ += scaledDt;
  long due = long(std::floor(accumulator_ / fixedStep + kStepTolerance));
  if (due <= 0) return;
  long cap = std::max(1L, long(kMaxStepsTime / fixedStep + kStepTolerance));
  if (due > cap) {
    // Drop the time we cannot catch up on rather than fall further behind.
    due = cap;
    accumulator_ = double(cap) * fixedStep;
  }
  for (long i = 0; i < due; ++i) {
    // Scripts ran before the first step; between steps only contact callbacks can change
    // things (they set dirty_), and kinematic bodies can follow a moving parent.
    if (i == 0 || dirty_) {
      syncAll();
    } else {
      syncKinematic();
    }
    accumulator_ -= fixedStep;
    // Exactly one fixed step per call.
    world_->stepSimulation(fixedStep, 0, fixedStep);
    ++stepCount_;
    writeBack();
    gatherContacts();
    dispatch(deliver);
  }
  accumulator_ = std::max(accumulator_, 0.0);
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_ || b->isKinematic_) continue;
    GameObject& o = b->gameObject();
    const btTransform& t = b->body_->getWorldTransform();
    if (!isFinite(toGlm(t.getOrigin()))) continue;
    o.transform().setPosition(toGlm(t.getOrigin()));
    o.transform().setRotation(toGlm(t.getRotation()));
    // Remember what the object now says, so that only a move by code counts as one.
    Pose p = chainPose(o, nullptr);
    b->worldPos_ = b->syncedPos_ = p.pos;
    b->worldRot_ = b->syncedRot_ = p.rot;
  }
}

void PhysicsWorld::gatherContacts() {
  points_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    // The points as the step's collision pass found them, before the solver pushed the pair
    // apart: a fast projectile that bounces off within one step has touched all the same.
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* ca = colliderOf(a, p.m_index0);
      Collider* cb = colliderOf(b, p.m_index1);
      if (!ca || !cb || ca == cb) continue;
      bool swap = cb->id_ < ca->id_;
      TouchPoint tp;
      tp.first = swap ? cb : ca;
      tp.second = swap ? ca : cb;
      tp.key = {tp.first->id_, tp.second->id_};
      tp.distance = p.getDistance();
      glm::vec3 onA = toGlm(p.getPositionWorldOnA());
      glm::vec3 onB = toGlm(p.getPositionWorldOnB());
      tp.onFirst = swap ? onB : onA;
      tp.onSecond = swap ? onA : onB;
      points_.push_back(tp);
    }
  }
  std::stable_sort(points_.begin(), points_.end(),
                   [](const TouchPoint& x, const TouchPoint& y) { return x.key < y.key; });

  touchingNow_.clear();
  pending_.clear();
  for (size_t i = 0; i < points_.size();) {
    size_t end = i;
    float deepest = points_[i].distance;
    while (end < points_.size() && points_[end].key == points_[i].key) {
      deepest = std::min(deepest, points_[end].distance);
      ++end;
    }
    const PairKey key = points_[i].key;
    bool was = std::binary_search(touching_.begin(), touching_.end(), key);
    if (was || deepest <= kTouchDistance) {
      touchingNow_.push_back(key);
      if (!was) {
        std::stable_sort(
            points_.begin() + long(i), points_.begin() + long(end),
            [](const TouchPoint& x, const TouchPoint& y) { return x.distance < y.distance; });
        // Each side that is a body hears of the other collider, with points on its surface.
        for (int side = 0; side < 2; ++side) {
          Collider* self = side == 0 ? points_[i].first : points_[i].second;
          Collider* other = side == 0 ? points_[i].second : points_[i].first;
          if (!self->body_) continue;
          PendingContact pc;
          pc.bodyObject = Ref<GameObject>(&self->body_->gameObject());
          pc.self = Ref<Collider>(self);
          pc.collision.gameObject = Ref<GameObject>(&other->gameObject());
          pc.collision.tag = other->gameObject().tag();
          pc.collision.collider = Ref<Collider>(other);
          for (size_t k = i; k < end; ++k)
            pc.collision.contacts.push_back(side == 0 ? points_[k].onSecond : points_[k].onFirst);
          pending_.push_back(std::move(pc));
        }
      }
    }
    i = end;
  }
  // Keys were visited in order, so the new set is sorted too.
  touching_.swap(touchingNow_);
}

void PhysicsWorld::dispatch(const ContactSink& deliver) {
  if (pending_.empty()) return;
  // A callback may cast rays or change bodies; it must not see this list change under it.
  std::vector<PendingContact> batch;
  batch.swap(pending_);
  for (PendingContact& p : batch) {
    GameObject* body = p.bodyObject.get();
    // Removed or switched off by an earlier callback of this step: no more contacts.
    if (!body || body->isGone() || !body->activeInHierarchy()) continue;
    if (!isLive(p.self.get()) || !isLive(p.collision.collider.get())) continue;
    // The behaviour may move, switch or remove anything: the next step syncs everything.
    dirty_ = true;
    if (deliver) deliver(*body, p.collision);
  }
  batch.clear();
  if (pending_.empty()) pending_.swap(batch);
}

// --- Ray casts ---

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  float len2 = glm::dot(ray.direction, ray.direction);
  if (!(len2 > 0.0f) || !std::isfinite(len2) || !(maxDistance > 0.0f)) return false;
  if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z))
    return false;
  glm::vec3 dir = ray.direction / std::sqrt(len2);
  // Objects may have moved, been cloned or switched since the last step.
  syncAll();
  float length = maxDistance;
  if (!std::isfinite(length)) {
    // Bullet needs an end point: just past the farthest corner of everything in the world.
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    glm::vec3 far = glm::max(glm::abs(toGlm(lo) - ray.origin), glm::abs(toGlm(hi) - ray.origin));
    length = glm::length(far) + 1.0f;
  }
  btVector3 from = toBt(ray.origin);
  btVector3 to = toBt(ray.origin + dir * length);
  LayerRayCallback cb(from, to, layerMask);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit()) {
    // GJK's exact test can slip past a very large box (the aiming planes behind the play
    // area are hundreds of units wide): Bullet's default test finds it, about 2 mm short.
    cb = LayerRayCallback(from, to, layerMask, false);
    world_->rayTest(from, to, cb);
  }
  Collider* c = cb.collider();
  if (!cb.hasHit() || !c) return false;
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = ray.origin + dir * hit.distance;
  glm::vec3 n = toGlm(cb.m_hitNormalWorld);
  float nl = glm::length(n);
  hit.normal = nl > 0.0f ? n / nl : -dir;
  hit.collider = Ref<Collider>(c);
  hit.gameObject = Ref<GameObject>(&c->gameObject());
  return true;
}

}  // namespace fletch
