// Bullet's dynamics world with its per-step passes over every collision object narrowed to the
// objects whose state can change. A duel's world holds about 190 objects, 180 of them the
// ground's static tiles: Bullet visits each of them several times a step (bounds, kinematic
// state, island tags) only to skip them or to write the same constants again.
//
// An object is fixed when it is a plain collision object (not a rigid body), static and
// asleep: Bullet neither moves it, nor refreshes its bounds, nor changes its island values
// after its first step. The others, in the order of the world's array, are the moving list,
// rebuilt whenever an object comes or goes (removal swaps the last object into the hole, so
// the order is read again rather than patched). Every narrowed pass visits the moving list in
// the order Bullet's pass visits the world, and so leaves each object and the island manager
// exactly as Bullet's pass does.
//
// The rule it relies on: a fixed object keeps its flags and its sleep while in the world
// (ours are static colliders, made asleep before they are added; to change one, take it out
// and add it again). Debug builds check the rule at every step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace fletch {

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet's own, noting that the world's objects changed (addRigidBody comes through here).
  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^
                                     btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

  // Refreshes the bounds of the awake objects (Bullet's pass, on the moving list).
  void updateAabbs() override;

  // Objects the per-step passes visit (the rest are fixed), for tests and benchmarks.
  int movingCount() { return int(moving().size()); }

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void calculateSimulationIslands() override;

 private:
  static bool isFixed(const btCollisionObject* object);
  const std::vector<btCollisionObject*>& moving();
  void checkFixed() const;

  std::vector<btCollisionObject*> moving_;
  bool movingStale_ = true;
  // Objects came since the last island pass: the next one is Bullet's own, which gives the
  // new fixed objects their constant island values at the step Bullet first gives them.
  bool islandsStale_ = true;
};

}  // namespace fletch
