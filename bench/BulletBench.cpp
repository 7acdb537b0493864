// The engine's physics against Bullet alone, on the very same world: a duel scene (ground,
// archers' hit zones, aiming planes) with three projectiles in flight, relaunched every
// second. Bare Bullet: a plain Bullet world holding copies of the engine's objects, stepped on
// its own. Engine's Bullet: the engine's own Bullet world (whose per-step passes skip the
// objects that cannot change) stepped on its own. Engine: the engine's fixed steps with the
// transform sync, the write-back to objects and the contact gathering around them.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <map>

#include "bench/BenchEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace fletch {
namespace {

constexpr float kStep = 0.002f;
constexpr double kFrame = 1.0 / 60.0;

struct DuelPhysics {
  std::unique_ptr<Engine> engine;
  std::vector<Rigidbody*> flying;

  DuelPhysics() {
    engine = makeBenchEngine();
    engine->prefs().setInt("GAMEMODE", 1);
    engine->loadScene("Game");
    engine->frame(kFrame);
    TemplateRef arrow;
    arrow.def = engine->loader().loadTemplate("templates/arrow.json");
    for (int i = 0; i < 3; ++i) {
      GameObject& p = engine->instantiate(arrow, {-6.0f + 4.0f * i, 3, 0}, glm::vec3(0, 0, 30));
      // Flying for good: no script lands it or removes it.
      for (const auto& c : p.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(false);
      flying.push_back(&p.need<Rigidbody>());
    }
    engine->frame(kFrame);
    relaunch();
  }
  void relaunch() {
    for (size_t i = 0; i < flying.size(); ++i) {
      Transform& t = flying[i]->gameObject().transform();
      t.setPosition({-6.0f + 4.0f * float(i), 3, 0});
      flying[i]->setVelocity({6.0f, 5.0f, 0});
    }
  }
  PhysicsSystem& physics() { return PhysicsSystem::of(engine->physics()); }
};

// A plain Bullet world with a copy of each object of the engine's, in the same order, with the
// same shapes, poses, masses, filters and sleep, and the same solver settings.
struct PlainWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::map<const btCollisionObject*, btRigidBody*> copyOf;

  explicit PlainWorld(btDiscreteDynamicsWorld& from) {
    world.getPairCache()->setOverlapFilterCallback(from.getPairCache()->getOverlapFilterCallback());
    world.getSolverInfo() = from.getSolverInfo();
    world.setGravity(from.getGravity());
    world.setForceUpdateAllAabbs(from.getForceUpdateAllAabbs());
    for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
      btCollisionObject* o = from.getCollisionObjectArray()[i];
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (const btRigidBody* b = btRigidBody::upcast(o)) {
        btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(b->getCollisionShape()),
            b->getLocalInertia());
        info.m_startWorldTransform = b->getWorldTransform();
        info.m_linearDamping = b->getLinearDamping();
        info.m_angularDamping = b->getAngularDamping();
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setCollisionFlags(b->getCollisionFlags());
        copy->setFlags(b->getFlags());
        copy->setGravity(b->getGravity());
        copy->setLinearVelocity(b->getLinearVelocity());
        copy->setAngularVelocity(b->getAngularVelocity());
        copy->forceActivationState(b->getActivationState());
        world.addRigidBody(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        copy->forceActivationState(b->getActivationState());
        copyOf[o] = copy.get();
        objects.push_back(std::move(copy));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags());
        copy->forceActivationState(o->getActivationState());
        world.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup,
                                 proxy->m_collisionFilterMask);
        objects.push_back(std::move(copy));
      }
    }
  }
  ~PlainWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

// Steps a Bullet world as the engine does, 8 or 9 fixed steps a 1/60 s frame; `relaunch` puts
// the projectiles back every 60 frames, untimed.
template <class Relaunch>
void stepFrames(benchmark::State& state, btDiscreteDynamicsWorld& world, Relaunch relaunch) {
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 60 == 0) {
      state.PauseTiming();
      relaunch();
      state.ResumeTiming();
    }
    int steps = frames % 3 == 0 ? 9 : 8;
    for (int i = 0; i < steps; ++i) world.stepSimulation(kStep, 0, kStep);
  }
}

void BM_DuelPhysicsBareBullet(benchmark::State& state) {
  DuelPhysics d;
  // The engine's world brought up to date once, then copied.
  d.physics().simulate(kStep, kStep, {});
  PlainWorld plain(d.physics().bullet());
  std::vector<btRigidBody*> flying;
  for (Rigidbody* r : d.flying) {
    const btCollisionObject* engineBody = nullptr;
    btCollisionObjectArray& all = d.physics().bullet().getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
      if (all[i]->getUserPointer() == r) engineBody = all[i];
    flying.push_back(plain.copyOf.at(engineBody));
  }
  stepFrames(state, plain.world, [&] {
    for (size_t i = 0; i < flying.size(); ++i) {
      btTransform t = flying[i]->getWorldTransform();
      t.setOrigin(btVector3(-6.0f + 4.0f * float(i), 3, 0));
      flying[i]->setWorldTransform(t);
      flying[i]->setInterpolationWorldTransform(t);
      flying[i]->setLinearVelocity(btVector3(6, 5, 0));
    }
  });
  state.SetLabel(std::to_string(plain.world.getNumCollisionObjects()) +
                 " objects in a plain Bullet world");
}
BENCHMARK(BM_DuelPhysicsBareBullet)->Unit(benchmark::kMicrosecond);

void BM_DuelPhysicsEngineBullet(benchmark::State& state) {
  DuelPhysics d;
  // The engine's world brought up to date once; from here Bullet runs on its own.
  d.physics().simulate(kStep, kStep, {});
  btDiscreteDynamicsWorld& world = d.physics().bullet();
  stepFrames(state, world, [&] {
    d.relaunch();
    d.physics().simulate(kStep, kStep, {});
  });
  state.SetLabel(std::to_string(world.getNumCollisionObjects()) +
                 " objects in the engine's Bullet world");
}
BENCHMARK(BM_DuelPhysicsEngineBullet)->Unit(benchmark::kMicrosecond);

void BM_DuelPhysicsEngine(benchmark::State& state) {
  DuelPhysics d;
  int frames = 0;
  for (auto _ : state) {
    if (frames++ % 60 == 0) {
      state.PauseTiming();
      d.relaunch();
      state.ResumeTiming();
    }
    d.physics().simulate(float(kFrame), kStep, {});
  }
  state.SetLabel(std::to_string(d.physics().bullet().getNumCollisionObjects()) +
                 " Bullet objects, with sync, write-back and contacts");
}
BENCHMARK(BM_DuelPhysicsEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fletch
