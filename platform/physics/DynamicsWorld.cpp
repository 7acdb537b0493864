#include "platform/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cassert>

namespace fletch {

bool DynamicsWorld::isFixed(const btCollisionObject* object) {
  return !btRigidBody::upcast(object) && object->isStaticOrKinematicObject() && !object->isActive();
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  movingStale_ = true;
  islandsStale_ = true;
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  movingStale_ = true;
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  movingStale_ = true;
}

const std::vector<btCollisionObject*>& DynamicsWorld::moving() {
  if (movingStale_) {
    moving_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (!isFixed(m_collisionObjects[i])) moving_.push_back(m_collisionObjects[i]);
    movingStale_ = false;
  }
  return moving_;
}

// Every object that is not fixed now is on the moving list (one that turned fixed while on it
// is harmless: the passes treat it as Bullet does).
void DynamicsWorld::checkFixed() const {
  size_t k = 0;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = m_collisionObjects[i];
    if (k < moving_.size() && moving_[k] == o) {
      ++k;
      continue;
    }
    assert(isFixed(o) && "a fixed collision object changed its flags or woke in the world");
  }
}

// Mirrors btCollisionWorld::updateAabbs: every object that is awake, in the world's order. A
// fixed object is asleep, so Bullet's pass skips it too. Left out: its profile zone.
void DynamicsWorld::updateAabbs() {
  if (getForceUpdateAllAabbs()) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (btCollisionObject* o : moving())
    if (o->isActive()) updateSingleAabb(o);
}

// Mirrors btDiscreteDynamicsWorld::saveKinematicState: each kinematic rigid body that is not
// asleep derives its velocities from its move. A fixed object is no rigid body.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  const std::vector<btCollisionObject*>& objects = moving();
#ifndef NDEBUG
  checkFixed();
#endif
  for (btCollisionObject* o : objects) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

// Mirrors btDiscreteDynamicsWorld::calculateSimulationIslands with the island manager's
// updateActivationState and storeIslandActivationState (Bullet builds them with its static
// island optimisation) run over the moving list. Union-find elements go to the objects that
// are neither static nor kinematic, numbered in the world's order, so skipping fixed (static)
// objects leaves the numbering, the unions, the island tags and each element's m_sz (the
// object's index in the world's array) as Bullet makes them. What Bullet writes to a fixed
// object each step (island tag -1, companion id -2, hit fraction 1) it has from its first
// step, which is Bullet's own pass. Left out: the profile zone.
//
// Bullet's own pass runs instead while continuous dispatch is on: its time-of-impact tests
// write hit fractions to static objects too.
void DynamicsWorld::calculateSimulationIslands() {
  if (islandsStale_ || getDispatchInfo().m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    islandsStale_ = false;
    return;
  }
  const std::vector<btCollisionObject*>& objects = moving();
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  btUnionFind& unionFind = islands.getUnionFind();

  // btSimulationIslandManager::updateActivationState
  int index = 0;
  for (btCollisionObject* o : objects) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1.));
  }
  islands.initUnionFind(index);
  islands.findUnions(getDispatcher(), this);

  // Speculative contacts and constraints merge islands, as in Bullet's pass.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
    const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
    if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
      unionFind.unite(a->getIslandTag(), b->getIslandTag());
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    btTypedConstraint* constraint = m_constraints[i];
    if (!constraint->isEnabled()) continue;
    const btRigidBody& a = constraint->getRigidBodyA();
    const btRigidBody& b = constraint->getRigidBodyB();
    if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
      unionFind.unite(a.getIslandTag(), b.getIslandTag());
  }

  // btSimulationIslandManager::storeIslandActivationState
  index = 0;
  for (btCollisionObject* o : objects) {
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(unionFind.find(index));
      unionFind.getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

}  // namespace fletch
