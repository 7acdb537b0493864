// Ray casts: the nearest collider within a length and layers, against what the objects say
// now, clones at once, and very large boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace fletch::test {
namespace {

// --- Ray casts ---

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderWithinLengthAndLayers) {
  json button = object("Button", {3, 0, 0}, json::array({box()}));
  button["layer"] = "Buttons";
  json wall = object("Wall", {5, 0, 0}, json::array({box()}));
  json ball = object("Ball", {10, 0, 0}, json::array({sphere(1.0f)}));
  ball["layer"] = "Terrain";
  // The centre offset is scaled along with the size: -6 becomes y = -12 and the half height
  // becomes 1, so the top face lies at y = -11 and the downward ray travels 11.
  json offset = object("Offset", {0, 0, 0}, json::array({box()}));
  offset["components"][0]["center"] = vec({0, -6, 0});
  offset["scale"] = vec({2, 2, 2});
  // The body sits on the parent and the sphere on the child. The hit must name Wing, the
  // collider's own object, not Bird. The sphere's centre is at z = 8 - 0.5 = 7.5, and its near
  // side is at 7.25.
  json bird = object("Bird", {0, 0, 8}, json::array({body()}));
  bird["components"][0]["isKinematic"] = true;
  bird["children"] = json::array({object("Wing", {0, 0, -0.5f}, json::array({sphere(0.25f)}))});
  // Turned by 45 degrees, the box shows a flat face to the diagonal ray. Its centre is 4·√2 ≈
  // 5.657 away and the face half a unit nearer, at about 5.157.
  json tilted = object("Tilted", {4, 4, 0}, json::array({box()}));
  tilted["rotation"] = vec({0, 0, 45});
  load({button, wall, ball, offset, bird, tilted});

  // Bits follow the layer numbers: clearing bit 2 lets the ray pass Button and reach Wall at 5 -
  // 0.5, while bit 6 alone passes both boxes and reaches Ball at 10 - 1.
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
  // Button's near face is at 3 - 0.5 = 2.5, so a length of 2.6 reaches it and 2.4 ends just short.
  // Rows without an object leave distance and normal unused.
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
    bool found = world().raycast({glm::vec3(0.0f), c.direction}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.object != nullptr);
    // After an expected miss there is no hit to read, so the checks below are skipped.
    if (!found) continue;
    EXPECT_EQ(hit.gameObject->name(), c.object);
    EXPECT_EQ(&hit.collider->gameObject(), hit.gameObject.get());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // This holds because each ray starts at the origin and has a unit direction; another origin
    // would have to be added here.
    EXPECT_LE(glm::distance(hit.point, c.direction * c.distance), 1e-4f);
    EXPECT_LE(glm::distance(hit.normal, c.normal), 1e-3f);
  }
}

// Each change is followed directly by a cast, with no step unless the case runs one itself, so the
// query has to pick up transforms, sizes and active states without waiting for the next step.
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
         // This removal is deferred, so the case runs a frame before casting; destroyNow below
         // needs none.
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
         // The step lets the world run once without the target, so switching it on again must
         // bring it back.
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
         t.object("Holder").transform().translate({2, 0, 0});
       },
       6.5f},
      {"scaled", [](TestEngine& t) { t.object("Target").transform().setLocalScale(glm::vec3(3)); },
       3.5f},
      {"resized",
       [](TestEngine& t) {
         // Half of the new width is 2.5, which puts the near face at 5 - 2.5 = 2.5.
         t.object("Target").need<BoxCollider>().setSize({5, 1, 1});
       },
       2.5f},
      {"made a child of a moved object",
       [](TestEngine& t) {
         t.object("Other").transform().setPosition({0, 0, 7});
         // With false the target keeps its local position (5, 0, 0) and lands at (5, 0, 7), off
         // the ray. Keeping its world position would leave it hit at 4.5.
         t.object("Target").setParent(&t.object("Other"), false);
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json holder = object("Holder", {0, 0, 0});
    holder["children"] = json::array({object("Target", {5, 0, 0}, json::array({box()}))});
    // The scene is loaded afresh for each case, so no change carries over to the next one.
    load({holder, object("Other", {0, 0, 0})});
    c.change(t);
    EXPECT_NEAR(castX(), c.distance, 1e-4f);
  }
}

// In its per-frame step (after the frame's physics, before its sweep) moves "Target" out of
// its object's tree, under "Other", and removes its object: the next look finds the tree's top
// gone from memory.
class LeaveTreeAndRemoveTop : public Behaviour {
  FLETCH_COMPONENT(LeaveTreeAndRemoveTop)
 public:
  void update() override {
    Scene& scene = gameObject().scene();
    scene.find("Target")->setParent(scene.find("Other"));
    scene.destroy(gameObject());
  }
};

// After the first look, the sync reads again only the trees of objects whose top says
// something below it changed: each change must still reach the ray, wherever in a tree it is
// made and when a collider moves from one tree to another.
TEST_F(PhysicsTest, RaycastSeesChangesAnywhereInTheTreesOfObjects) {
  struct Step {
    std::function<void(TestEngine&)> change;
    float distance;  // -1: no hit
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  auto moveTo = [](const char* name, glm::vec3 p) {
    return [=](TestEngine& t) { t.object(name).transform().setPosition(p); };
  };
  const Case cases[] = {
      {"a change in another tree", {{moveTo("Wall", {0, 3, -9}), 4.5f}}},
      {"the top moved",
       {{moveTo("Holder", {2, 0, 0}), 6.5f}, {moveTo("Holder", {-1, 0, 0}), 3.5f}}},
      {"the middle moved", {{moveTo("Middle", {3, 0, 0}), 7.5f}}},
      {"the middle switched off and on",
       {{[](TestEngine& t) { t.object("Middle").setActive(false); }, -1},
        {[](TestEngine& t) { t.object("Middle").setActive(true); }, 4.5f}}},
      {"moved to another tree, which then moves",
       {{[](TestEngine& t) { t.object("Target").setParent(&t.object("Other"), false); }, -1},
        {moveTo("Other", {1, 0, 0}), 5.5f},
        {moveTo("Holder", {-3, 0, 0}), 5.5f},
        {moveTo("Other", {2, 0, 0}), 6.5f}}},
      {"moved away from its top, which is removed before the next look",
       {{[](TestEngine& t) {
           t.object("Target").setParent(&t.object("Other"));
           t.scene().destroyNow(t.object("Holder"));
         },
         4.5f},
        {moveTo("Other", {-2, 0, 5}), 2.5f}}},
      {"moved away from its top, which is gone from memory by the next look",
       {{[](TestEngine& t) {
           t.object("Holder").addComponent<LeaveTreeAndRemoveTop>();
           t.step();
         },
         4.5f},
        {moveTo("Other", {-2, 0, 5}), 2.5f}}},
      {"its collider switched, resized and moved with no object touched",
       {{[](TestEngine& t) { t.object("Target").need<BoxCollider>().setEnabled(false); }, -1},
        {[](TestEngine& t) { t.object("Target").need<BoxCollider>().setEnabled(true); }, 4.5f},
        {[](TestEngine& t) {
           t.object("Target").need<BoxCollider>().setSize({5, 1, 1});
         },
         2.5f},
        {[](TestEngine& t) {
           t.object("Target").need<BoxCollider>().setCenter({1, 0, 0});
         },
         3.5f}}},
      {"a collider of the same tree removed, then the top moved",
       {{[](TestEngine& t) {
           t.scene().destroy(t.object("Sibling"));
           t.step();
         },
         4.5f},
        {moveTo("Holder", {1, 0, 0}), 5.5f}}},
      {"its top put under another object",
       {{[](TestEngine& t) { t.object("Holder").setParent(&t.object("Other"), false); }, -1},
        {moveTo("Other", {1, 0, 0}), 5.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json middle = object("Middle", {0, 0, 0});
    middle["children"] = json::array({object("Target", {5, 0, 0}, json::array({box()}))});
    json holder = object("Holder", {0, 0, 0});
    holder["children"] = json::array({middle, object("Sibling", {0, 5, 0}, json::array({box()}))});
    load({holder, object("Other", {0, 0, 5}),
          object("Wall", {0, 0, -9}, json::array({box({1, 1, 1})}))});
    // The first look reads everything.
    ASSERT_NEAR(castX(), 4.5f, 1e-4f);
    int i = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(testing::Message() << "change " << ++i);
      s.change(t);
      EXPECT_NEAR(castX(), s.distance, 1e-4f);
    }
  }
}

TEST_F(PhysicsTest, CloneIsHitByRaysAtOnce) {
  t.addFile("templates/physics_target.json",
            json{{"object", object("Target", {0, 0, 0}, json::array({sphere(0.5f)}))}}.dump());
  load({});
  TemplateRef target{t->loader().loadTemplate("templates/physics_target.json")};
  // The position given here replaces the template's own origin: the sphere's near side is at 6 -
  // 0.5 = 5.5. No step runs before the cast.
  t->instantiate(target, {6, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(castX(), 5.5f, 1e-4f);
}

// The aiming plane behind a duel is hundreds of units wide: every ray must find it.
TEST(PhysicsRays, AVeryLargeThinBoxIsHitEverywhere) {
  // The plane spans x -155 to 245, y -30 to 50 and z 9.9 to 10.1, so the whole grid of rays lies
  // well inside its edges.
  TestEngine t;
  t.loadJson("Wide", R"({"objects": [
    {"name": "Plane", "position": [45, 10, 10], "components": [{"type": "BoxCollider", "size": [400, 80, 0.2]}]}
  ]})");
  int misses = 0;
  for (float x = -10; x < 10; x += 0.25f)
    for (float y = -5.5f; y < 5.5f; y += 0.25f) {
      RaycastHit hit;
      // A ray also counts as a miss when its hit point strays sideways from the ray or lies
      // outside the box's thickness, allowing 0.01 in front of the near face.
      if (!t->physics().raycast(Ray{{x, y, -10}, {0, 0, 1}}, hit, 50.0f) ||
          std::fabs(hit.point.x - x) > 1e-4f || std::fabs(hit.point.y - y) > 1e-4f ||
          hit.point.z < 9.89f || hit.point.z > 10.1f)
        ++misses;
    }
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace fletch::test
