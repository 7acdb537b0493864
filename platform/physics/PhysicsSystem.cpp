#include "platform/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ProjectSettings.h"
#include "platform/core/ScriptError.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/LayerPairFilter.h"
#include "platform/physics/LayerRayCallback.h"

namespace fletch {

namespace {
// A frame's time is rarely a whole number of steps (1/60 s is 8.33 steps of 0.002 s), and
// summed float steps do not land exactly on it: this share of a step counts as a whole one.
constexpr double kStepTolerance = 1e-4;
// Contact manifolds (and pair algorithms) kept ready in Bullet's pools.
constexpr int kContactPool = 256;

bool isFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

PhysicsSystem::PhysicsSystem(const ProjectSettings& settings) {
  // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB written
  // through at start; a scene of ours has a few dozen touching pairs at most. Past the pools
  // Bullet takes memory from the heap, so a larger scene still works.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<LayerPairFilter>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(toBt(gravity_));
  // Bullet corrects shallow overlaps by adding velocity (0.2 × depth / step), which at 2 ms
  // steps makes a box landing at 4 m/s hop off again; split impulses move it out instead.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Static colliders move only when their objects do, and their bounds are updated then:
  // no need to refresh them all every step.
  world_->setForceUpdateAllAabbs(false);
  sync_ = std::make_unique<TransformSync>(*world_, settings);
  contacts_ = std::make_unique<ContactTracker>(*dispatcher_);
}

btDiscreteDynamicsWorld& PhysicsSystem::bullet() {
  return *world_;
}

PhysicsSystem::~PhysicsSystem() {
  // Everything leaves Bullet's world while it still exists.
  contacts_.reset();
  sync_.reset();
}

void PhysicsSystem::setGravity(glm::vec3 gravity) {
  if (!isFinite(gravity)) throw ScriptError("gravity is not a finite vector");
  gravity_ = gravity;
  world_->setGravity(toBt(gravity));
  sync_->gravityChanged();
}

// --- The step ---

void PhysicsSystem::simulate(float scaledDt, float fixedStep, const ContactSink& deliver) {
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
    // things (they make a sync due), and kinematic bodies can follow a moving parent.
    if (i == 0 || sync_->syncDue()) {
      sync_->syncAll();
    } else {
      sync_->syncKinematic();
    }
    accumulator_ -= fixedStep;
    // Exactly one fixed step per call.
    world_->stepSimulation(fixedStep, 0, fixedStep);
    ++stepCount_;
    sync_->noteStep();
    contacts_->gather();
    // The behaviours see the objects where this step left them, and may move, switch or
    // remove anything: the next step syncs everything.
    if (contacts_->pending()) sync_->writeBack();
    if (contacts_->dispatch(deliver)) sync_->markDue();
  }
  sync_->writeBack();
  accumulator_ = std::max(accumulator_, 0.0);
}

// --- Ray casts ---

bool PhysicsSystem::castRay(const Ray& ray, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask) {
  float len2 = glm::dot(ray.direction, ray.direction);
  if (!(len2 > 0.0f) || !std::isfinite(len2) || !(maxDistance > 0.0f)) return false;
  if (!isFinite(ray.origin)) return false;
  glm::vec3 dir = ray.direction / std::sqrt(len2);
  // Objects may have moved, been cloned or switched since the last step.
  sync_->syncAll();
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
