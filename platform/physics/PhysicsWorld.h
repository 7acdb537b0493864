// The physics world (Bullet): bodies, colliders, the fixed step, contacts and ray casts.
#pragma once

#include <functional>

namespace fletch {

class GameObject;
struct Collision;
struct ProjectSettings;

using ContactSink = std::function<void(GameObject& bodyObject, const Collision& collision)>;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const ProjectSettings& settings);
  ~PhysicsWorld();
  // Runs as many fixed steps of `fixedStep` seconds as `scaledDt` allows (carrying the
  // remainder); after each step every new contact goes to `deliver`.
  void simulate(float scaledDt, float fixedStep, const ContactSink& deliver);

 private:
  const ProjectSettings& settings_;
  double accumulator_ = 0;
};

}  // namespace fletch
