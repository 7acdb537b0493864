// Small physics scenes for the physics tests: a behaviour that records first contacts, JSON
// builders for objects, bodies and colliders, and a fixture that loads them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {

using nlohmann::json;

inline constexpr float kStep = 0.002f;

// What one first-contact call said.
struct ContactRecord {
  std::string body;
  std::string other;
  std::string tag;
  std::string otherCollider;
  std::vector<glm::vec3> points;
};
inline std::vector<ContactRecord> contacts;

// Writes every first contact of its body into `contacts`; optionally removes its object or
// pins it to what it hit, the way a projectile does.
class PhysicsTestRecorder : public Behaviour {
  FLETCH_COMPONENT(PhysicsTestRecorder)
 public:
  void declareFields(Fields& f) override {
    f.add("removeSelf", removeSelf);
    f.add("pin", pin);
  }
  void onCollisionEnter(const Collision& c) override {
    contacts.push_back(
        {gameObject().name(), c.gameObject->name(), c.tag, c.collider->typeName(), c.contacts});
    if (removeSelf) gameObject().scene().destroyNow(gameObject());
    if (pin) {
      Rigidbody& rb = gameObject().need<Rigidbody>();
      rb.setUseGravity(false);
      rb.setKinematic(true);
      for (Collider* own : gameObject().getComponents<Collider>()) own->setEnabled(false);
      gameObject().setParent(c.gameObject.get());
    }
  }
  bool removeSelf = false;
  bool pin = false;
};

inline json vec(glm::vec3 v) {
  return json::array({v.x, v.y, v.z});
}

inline json object(const std::string& name, glm::vec3 position, json components = json::array()) {
  return {{"name", name}, {"position", vec(position)}, {"components", std::move(components)}};
}
inline json box(glm::vec3 size = glm::vec3(1.0f)) {
  return {{"type", "BoxCollider"}, {"size", vec(size)}};
}
inline json sphere(float radius) {
  return {{"type", "SphereCollider"}, {"radius", radius}};
}
inline json body(float mass = 1.0f) {
  return {{"type", "Rigidbody"}, {"mass", mass}};
}
inline json recorder() {
  return {{"type", "PhysicsTestRecorder"}};
}
// A wide static floor whose top face is at y = 0.5.
inline json ground() {
  json g = object("Ground", glm::vec3(0.0f), json::array({box({20, 1, 20})}));
  g["tag"] = "ground";
  return g;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { contacts.clear(); }
  void load(std::vector<json> objects) {
    t.loadJson("Physics", json{{"objects", std::move(objects)}}.dump());
  }
  Rigidbody& rb(const std::string& name) { return t.object(name).need<Rigidbody>(); }
  PhysicsWorld& world() { return t->physics(); }
  glm::vec3 pos(const std::string& name) { return t.object(name).transform().position(); }
  // Distance of the nearest hit along +x from the origin, or -1 for none.
  float castX(float maxDistance = INFINITY, uint32_t mask = PhysicsWorld::kAllLayers) {
    RaycastHit hit;
    if (!world().raycast({glm::vec3(0.0f), glm::vec3(1, 0, 0)}, hit, maxDistance, mask)) return -1;
    return hit.distance;
  }

  TestEngine t;
};

}  // namespace fletch::test
