/*
 * Moves an object by hand under gravity and spin, then destroys it when its time is up or it drops
 * below a set height.
 */
#include "game/feedback/Tumble.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(Tumble);

void Tumble::declareFields(Fields& f) {
  f.add("velocity", velocity);
  f.add("gravity", gravity);
  f.add("spin", spin);
  f.add("life", life);
  f.add("floorY", floorY);
}

void Tumble::start() {
  engine().scene().destroy(gameObject(), life);
}

void Tumble::update() {
  float dt = engine().time().deltaTime();
  // Velocity changes before position, so this frame's move already includes this frame's gravity.
  velocity.y -= gravity * dt;
  transform().setPosition(transform().position() + velocity * dt);
  glm::vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x, e.y, e.z + spin * dt});
  if (transform().position().y < floorY) engine().scene().destroy(gameObject());
}

}  // namespace fletch
