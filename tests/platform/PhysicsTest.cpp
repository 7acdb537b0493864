// The physics world on small scenes: ballistics and forces, first contacts (once per pair, none
// for disabled colliders or ignored layers, safe changes inside the callback), kinematic bodies
// that follow a parent, the fixed-step clock, and ray casts against what the objects say now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace fletch {
namespace {

using nlohmann::json;
using test::TestEngine;

// Builds small scenes as JSON, loads them into a TestEngine, lets frames or seconds pass and
// compares what the world reports with numbers worked out by hand. The builder functions return
// plain JSON that a test patches before load(). Recorder components append to the shared
// `contacts` list, which the fixture empties before a test; a test that loads several scenes and
// counts contacts has to clear it in between, or one scene's calls run into the next. Motion
// checks turn a count of world steps into time with kStep, so it has to equal the world's own step
// length.
constexpr float kStep = 0.002f;

// What one first-contact call said.
struct ContactRecord {
  // Names and points are held as copies, so a record can still be read after the callback has
  // removed the object it tells of.
  std::string body;
  std::string other;
  std::string tag;
  std::string otherCollider;
  std::vector<glm::vec3> points;
};
// Shared by the recorders because they are made from scene JSON by type name, which leaves a test
// no place to hand them a list of its own.
std::vector<ContactRecord> contacts;

// Writes every first contact of its body into `contacts`; optionally removes its object or
// pins it to what it hit, the way a projectile does.
class PhysicsTestRecorder : public Behaviour {
  FLETCH_COMPONENT(PhysicsTestRecorder)
 public:
  // The names given here are the keys a scene's JSON uses, as in {"pin", true}; a key left out
  // keeps the default of false, so a plain recorder only records.
  void declareFields(Fields& f) override {
    f.add("removeSelf", removeSelf);
    f.add("pin", pin);
  }
  void onCollisionEnter(const Collision& c) override {
    // Recorded before anything is changed, since the lines below may remove the object, switch its
    // colliders off or give it a new parent.
    contacts.push_back(
        {gameObject().name(), c.gameObject->name(), c.tag, c.collider->typeName(), c.contacts});
    if (removeSelf) gameObject().scene().destroyNow(gameObject());
    if (pin) {
      Rigidbody& rb = gameObject().need<Rigidbody>();
      rb.setUseGravity(false);
      rb.setKinematic(true);
      // With its own colliders off, the body makes no further contact: a bar that touches two
      // blocks in one step must leave one record, not two.
      for (Collider* own : gameObject().getComponents<Collider>()) own->setEnabled(false);
      // Called without a second argument, setParent keeps the world position, so the body stays
      // where it struck and moves on from there with its new parent.
      gameObject().setParent(c.gameObject.get());
    }
  }
  bool removeSelf = false;
  bool pin = false;
};
FLETCH_REGISTER(PhysicsTestRecorder);

json vec(glm::vec3 v) {
  return json::array({v.x, v.y, v.z});
}

// nlohmann reads a brace list of pairs that each start with a string as an object, which the
// entries here rely on. Lists are spelled with json::array so that they cannot be read that way.
json object(const std::string& name, glm::vec3 position, json components = json::array()) {
  return {{"name", name}, {"position", vec(position)}, {"components", std::move(components)}};
}
// The size is the full edge length, not half of it: a unit box centred at x = 5 has its near face
// at 4.5.
json box(glm::vec3 size = glm::vec3(1.0f)) {
  return {{"type", "BoxCollider"}, {"size", vec(size)}};
}
json sphere(float radius) {
  return {{"type", "SphereCollider"}, {"radius", radius}};
}
// Gravity is not mentioned, so the body falls; a test that wants it to float sets useGravity to
// false in the JSON or on the body.
json body(float mass = 1.0f) {
  return {{"type", "Rigidbody"}, {"mass", mass}};
}
json recorder() {
  return {{"type", "PhysicsTestRecorder"}};
}
// A wide static floor whose top face is at y = 0.5.
json ground() {
  json g = object("Ground", glm::vec3(0.0f), json::array({box({20, 1, 20})}));
  // Records are checked against this value, which pins down that the tag in a Collision is that of
  // the object hit, not of the body that hears the call.
  g["tag"] = "ground";
  return g;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { contacts.clear(); }
  // Tests call this in loops and reuse object names, so a load has to replace the scene before it:
  // a Target left over from an earlier case would spoil the cases that expect no hit.
  void load(std::vector<json> objects) {
    t.loadJson("Physics", json{{"objects", std::move(objects)}}.dump());
  }
  // Looks the body up by name at each call, so no reference is carried over from one load to the
  // next.
  Rigidbody& rb(const std::string& name) { return t.object(name).need<Rigidbody>(); }
  PhysicsWorld& world() { return t->physics(); }
  glm::vec3 pos(const std::string& name) { return t.object(name).transform().position(); }
  // Distance of the nearest hit along +x from the origin, or -1 for none.
  float castX(float maxDistance = INFINITY, uint32_t mask = PhysicsWorld::kAllLayers) {
    RaycastHit hit;
    // A distance along the ray is zero or more, so -1 cannot be taken for a hit, and one
    // comparison in a test covers both hit and miss.
    if (!world().raycast({glm::vec3(0.0f), glm::vec3(1, 0, 0)}, hit, maxDistance, mask)) return -1;
    return hit.distance;
  }

  TestEngine t;
};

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
    Physics::setGravity(c.gravity);
    EXPECT_EQ(Physics::gravity(), c.gravity);
    rb("Ball").setUseGravity(c.useGravity);
    glm::vec3 p0 = pos("Ball");
    // An impulse changes velocity by impulse / mass, on top of what the body already has: (2, 6,
    // 1) on mass 2 adds (1, 3, 0.5).
    glm::vec3 v0 = rb("Ball").velocity() + c.impulse / c.mass;
    uint64_t s0 = world().stepCount();
    rb("Ball").addForce(c.impulse, ForceMode::Impulse);
    t.stepSeconds(c.seconds);

    // Time is taken from the steps really made, so the expected path does not depend on how
    // stepSeconds rounds to whole frames.
    float time = float(world().stepCount() - s0) * kStep;
    glm::vec3 g = c.useGravity ? c.gravity : glm::vec3(0.0f);
    glm::vec3 expected = p0 + v0 * time + 0.5f * g * time * time;
    // Semi-implicit Euler runs ahead of the parabola by g·dt·t/2.
    float tolerance = 0.5f * glm::length(g) * kStep * time + 1e-3f;
    EXPECT_LE(glm::distance(pos("Ball"), expected), tolerance);
    // Under constant acceleration the step-by-step sum gives the exact velocity, so only rounding
    // has to be allowed for here, unlike for the position.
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
  // A force lasts one step of 0.002 s, so 10 on mass 2 gives 10 / 2 · 0.002 = 0.01; the same push
  // as an impulse skips the step length and gives 5.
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
    // Three frames are about 25 steps, so a force that stayed on would reach about 0.25 instead of
    // 0.01, far outside this tolerance.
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
  // After one second 5 · e^-2 is about 0.677. Taking 2 · 0.002 of the velocity away at each of 500
  // steps would end about 0.003 lower, which the tolerance still admits.
  EXPECT_NEAR(rb("Box").velocity().x, 5.0f * std::exp(-2.0f * time), 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyStopsAndFollowsItsParent) {
  load({object("Arrow", {0, 10, 0}, json::array({body(), box({0.5f, 0.1f, 0.1f})})),
        object("Zone", {3, 10, 0})});
  t.step(10);
  // Ten frames are a sixth of a second, enough for about -1.6, so the body is clearly moving
  // before it is stopped.
  ASSERT_LT(rb("Arrow").velocity().y, -1.0f);

  rb("Arrow").setKinematic(true);
  // Checked before any step runs: the switch itself has to clear the velocity.
  EXPECT_EQ(rb("Arrow").velocity(), glm::vec3(0.0f));
  glm::vec3 held = pos("Arrow");
  t.step(20);
  // Exact equality is meant: a kinematic body is not integrated, so not even rounding may shift
  // it.
  EXPECT_EQ(pos("Arrow"), held);

  // Pinned to a moving object, it goes where that object goes, and so does its collider.
  t.object("Arrow").setParent(&t.object("Zone"));
  for (int i = 0; i < 10; ++i) {
    t.object("Zone").transform().translate({0.1f, 0.05f, 0}, Space::World);
    t.step();
  }
  // Ten moves of (0.1, 0.05, 0) are expected on top of the held position, although the arrow was
  // not at its new parent's place when it was attached.
  glm::vec3 moved = held + glm::vec3(1.0f, 0.5f, 0.0f);
  EXPECT_LE(glm::distance(pos("Arrow"), moved), 1e-4f);
  EXPECT_EQ(rb("Arrow").velocity(), glm::vec3(0.0f));
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({moved + glm::vec3(-5, 0, 0), {1, 0, 0}}, hit));
  EXPECT_EQ(hit.gameObject.get(), &t.object("Arrow"));
  // The box is 0.5 long in x, so its near face lies 0.25 before the centre at which the ray is
  // aimed from 5 units away.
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
  // As a child of the lift, the platform is moved only through its parent's transform, so the
  // world has to work out its motion from that.
  lift["children"] = json::array({platform});
  // Half of the platform's 0.5 height plus half of the crate's puts the crate's centre at 0.5, so
  // it starts at rest on the platform.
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
  // If the 6 mm of a frame were covered within one 0.002 s step, the platform would push at 3 m/s
  // and throw the crate up; spread over the frame, it stays near 0.36.
  EXPECT_LT(fastest, 1.0f);
  EXPECT_NEAR(pos("Crate").y, pos("Platform").y + 0.5f, 0.02f);
}

TEST_F(PhysicsTest, NumbersThatAreNotFiniteAreRefusedOrKeptOut) {
  load({ground(), object("Faller", {0, 3, 0}, json::array({body(), box()})),
        object("Target", {5, 0, 0}, json::array({box()}))});
  const float nan = std::nanf("");
  // Setters of the body and of gravity refuse such numbers with an exception, while the transform
  // used further down accepts them, so the world has to cope with those itself.
  EXPECT_THROW(rb("Faller").setVelocity({nan, 0, 0}), ScriptError);
  EXPECT_THROW(rb("Faller").addForce({0, INFINITY, 0}, ForceMode::Impulse), ScriptError);
  EXPECT_THROW(rb("Faller").setMass(nan), ScriptError);
  EXPECT_THROW(Physics::setGravity({0, nan, 0}), ScriptError);
  // A script that moves objects to NaN takes them out of the world; the rest goes on.
  t.object("Target").transform().setPosition({nan, 0, 0});
  // The ray starts inside the ground box, which reaches 10 units to either side, so -1 also shows
  // that a box around the start of the ray is not reported as a hit.
  EXPECT_EQ(castX(), -1.0f);
  t.stepSeconds(1.0);
  // Resting height is the ground's top at 0.5 plus half of the faller's box: the object at NaN has
  // not disturbed the fall or the landing.
  EXPECT_NEAR(pos("Faller").y, 1.0f, 0.01f);
  t.object("Faller").transform().setPosition({0, nan, 0});
  t.stepSeconds(0.5);
  t.object("Target").transform().setPosition({5, 0, 0});
  // A finite position is enough to bring the object back into the world, with no reload or new
  // collider.
  EXPECT_NEAR(castX(), 4.5f, 1e-4f);
}

// --- The fixed step ---

TEST_F(PhysicsTest, StepsFollowScaledTimeAndStopAtTimeScaleZero) {
  load({object("Ball", {0, 10, 0}, json::array({body(), sphere(0.5f)}))});
  uint64_t s0 = world().stepCount();
  t.step(60);
  // A frame of 1/60 s holds 8.33 steps, so the remainder must be carried to the next frame;
  // dropping it would give 8 · 60 = 480.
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
  // At scale 30 a frame is worth 0.5 s, which would be 250 steps without the cut. Counting from s1
  // works because no step ran while time stood still.
  EXPECT_EQ(world().stepCount() - s1, 125u);
}

// --- First contacts ---

TEST_F(PhysicsTest, FirstContactComesOncePerPair) {
  // The body has no collider of its own; those of its two children count as its parts. Pairs are
  // counted by collider, so this one body gets two calls, heard by the recorder on the parent.
  json twin = object("Twin", {0, 2, 0}, json::array({body(), recorder()}));
  twin["children"] =
      json::array({object("Left", {-1, 0, 0}, json::array({box({0.5f, 0.5f, 0.5f})})),
                   object("Right", {1, 0, 0}, json::array({box({0.5f, 0.5f, 0.5f})}))});
  json offBody = object("Faller", {0, 2, 0}, json::array({body(), box(), recorder()}));
  // Index 1 is the box, as the body is listed first. The recorder stays enabled, so a count of
  // zero comes from the collider alone.
  offBody["components"][1]["enabled"] = false;
  json offGround = ground();
  offGround["components"][0]["enabled"] = false;
  json projectile = object("Faller", {0, 2, 0}, json::array({body(), box(), recorder()}));
  projectile["layer"] = "Projectile";
  json button = ground();
  button["layer"] = "Buttons";
  json terrain = ground();
  terrain["layer"] = "Terrain";

  struct Case {
    const char* name;
    std::vector<json> objects;
    size_t calls;
    bool fallsThrough;
  };
  // The falling object comes last in each scene, because the check below reads its name from the
  // back of the list.
  const Case cases[] = {
      {"a box lands",
       {ground(), object("Faller", {0, 2, 0}, json::array({body(), box(), recorder()}))},
       1,
       false},
      {"a sphere lands",
       {ground(), object("Faller", {0, 2, 0}, json::array({body(), sphere(0.5f), recorder()}))},
       1,
       false},
      {"two colliders of one body land", {ground(), twin}, 2, false},
      {"the body's collider is off", {ground(), offBody}, 0, true},
      {"the ground's collider is off",
       {offGround, object("Faller", {0, 2, 0}, json::array({body(), box(), recorder()}))},
       0,
       true},
      {"the layers ignore each other", {button, projectile}, 0, true},
      {"the layers collide", {terrain, projectile}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    contacts.clear();
    load(c.objects);
    t.stepSeconds(1.5);
    ASSERT_EQ(contacts.size(), c.calls);
    for (const ContactRecord& r : contacts) {
      EXPECT_EQ(r.other, "Ground");
      EXPECT_EQ(r.tag, "ground");
      EXPECT_EQ(r.otherCollider, "BoxCollider");
      ASSERT_FALSE(r.points.empty());
      // Points lie on the ground's top face.
      for (glm::vec3 p : r.points) EXPECT_NEAR(p.y, 0.5f, 0.01f);
    }
    std::string faller = c.objects.back()["name"];
    // Bodies that land rest with their centre at 0.75 or 1.0, while one that meets nothing falls
    // about 11 units in 1.5 s, so the sign of y tells the two apart.
    EXPECT_EQ(pos(faller).y < 0.0f, c.fallsThrough);
    // Resting on the ground is no new contact.
    t.stepSeconds(1.0);
    EXPECT_EQ(contacts.size(), c.calls);
  }
}

TEST_F(PhysicsTest, TwoBodiesBothHearOfTheirContact) {
  load({ground(), object("Lower", {0, 1, 0}, json::array({body(), box(), recorder()})),
        object("Upper", {0, 3, 0}, json::array({body(), sphere(0.5f), recorder()}))});
  t.stepSeconds(2.0);
  std::vector<std::pair<std::string, std::string>> seen;
  for (const ContactRecord& r : contacts) seen.emplace_back(r.body, r.other);
  // Sorted because the order in which the two bodies are told does not matter here. Duplicates
  // stay in the list, so a pair reported twice would still fail.
  std::sort(seen.begin(), seen.end());
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Lower", "Ground"}, {"Lower", "Upper"}, {"Upper", "Lower"}};
  EXPECT_EQ(seen, expected);
  for (const ContactRecord& r : contacts) {
    if (r.other == "Lower") {
      // The lower box rests with its centre at 1 and its top at 1.5, which is where the sphere
      // above has to touch it.
      EXPECT_NEAR(r.points.front().y, 1.5f, 0.01f);
    }
  }
}

TEST_F(PhysicsTest, DisablingAColliderAtRunTimeTakesItOutOfTheWorld) {
  load({ground(), object("Faller", {0, 1, 0}, json::array({body(), box(), recorder()}))});
  t.stepSeconds(1.0);
  ASSERT_EQ(contacts.size(), 1u);
  ASSERT_NEAR(pos("Faller").y, 1.0f, 0.01f);
  // The faller is at rest on the ground at this point, so the world also has to let go of a
  // contact that already exists.
  t.object("Ground").need<BoxCollider>().setEnabled(false);
  t.stepSeconds(1.0);
  EXPECT_LT(pos("Faller").y, -1.0f);
  // Back on, the ground is there again; the body, now below it, touches nothing.
  t.object("Ground").need<BoxCollider>().setEnabled(true);
  t.stepSeconds(0.5);
  EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(PhysicsTest, CallbackMayRemoveItsObjectOrPinItToWhatItHit) {
  // A bar across two ground blocks touches both in the same step: two pairs, two calls, unless
  // the first call removed the bar.
  auto scene = [](json recorderFields) {
    json left = object("BlockA", {-1.5f, 0, 0}, json::array({box()}));
    json right = object("BlockB", {1.5f, 0, 0}, json::array({box()}));
    json r = recorder();
    r.update(recorderFields);
    // The blocks' inner faces are at x = -1 and 1 and the bar spans -2 to 2, so it overlaps both.
    // Its underside starts at 0.55, just above their tops at 0.5.
    json bar = object("Bar", {0, 0.8f, 0}, json::array({body(), box({4, 0.5f, 0.5f}), r}));
    return std::vector<json>{left, right, bar};
  };
  load(scene(json::object()));
  t.stepSeconds(1.0);
  EXPECT_EQ(contacts.size(), 2u);

  contacts.clear();
  load(scene({{"removeSelf", true}}));
  t.stepSeconds(1.0);
  // The second pair was found in the same step but must be dropped, as its body no longer exists.
  EXPECT_EQ(contacts.size(), 1u);
  EXPECT_EQ(t.scene().find("Bar"), nullptr);

  // Pinned: made kinematic, its collider off, a child of what it hit; it moves with it.
  contacts.clear();
  load(scene({{"pin", true}}));
  t.stepSeconds(1.0);
  ASSERT_EQ(contacts.size(), 1u);
  GameObject& bar = t.object("Bar");
  ASSERT_NE(bar.parent(), nullptr);
  // Which block is reported first is not fixed, so the parent is compared with the record instead
  // of a name.
  EXPECT_EQ(bar.parent()->name(), contacts[0].other);
  EXPECT_TRUE(rb("Bar").isKinematic());
  glm::vec3 stuck = pos("Bar");
  bar.parent()->transform().translate({0, 2, 0}, Space::World);
  t.stepSeconds(0.5);
  EXPECT_LE(glm::distance(pos("Bar"), stuck + glm::vec3(0, 2, 0)), 1e-5f);
  EXPECT_EQ(contacts.size(), 1u);
}

// --- Ray casts ---

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderWithinLengthAndLayers) {
  json button = object("Button", {3, 0, 0}, json::array({box()}));
  button["layer"] = "Buttons";
  json wall = object("Wall", {5, 0, 0}, json::array({box()}));
  json ball = object("Ball", {10, 0, 0}, json::array({sphere(1.0f)}));
  ball["layer"] = "Terrain";
  json offset = object("Offset", {0, 0, 0}, json::array({box()}));
  // The centre offset is scaled with the object: -6 becomes -12, the doubled box is 2 high, and a
  // ray going down meets its top at 11.
  offset["components"][0]["center"] = vec({0, -6, 0});
  offset["scale"] = vec({2, 2, 2});
  json bird = object("Bird", {0, 0, 8}, json::array({body()}));
  bird["components"][0]["isKinematic"] = true;
  // The wing sits at z = 8 - 0.5 = 7.5 and is met at 7.25. The body is on the parent, yet the hit
  // has to name the child that holds the collider.
  bird["children"] = json::array({object("Wing", {0, 0, -0.5f}, json::array({sphere(0.25f)}))});
  json tilted = object("Tilted", {4, 4, 0}, json::array({box()}));
  // Turned by 45 degrees, the box shows a flat face to the diagonal ray, so the distance is that
  // to its centre, 4 · √2, less half an edge.
  tilted["rotation"] = vec({0, 0, 45});
  load({button, wall, ball, offset, bird, tilted});

  // A mask has one bit per layer number: this one clears the bit of Buttons, the next keeps only
  // that of Terrain.
  const uint32_t notButtons = ~(1u << 2);
  const uint32_t terrainOnly = 1u << 6;
  const float root2 = std::sqrt(2.0f);
  struct Case {
    const char* name;
    glm::vec3 direction;
    float maxDistance;
    uint32_t mask;
    const char* object;  // null: no hit
    float distance;
    glm::vec3 normal;
  };
  const Case cases[] = {
      {"nearest first", {1, 0, 0}, INFINITY, PhysicsWorld::kAllLayers, "Button", 2.5f, {-1, 0, 0}},
      {"long enough", {1, 0, 0}, 2.6f, PhysicsWorld::kAllLayers, "Button", 2.5f, {-1, 0, 0}},
      {"too short", {1, 0, 0}, 2.4f, PhysicsWorld::kAllLayers, nullptr, 0, {}},
      {"layer left out", {1, 0, 0}, INFINITY, notButtons, "Wall", 4.5f, {-1, 0, 0}},
      {"one layer only", {1, 0, 0}, INFINITY, terrainOnly, "Ball", 9.0f, {-1, 0, 0}},
      {"centre offset and scale",
       {0, -1, 0},
       INFINITY,
       PhysicsWorld::kAllLayers,
       "Offset",
       11.0f,
       {0, 1, 0}},
      {"a body's child collider",
       {0, 0, 1},
       INFINITY,
       PhysicsWorld::kAllLayers,
       "Wing",
       7.25f,
       {0, 0, -1}},
      {"a rotated box's face",
       {root2 / 2, root2 / 2, 0},
       INFINITY,
       PhysicsWorld::kAllLayers,
       "Tilted",
       4.0f * root2 - 0.5f,
       {-root2 / 2, -root2 / 2, 0}},
      {"nothing there", {-1, 0, 0}, INFINITY, PhysicsWorld::kAllLayers, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = Physics::raycast({glm::vec3(0.0f), c.direction}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.object != nullptr);
    // After a miss there is no object or collider to look at, so the remaining checks would have
    // nothing to read.
    if (!found) continue;
    EXPECT_EQ(hit.gameObject->name(), c.object);
    EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject.get());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Distance times direction gives the point only because the rays start at the origin and their
    // directions have length one.
    EXPECT_LE(glm::distance(hit.point, c.direction * c.distance), 1e-4f);
    EXPECT_LE(glm::distance(hit.normal, c.normal), 1e-3f);
  }
}

TEST_F(PhysicsTest, RaycastSeesObjectsAsTheyAreNow) {
  struct Case {
    const char* name;
    std::function<void(TestEngine&)> change;
    float distance;  // -1: no hit
  };
  const Case cases[] = {
      {"untouched", [](TestEngine&) {}, 4.5f},
      {"removed at the end of the frame",
       [](TestEngine& t) {
         // destroy waits for the end of the frame, hence the step; destroyNow in the next case
         // must show without one.
         t.scene().destroy(t.object("Target"));
         t.step();
       },
       -1},
      {"removed now", [](TestEngine& t) { t.scene().destroyNow(t.object("Target")); }, -1},
      {"switched off", [](TestEngine& t) { t.object("Target").setActive(false); }, -1},
      {"parent switched off", [](TestEngine& t) { t.object("Holder").setActive(false); }, -1},
      {"switched off and on",
       [](TestEngine& t) {
         t.object("Target").setActive(false);
         // The frame in between runs with the object off, so switching it on has to bring a
         // collider back, not merely cancel a change.
         t.step();
         t.object("Target").setActive(true);
       },
       4.5f},
      {"collider off",
       [](TestEngine& t) { t.object("Target").need<BoxCollider>().setEnabled(false); }, -1},
      {"moved",
       [](TestEngine& t) {
         t.object("Target").transform().setPosition({8, 0, 0});
       },
       7.5f},
      {"parent moved",
       [](TestEngine& t) {
         // The parent's move reaches the child's collider: centre at 7, near face at 6.5. Nothing
         // is stepped before the ray is cast.
         t.object("Holder").transform().translate({2, 0, 0});
       },
       6.5f},
      {"scaled", [](TestEngine& t) { t.object("Target").transform().setLocalScale(glm::vec3(3)); },
       3.5f},
      {"resized",
       [](TestEngine& t) {
         t.object("Target").need<BoxCollider>().setSize({5, 1, 1});
       },
       2.5f},
      {"made a child of a moved object",
       [](TestEngine& t) {
         t.object("Other").transform().setPosition({0, 0, 7});
         // With false the local position is kept, so the target goes to (5, 0, 7) and leaves the
         // ray along x.
         t.object("Target").setParent(&t.object("Other"), false);
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json holder = object("Holder", {0, 0, 0});
    holder["children"] = json::array({object("Target", {5, 0, 0}, json::array({box()}))});
    load({holder, object("Other", {0, 0, 0})});
    c.change(t);
    // Apart from the cases that step by themselves, the ray follows the change directly, so the
    // cast has to take in pending changes to objects and colliders first.
    EXPECT_NEAR(castX(), c.distance, 1e-4f);
  }
}

TEST_F(PhysicsTest, CloneIsHitByRaysAtOnce) {
  t.addFile("templates/physics_target.json",
            json{{"object", object("Target", {0, 0, 0}, json::array({sphere(0.5f)}))}}.dump());
  load({});
  TemplateRef target{t->loader().loadTemplate("templates/physics_target.json")};
  // The position given here replaces the template's own origin: a radius of 0.5 around x = 6 is
  // met at 5.5, without a step in between.
  t->instantiate(target, {6, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(castX(), 5.5f, 1e-4f);
}

}  // namespace
}  // namespace fletch

namespace fletch::test {
namespace {

// The aiming plane behind a duel is hundreds of units wide: every ray must find it.
TEST(PhysicsRays, AVeryLargeThinBoxIsHitEverywhere) {
  TestEngine t;
  t.loadJson("Wide", R"({"objects": [
    {"name": "Plane", "position": [45, 10, 10], "components": [{"type": "BoxCollider", "size": [400, 80, 0.2]}]}
  ]})");
  int misses = 0;
  // Steps of 0.25 are exact in binary, so the loops do not drift; they send 80 · 44 = 3520 rays.
  for (float x = -10; x < 10; x += 0.25f)
    for (float y = -5.5f; y < 5.5f; y += 0.25f) {
      RaycastHit hit;
      // The near face is 19.9 away, well within 50. Besides being found, the point must lie on the
      // ray and within the plane's thickness, 9.9 to 10.1, so a hit at a wrong depth counts as a
      // miss.
      if (!t->physics().raycast(Ray{{x, y, -10}, {0, 0, 1}}, hit, 50.0f) ||
          std::fabs(hit.point.x - x) > 1e-4f || std::fabs(hit.point.y - y) > 1e-4f ||
          hit.point.z < 9.89f || hit.point.z > 10.1f)
        ++misses;
    }
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace fletch::test
