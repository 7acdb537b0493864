#include "platform/physics/PhysicsWorld.h"

#include "platform/core/ProjectSettings.h"

namespace fletch {

PhysicsWorld::PhysicsWorld(const ProjectSettings& settings) : settings_(settings) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::simulate(float scaledDt, float fixedStep, const ContactSink&) {
  accumulator_ += scaledDt;
  while (accumulator_ >= fixedStep) accumulator_ -= fixedStep;
}

}  // namespace fletch
