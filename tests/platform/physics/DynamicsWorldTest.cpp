// The engine's narrowed dynamics world against a plain Bullet world built the same way: after
// every step each object must say exactly what Bullet's says (pose, velocities, sleep, island
// values), the island manager must hold the same union-find elements, and the broadphase must
// have been asked for the same bounds in the same order. Bodies here sleep as Bullet's do
// (the engine's own bodies never sleep), so resting, falling asleep and waking are covered.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/DynamicsWorld.h"

namespace fletch::test {
namespace {

constexpr btScalar kStep = 0.002f;

// A broadphase that notes every bounds update it is given. A sweep-and-prune one, because the
// tree broadphase orders its pairs by node address, which would differ between two worlds.
class NotingBroadphase : public btAxisSweep3 {
 public:
  NotingBroadphase() : btAxisSweep3(btVector3(-100, -100, -100), btVector3(100, 100, 100)) {}
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
               btDispatcher* dispatcher) override {
    char line[160];
    std::snprintf(line, sizeof line, "%d %a %a %a %a %a %a", proxy->m_uniqueId, lo.x(), lo.y(),
                  lo.z(), hi.x(), hi.y(), hi.z());
    updates.emplace_back(line);
    btAxisSweep3::setAabb(proxy, lo, hi, dispatcher);
  }
  std::vector<std::string> updates;
};

// One world and everything in it.
struct World {
  explicit World(bool narrowed) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    if (narrowed) {
      narrowedWorld = new DynamicsWorld(dispatcher.get(), &broadphase, &solver, &config);
      world.reset(narrowedWorld);
    } else {
      world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver,
                                                        &config);
    }
    world->setGravity(btVector3(0, -9.81f, 0));
    // As the engine runs it: static objects' bounds are refreshed only when they move.
    world->setForceUpdateAllAabbs(false);
  }
  ~World() {
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
      world->removeCollisionObject(world->getCollisionObjectArray()[i]);
  }

  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  NotingBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  DynamicsWorld* narrowedWorld = nullptr;
  // Every object ever made, by the order it was made in, alive until the world goes.
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

btTransform at(btVector3 p) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(p);
  return t;
}

// The same scene in a plain world and in the narrowed one: every change goes to both.
class Twin {
 public:
  Twin() : plain_(false), narrowed_(true) {}

  // A static box, asleep as the engine's static colliders are, or awake as Bullet makes it.
  int addStatic(btVector3 pos, btVector3 half, bool asleep = true) {
    for (World* w : worlds()) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape(half));
      o->setWorldTransform(at(pos));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      if (asleep) o->forceActivationState(ISLAND_SLEEPING);
      w->world->addCollisionObject(o.get());
      w->objects.push_back(std::move(o));
    }
    return int(plain_.objects.size()) - 1;
  }

  // A box body: dynamic with a mass, kinematic without.
  int addBody(btVector3 pos, btVector3 half, btScalar mass) {
    for (World* w : worlds()) {
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape(half)->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape(half), inertia);
      info.m_startWorldTransform = at(pos);
      auto b = std::make_unique<btRigidBody>(info);
      if (mass == 0) {
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->forceActivationState(DISABLE_DEACTIVATION);
      }
      w->world->addRigidBody(b.get());
      w->objects.push_back(std::move(b));
    }
    return int(plain_.objects.size()) - 1;
  }

  void remove(int object) {
    for (World* w : worlds()) w->world->removeCollisionObject(w->objects[object].get());
  }

  // Moves a kinematic body by its pose alone: Bullet derives its velocity from the move.
  void moveBy(int object, btVector3 delta) {
    for (World* w : worlds()) {
      btCollisionObject* o = w->objects[object].get();
      o->getWorldTransform().setOrigin(o->getWorldTransform().getOrigin() + delta);
    }
  }

  void step() {
    for (World* w : worlds()) w->world->stepSimulation(kStep, 0, kStep);
  }

  btCollisionObject& plainObject(int object) { return *plain_.objects[object]; }
  DynamicsWorld& narrowed() { return *narrowed_.narrowedWorld; }

  // Every difference between the two worlds, one line each.
  std::vector<std::string> differences() {
    std::vector<std::string> out;
    auto note = [&](const std::string& what) { out.push_back(what); };
    btCollisionObjectArray& a = plain_.world->getCollisionObjectArray();
    btCollisionObjectArray& b = narrowed_.world->getCollisionObjectArray();
    if (a.size() != b.size()) note("object count");
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
      const btCollisionObject& x = *a[i];
      const btCollisionObject& y = *b[i];
      std::string at = "object " + std::to_string(i) + ": ";
      if (indexOf(plain_, &x) != indexOf(narrowed_, &y)) note(at + "a different object");
      if (x.getWorldArrayIndex() != y.getWorldArrayIndex()) note(at + "world index");
      if (!same(x.getWorldTransform(), y.getWorldTransform())) note(at + "pose");
      if (!same(x.getInterpolationWorldTransform(), y.getInterpolationWorldTransform()))
        note(at + "interpolation pose");
      if (!same(x.getInterpolationLinearVelocity(), y.getInterpolationLinearVelocity()))
        note(at + "interpolation velocity");
      if (x.getActivationState() != y.getActivationState()) note(at + "activation state");
      if (x.getDeactivationTime() != y.getDeactivationTime()) note(at + "deactivation time");
      if (x.getIslandTag() != y.getIslandTag()) note(at + "island tag");
      if (x.getCompanionId() != y.getCompanionId()) note(at + "companion id");
      if (x.getHitFraction() != y.getHitFraction()) note(at + "hit fraction");
      const btRigidBody* rx = btRigidBody::upcast(&x);
      const btRigidBody* ry = btRigidBody::upcast(&y);
      if (rx && ry) {
        if (!same(rx->getLinearVelocity(), ry->getLinearVelocity())) note(at + "velocity");
        if (!same(rx->getAngularVelocity(), ry->getAngularVelocity())) note(at + "spin");
      }
    }
    btUnionFind& ua = plain_.world->getSimulationIslandManager()->getUnionFind();
    btUnionFind& ub = narrowed_.world->getSimulationIslandManager()->getUnionFind();
    if (ua.getNumElements() != ub.getNumElements()) note("union-find size");
    for (int i = 0; i < ua.getNumElements() && i < ub.getNumElements(); ++i)
      if (ua.getElement(i).m_id != ub.getElement(i).m_id ||
          ua.getElement(i).m_sz != ub.getElement(i).m_sz)
        note("union-find element " + std::to_string(i));
    if (plain_.broadphase.updates != narrowed_.broadphase.updates) note("bounds updates");
    if (plain_.dispatcher->getNumManifolds() != narrowed_.dispatcher->getNumManifolds())
      note("contact manifolds");
    return out;
  }

 private:
  std::vector<World*> worlds() { return {&plain_, &narrowed_}; }
  static int indexOf(const World& w, const btCollisionObject* o) {
    for (size_t i = 0; i < w.objects.size(); ++i)
      if (w.objects[i].get() == o) return int(i);
    return -1;
  }
  static bool same(const btVector3& x, const btVector3& y) {
    return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0;
  }
  static bool same(const btTransform& x, const btTransform& y) {
    for (int r = 0; r < 3; ++r)
      if (!same(x.getBasis()[r], y.getBasis()[r])) return false;
    return same(x.getOrigin(), y.getOrigin());
  }
  // Kept for the twin's life: the worlds' objects point at them.
  btCollisionShape* shape(btVector3 half) {
    shapes_.push_back(std::make_unique<btBoxShape>(half));
    return shapes_.back().get();
  }

  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  World plain_;
  World narrowed_;
};

// A floor of tiles, as a duel's ground is made.
void floorOfTiles(Twin& t, int tiles) {
  for (int i = 0; i < tiles; ++i)
    t.addStatic(btVector3(btScalar(i - tiles / 2), -0.5f, 0), btVector3(0.5f, 0.5f, 1));
}

struct Case {
  const char* name;
  int steps;
  // Builds the scene; returns what to do before a step (by its number), if anything.
  std::function<std::function<void(Twin&, int)>(Twin&)> build;
  // What the scene must have shown by its end, so that it tests what it says.
  std::function<void(Twin&)> shown;
};

TEST(DynamicsWorldTest, StepsExactlyAsBulletsOwnWorld) {
  const Case cases[] = {
      {"bodies come to rest and fall asleep", 2500,
       [](Twin& t) {
         floorOfTiles(t, 12);
         t.addBody(btVector3(-2, 0.6f, 0), btVector3(0.25f, 0.25f, 0.25f), 1);
         t.addBody(btVector3(2.3f, 1.5f, 0), btVector3(0.3f, 0.2f, 0.3f), 2);
         return [](Twin&, int) {};
       },
       [](Twin& t) {
         EXPECT_EQ(t.plainObject(12).getActivationState(), ISLAND_SLEEPING);
         EXPECT_EQ(t.plainObject(13).getActivationState(), ISLAND_SLEEPING);
         EXPECT_EQ(t.narrowed().movingCount(), 2);
       }},
      {"two touching bodies are one island", 2500,
       [](Twin& t) {
         floorOfTiles(t, 8);
         t.addBody(btVector3(0.1f, 0.26f, 0), btVector3(0.25f, 0.25f, 0.25f), 1);
         t.addBody(btVector3(0, 0.8f, 0), btVector3(0.25f, 0.25f, 0.25f), 1);
         t.addBody(btVector3(-2.5f, 0.3f, 0), btVector3(0.25f, 0.25f, 0.25f), 1);
         return [](Twin& t, int step) {
           if (step == 200) {
             EXPECT_EQ(t.plainObject(8).getIslandTag(), t.plainObject(9).getIslandTag());
             EXPECT_NE(t.plainObject(8).getIslandTag(), t.plainObject(10).getIslandTag());
           }
         };
       },
       [](Twin& t) { EXPECT_EQ(t.plainObject(9).getActivationState(), ISLAND_SLEEPING); }},
      {"objects removed from the middle of the world's list", 1500,
       [](Twin& t) {
         floorOfTiles(t, 4);
         int a = t.addBody(btVector3(-1, 0.5f, 0), btVector3(0.2f, 0.2f, 0.2f), 1);
         floorOfTiles(t, 4);
         int b = t.addBody(btVector3(0.2f, 1, 0), btVector3(0.2f, 0.2f, 0.2f), 1);
         int c = t.addBody(btVector3(1.2f, 2, 0), btVector3(0.2f, 0.2f, 0.2f), 1);
         t.addStatic(btVector3(0, -3, 0), btVector3(5, 0.5f, 1));
         return [a, b, c](Twin& t, int step) {
           if (step == 300) t.remove(a);  // the last object takes its place
           if (step == 301) t.remove(5);  // a sleeping tile
           if (step == 700) t.remove(b);
           // c, last of the world, went into the hole the tile left.
           if (step == 900) {
             EXPECT_EQ(t.plainObject(c).getWorldArrayIndex(), 5);
           }
         };
       },
       [](Twin& t) { EXPECT_EQ(t.narrowed().movingCount(), 1); }},
      {"a kinematic body pushes, objects come later, a static collider is awake", 1500,
       [](Twin& t) {
         floorOfTiles(t, 10);
         int pusher = t.addBody(btVector3(-3, 0.3f, 0), btVector3(0.3f, 0.3f, 0.3f), 0);
         t.addBody(btVector3(-1.5f, 0.3f, 0), btVector3(0.25f, 0.25f, 0.25f), 1);
         t.addStatic(btVector3(3, 1, 0), btVector3(0.2f, 1, 1), false);
         return [pusher](Twin& t, int step) {
           if (step < 1200) t.moveBy(pusher, btVector3(0.004f, 0, 0));
           if (step == 400) t.addBody(btVector3(2.5f, 3, 0), btVector3(0.2f, 0.2f, 0.2f), 1);
           if (step == 500) t.addStatic(btVector3(-5, 0.5f, 0), btVector3(0.5f, 0.5f, 1));
         };
       },
       [](Twin& t) {
         // Pushed from 0 m/s: the kinematic body's move reached it.
         EXPECT_GT(t.plainObject(11).getWorldTransform().getOrigin().x(), -1.0f);
         EXPECT_EQ(t.narrowed().movingCount(), 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Twin twin;
    auto before = c.build(twin);
    for (int s = 0; s < c.steps; ++s) {
      before(twin, s);
      twin.step();
      std::vector<std::string> diff = twin.differences();
      ASSERT_TRUE(diff.empty()) << "step " << s << ": " << diff.front();
    }
    c.shown(twin);
  }
}

}  // namespace
}  // namespace fletch::test
