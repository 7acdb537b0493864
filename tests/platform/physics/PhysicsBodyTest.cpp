// Bodies on small scenes: ballistics and forces, drag, kinematic bodies that follow a parent,
// numbers that are not finite, and the fixed-step clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ScriptError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace fletch::test {
namespace {

// --- Bodies ---

TEST_F(PhysicsTest, ImpulseThenFreeFlightFollowsBallistics) {
  struct Case {
    float mass;
    glm::vec3 impulse;
    glm::vec3 gravity;
    bool useGravity;
    double seconds;
  };
  const Case cases[] = {
      {1.0f, {3, 4, 0}, {0, -9.81f, 0}, true, 1.0},
      {2.0f, {2, 6, 1}, {0, -9.81f, 0}, true, 0.75},
      {0.25f, {0.5f, 0, -0.25f}, {0, -20, 0}, true, 0.5},
      {1.0f, {1, 1, 0}, {0, -9.81f, 0}, false, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << " gravity " << c.gravity.y
                                    << (c.useGravity ? "" : " switched off"));
    load({object("Ball", {0, 50, 0}, json::array({body(c.mass), sphere(0.1f)}))});
    world().setGravity(c.gravity);
    EXPECT_EQ(world().gravity(), c.gravity);
    rb("Ball").setUseGravity(c.useGravity);
    glm::vec3 p0 = pos("Ball");
    glm::vec3 v0 = rb("Ball").velocity() + c.impulse / c.mass;
    uint64_t s0 = world().stepCount();
    rb("Ball").addForce(c.impulse, ForceMode::Impulse);
    t.stepSeconds(c.seconds);

    float time = float(world().stepCount() - s0) * kStep;
    glm::vec3 g = c.useGravity ? c.gravity : glm::vec3(0.0f);
    glm::vec3 expected = p0 + v0 * time + 0.5f * g * time * time;
    // Semi-implicit Euler runs ahead of the parabola by g·dt·t/2.
    float tolerance = 0.5f * glm::length(g) * kStep * time + 1e-3f;
    EXPECT_LE(glm::distance(pos("Ball"), expected), tolerance);
    EXPECT_LE(glm::distance(rb("Ball").velocity(), v0 + g * time), 1e-3f);
  }
}

TEST_F(PhysicsTest, ForceActsForOneStepImpulseAtOnce) {
  struct Case {
    ForceMode mode;
    float mass;
    glm::vec3 push;
    glm::vec3 velocity;
  };
  const Case cases[] = {
      {ForceMode::Force, 2.0f, {10, 0, 0}, {10.0f / 2.0f * kStep, 0, 0}},
      {ForceMode::Force, 0.5f, {0, 3, -1}, {0, 3.0f / 0.5f * kStep, -1.0f / 0.5f * kStep}},
      {ForceMode::Impulse, 2.0f, {10, 0, 0}, {5, 0, 0}},
      {ForceMode::Impulse, 0.5f, {0, 3, -1}, {0, 6, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.mode == ForceMode::Force ? "force" : "impulse") << ", mass " << c.mass);
    json b = body(c.mass);
    b["useGravity"] = false;
    load({object("Box", {0, 0, 0}, json::array({b, box()}))});
    rb("Box").addForce(c.push, c.mode);
    // Several frames of steps: a force must not act again after the first one.
    t.step(3);
    EXPECT_LE(glm::distance(rb("Box").velocity(), c.velocity), 1e-5f);
  }
}

TEST_F(PhysicsTest, DragTakesVelocityAwayPerSecond) {
  json b = body();
  b["useGravity"] = false;
  b["drag"] = 2.0f;
  load({object("Box", {0, 0, 0}, json::array({b, box()}))});
  rb("Box").setVelocity({5, 0, 0});
  uint64_t s0 = world().stepCount();
  t.stepSeconds(1.0);
  float time = float(world().stepCount() - s0) * kStep;
  EXPECT_NEAR(rb("Box").velocity().x, 5.0f * std::exp(-2.0f * time), 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyStopsAndFollowsItsParent) {
  load({object("Arrow", {0, 10, 0}, json::array({body(), box({0.5f, 0.1f, 0.1f})})),
        object("Zone", {3, 10, 0})});
  t.step(10);
  ASSERT_LT(rb("Arrow").velocity().y, -1.0f);

  rb("Arrow").setKinematic(true);
  EXPECT_EQ(rb("Arrow").velocity(), glm::vec3(0.0f));
  glm::vec3 held = pos("Arrow");
  t.step(20);
  EXPECT_EQ(pos("Arrow"), held);

  // Pinned to a moving object, it goes where that object goes, and so does its collider.
  t.object("Arrow").setParent(&t.object("Zone"));
  for (int i = 0; i < 10; ++i) {
    t.object("Zone").transform().translate({0.1f, 0.05f, 0}, Space::World);
    t.step();
  }
  glm::vec3 moved = held + glm::vec3(1.0f, 0.5f, 0.0f);
  EXPECT_LE(glm::distance(pos("Arrow"), moved), 1e-4f);
  EXPECT_EQ(rb("Arrow").velocity(), glm::vec3(0.0f));
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({moved + glm::vec3(-5, 0, 0), {1, 0, 0}}, hit));
  EXPECT_EQ(hit.gameObject.get(), &t.object("Arrow"));
  EXPECT_NEAR(hit.distance, 5.0f - 0.25f, 1e-4f);

  // Dynamic again: it falls from rest.
  rb("Arrow").setKinematic(false);
  t.step(5);
  EXPECT_LT(rb("Arrow").velocity().y, -0.5f);
}

TEST_F(PhysicsTest, KinematicPlatformCarriesARestingBoxWithoutFlingingIt) {
  json lift = object("Lift", {0, 0, 0});
  json platform = object("Platform", {0, 0, 0}, json::array({body(), box({4, 0.5f, 4})}));
  platform["components"][0]["isKinematic"] = true;
  lift["children"] = json::array({platform});
  load({lift, object("Crate", {0, 0.5f, 0}, json::array({body(), box({0.5f, 0.5f, 0.5f})}))});
  t.stepSeconds(0.5);
  ASSERT_NEAR(pos("Crate").y, 0.5f, 0.01f);
  // Lifted 6 mm a frame (0.36 m/s): the crate rides along instead of jumping off.
  float fastest = 0;
  for (int i = 0; i < 30; ++i) {
    t.object("Lift").transform().translate({0, 0.006f, 0}, Space::World);
    t.step();
    fastest = std::max(fastest, rb("Crate").velocity().y);
  }
  EXPECT_LT(fastest, 1.0f);
  EXPECT_NEAR(pos("Crate").y, pos("Platform").y + 0.5f, 0.02f);
}

TEST_F(PhysicsTest, NumbersThatAreNotFiniteAreRefusedOrKeptOut) {
  load({ground(), object("Faller", {0, 3, 0}, json::array({body(), box()})),
        object("Target", {5, 0, 0}, json::array({box()}))});
  const float nan = std::nanf("");
  EXPECT_THROW(rb("Faller").setVelocity({nan, 0, 0}), ScriptError);
  EXPECT_THROW(rb("Faller").addForce({0, INFINITY, 0}, ForceMode::Impulse), ScriptError);
  EXPECT_THROW(rb("Faller").setMass(nan), ScriptError);
  EXPECT_THROW(world().setGravity({0, nan, 0}), ScriptError);
  // A script that moves objects to NaN takes them out of the world; the rest goes on.
  t.object("Target").transform().setPosition({nan, 0, 0});
  EXPECT_EQ(castX(), -1.0f);
  t.stepSeconds(1.0);
  EXPECT_NEAR(pos("Faller").y, 1.0f, 0.01f);
  t.object("Faller").transform().setPosition({0, nan, 0});
  t.stepSeconds(0.5);
  t.object("Target").transform().setPosition({5, 0, 0});
  EXPECT_NEAR(castX(), 4.5f, 1e-4f);
}

// --- The fixed step ---

TEST_F(PhysicsTest, StepsFollowScaledTimeAndStopAtTimeScaleZero) {
  load({object("Ball", {0, 10, 0}, json::array({body(), sphere(0.5f)}))});
  uint64_t s0 = world().stepCount();
  t.step(60);
  EXPECT_EQ(world().stepCount() - s0, 500u);  // one second of 0.002 s steps

  t->time().setTimeScale(0);
  glm::vec3 still = pos("Ball");
  uint64_t s1 = world().stepCount();
  t.step(30);
  EXPECT_EQ(world().stepCount(), s1);
  EXPECT_EQ(pos("Ball"), still);

  // A frame worth far more than a quarter second is cut to 125 steps.
  t->time().setTimeScale(30);
  t.step();
  EXPECT_EQ(world().stepCount() - s1, 125u);
}

}  // namespace
}  // namespace fletch::test
