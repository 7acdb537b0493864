// First contacts: once per pair, both bodies hear of theirs, none for switched-off colliders,
// and safe changes inside the callback.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Systems.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace fletch::test {
namespace {

// --- First contacts ---

TEST_F(PhysicsTest, FirstContactComesOncePerPair) {
  json twin = object("Twin", {0, 2, 0}, json::array({body(), recorder()}));
  twin["children"] =
      json::array({object("Left", {-1, 0, 0}, json::array({box({0.5f, 0.5f, 0.5f})})),
                   object("Right", {1, 0, 0}, json::array({box({0.5f, 0.5f, 0.5f})}))});
  json offBody = object("Faller", {0, 2, 0}, json::array({body(), box(), recorder()}));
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
    EXPECT_EQ(pos(faller).y < 0.0f, c.fallsThrough);
    // Resting on the ground is no new contact.
    t.stepSeconds(1.0);
    EXPECT_EQ(contacts.size(), c.calls);
  }
}

TEST_F(PhysicsTest, AFastBodyThatGlancesOffHasTouched) {
  // An arrow comes down past a head, a little further out each time: whenever the solver
  // turns it aside, the pair has touched, even if their closest points never met.
  const glm::vec3 velocity(-11.31f, -20.06f, 0);
  const glm::vec3 side = glm::normalize(glm::vec3(-velocity.y, velocity.x, 0));
  int glanced = 0, cases = 0;
  for (int i = 0; i <= 200; ++i) {
    const float shift = 0.002f * float(i);
    contacts.clear();
    json head = object("Head", {0, -1.45f, -0.02f}, json::array({sphere(0.42f)}));
    glm::vec3 at = glm::vec3(1.1656f, 0.0569f, -0.03f) + shift * side;
    json arrow =
        object("Arrow", at, json::array({body(0.077f), box({1.551f, 0.145f, 0.31f}), recorder()}));
    arrow["rotation"] = vec({0, 180, 119.41f});
    load({head, arrow});
    rb("Arrow").setVelocity(velocity);
    t.stepSeconds(0.3);
    glm::vec3 v = rb("Arrow").velocity();
    // Free flight changes only the vertical speed.
    const bool turned = std::fabs(v.x - velocity.x) > 1e-3f;
    glanced += turned;
    ++cases;
    EXPECT_EQ(!contacts.empty(), turned) << "shifted " << shift;
  }
  EXPECT_GT(glanced, 0);
  EXPECT_LT(glanced, cases);
}

TEST_F(PhysicsTest, TwoBodiesBothHearOfTheirContact) {
  load({ground(), object("Lower", {0, 1, 0}, json::array({body(), box(), recorder()})),
        object("Upper", {0, 3, 0}, json::array({body(), sphere(0.5f), recorder()}))});
  t.stepSeconds(2.0);
  std::vector<std::pair<std::string, std::string>> seen;
  for (const ContactRecord& r : contacts) seen.emplace_back(r.body, r.other);
  std::sort(seen.begin(), seen.end());
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Lower", "Ground"}, {"Lower", "Upper"}, {"Upper", "Lower"}};
  EXPECT_EQ(seen, expected);
  for (const ContactRecord& r : contacts) {
    if (r.other == "Lower") {
      EXPECT_NEAR(r.points.front().y, 1.5f, 0.01f);
    }
  }
}

TEST_F(PhysicsTest, MoreTouchingPairsThanBulletKeepsReadyAllLandAndAreHeard) {
  // 18 × 18 boxes a metre apart on the floor: more pairs in touch than the contact pools hold.
  std::vector<json> objects{ground()};
  for (int x = 0; x < 18; ++x)
    for (int z = 0; z < 18; ++z)
      objects.push_back(object("Box" + std::to_string(x) + "_" + std::to_string(z),
                               {float(x) - 8.5f, 1.2f, float(z) - 8.5f},
                               json::array({body(), box({0.5f, 0.5f, 0.5f}), recorder()})));
  load(objects);
  t.stepSeconds(0.6);
  EXPECT_EQ(contacts.size(), 18u * 18u);
  for (const ContactRecord& r : contacts) EXPECT_EQ(r.other, "Ground") << r.body;
  for (const char* name : {"Box0_0", "Box17_17", "Box9_4"}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(pos(name).y, 0.75f, 0.01f);
    EXPECT_NEAR(rb(name).velocity().y, 0.0f, 0.05f);
  }
}

TEST_F(PhysicsTest, DisablingAColliderAtRunTimeTakesItOutOfTheWorld) {
  load({ground(), object("Faller", {0, 1, 0}, json::array({body(), box(), recorder()}))});
  t.stepSeconds(1.0);
  ASSERT_EQ(contacts.size(), 1u);
  ASSERT_NEAR(pos("Faller").y, 1.0f, 0.01f);
  t.object("Ground").need<BoxCollider>().setEnabled(false);
  t.stepSeconds(1.0);
  EXPECT_LT(pos("Faller").y, -1.0f);
  // Back on, the ground is there again; the body, now below it, touches nothing.
  t.object("Ground").need<BoxCollider>().setEnabled(true);
  t.stepSeconds(0.5);
  EXPECT_EQ(contacts.size(), 1u);
}

// Where a contact callback finds a falling object that touches nothing, and at which step.
class WatchOnContact : public Behaviour {
  FLETCH_COMPONENT(WatchOnContact)
 public:
  void onCollisionEnter(const Collision&) override {
    Scene& scene = gameObject().scene();
    seenY.push_back(scene.find("Watched")->transform().position().y);
    seenAtStep.push_back(scene.systems().physics.stepCount());
  }
  static inline std::vector<float> seenY;
  static inline std::vector<uint64_t> seenAtStep;
};
FLETCH_REGISTER(WatchOnContact);

// A callback runs between two steps of a frame: every object, not only the one touching, is
// where that step left it, not where the frame began or will end.
TEST_F(PhysicsTest, ACallbackSeesEveryBodyWhereTheStepLeftIt) {
  WatchOnContact::seenY.clear();
  WatchOnContact::seenAtStep.clear();
  json lander = object("Lander", {0, 0.9f, 0}, json::array({body(), box({0.2f, 0.2f, 0.2f})}));
  lander["components"].push_back({{"type", "WatchOnContact"}});
  json watched = object("Watched", {50, 20, 0}, json::array({body(), sphere(0.1f)}));
  const uint64_t startStep = world().stepCount();
  load({ground(), lander, watched});
  t.stepSeconds(0.5);
  ASSERT_EQ(WatchOnContact::seenY.size(), 1u);
  // Steps of dt under g from rest, velocity first: after n, y0 - g dt^2 n (n + 1) / 2. One
  // step more or less is 2 to 4 mm away.
  const double n = double(WatchOnContact::seenAtStep[0] - startStep);
  const double dt = kStep, g = 9.81;
  EXPECT_GT(n, 50);
  EXPECT_NEAR(WatchOnContact::seenY[0], 20.0 - g * dt * dt * n * (n + 1) / 2, 5e-4);
}

TEST_F(PhysicsTest, CallbackMayRemoveItsObjectOrPinItToWhatItHit) {
  // A bar across two ground blocks touches both in the same step: two pairs, two calls, unless
  // the first call removed the bar.
  auto scene = [](json recorderFields) {
    json left = object("BlockA", {-1.5f, 0, 0}, json::array({box()}));
    json right = object("BlockB", {1.5f, 0, 0}, json::array({box()}));
    json r = recorder();
    r.update(recorderFields);
    json bar = object("Bar", {0, 0.8f, 0}, json::array({body(), box({4, 0.5f, 0.5f}), r}));
    return std::vector<json>{left, right, bar};
  };
  load(scene(json::object()));
  t.stepSeconds(1.0);
  EXPECT_EQ(contacts.size(), 2u);

  contacts.clear();
  load(scene({{"removeSelf", true}}));
  t.stepSeconds(1.0);
  EXPECT_EQ(contacts.size(), 1u);
  EXPECT_EQ(t.scene().find("Bar"), nullptr);

  // Pinned: made kinematic, its collider off, a child of what it hit; it moves with it.
  contacts.clear();
  load(scene({{"pin", true}}));
  t.stepSeconds(1.0);
  ASSERT_EQ(contacts.size(), 1u);
  GameObject& bar = t.object("Bar");
  ASSERT_NE(bar.parent(), nullptr);
  EXPECT_EQ(bar.parent()->name(), contacts[0].other);
  EXPECT_TRUE(rb("Bar").isKinematic());
  glm::vec3 stuck = pos("Bar");
  bar.parent()->transform().translate({0, 2, 0}, Space::World);
  t.stepSeconds(0.5);
  EXPECT_LE(glm::distance(pos("Bar"), stuck + glm::vec3(0, 2, 0)), 1e-5f);
  EXPECT_EQ(contacts.size(), 1u);
}

}  // namespace
}  // namespace fletch::test
