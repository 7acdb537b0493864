// The engine's side of the physics world: owns Bullet's world, takes bodies and colliders in
// and out, and runs the fixed steps. Only the frame loop and the physics components use it;
// scripts see the PhysicsWorld face.
//
// Each fixed step: bring Bullet up to date with the objects (TransformSync), step once, write
// dynamic bodies back to their objects, gather the pairs that start touching and hand them out
// once the step is over (ContactTracker), so behaviours may remove objects or change bodies
// inside the callback.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TransformSync.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace fletch {

class Collider;
class DynamicsWorld;
class Rigidbody;
struct ProjectSettings;

class PhysicsSystem final : public PhysicsWorld {
 public:
  // Most game time one frame may simulate, seconds: a stall must not make the next frame slower.
  static constexpr float kMaxStepsTime = 0.25f;

  explicit PhysicsSystem(const ProjectSettings& settings);
  ~PhysicsSystem() override;

  // The engine's world behind its public face (every PhysicsWorld is a PhysicsSystem).
  static PhysicsSystem& of(PhysicsWorld& world) { return static_cast<PhysicsSystem&>(world); }

  // Runs as many fixed steps of `fixedStep` seconds (typically 0.002) as `scaledDt` (the
  // frame's scaled time, typically 1/60, 0 when paused) allows, carrying the remainder; after
  // each step every new contact goes to `deliver`.
  void simulate(float scaledDt, float fixedStep, const ContactSink& deliver);

  glm::vec3 gravity() const override { return gravity_; }
  void setGravity(glm::vec3 gravity) override;
  uint64_t stepCount() const override { return stepCount_; }
  // Bullet's own world, for the benchmark that steps it bare beside the engine.
  btDiscreteDynamicsWorld& bullet();

  // --- The components' side ---
  // A body or collider joins the world (from attached()); Bullet hears of it at the next sync.
  void add(Rigidbody& body) { sync_->add(body); }
  // It leaves the world for good (from detached() or its destructor).
  void remove(Rigidbody& body) { sync_->remove(body); }
  void add(Collider& collider) { sync_->add(collider); }
  void remove(Collider& collider) { sync_->remove(collider); }
  // Something changed (a switch, a size) that the next step or ray cast must see.
  void markChanged(Collider& collider) { sync_->markChanged(collider); }
  // Puts a body in again so that the broadphase sees its new kind (dynamic or kinematic).
  void refilter(Rigidbody& body) { sync_->refilter(body); }

 private:
  bool castRay(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) override;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<DynamicsWorld> world_;
  // After the Bullet world: they take their objects out of it when they go.
  std::unique_ptr<TransformSync> sync_;
  std::unique_ptr<ContactTracker> contacts_;

  glm::vec3 gravity_ = kDefaultGravity;
  double accumulator_ = 0;
  uint64_t stepCount_ = 0;
};

}  // namespace fletch
